#include "output/qt_print_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>

#include "station/qt_rtf_document.h"

namespace talum {
namespace {

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

void ApplyPageSetup(QPagedPaintDevice& device, const PageSetup& page) {
  // The paper is named in its upright form; the orientation turns it.
  const double short_mm = std::min(page.width, page.height) * 10, long_mm = std::max(page.width, page.height) * 10;
  const QPageSize size(QSizeF(short_mm, long_mm), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  const QMarginsF margins(page.left * 10, page.top * 10, page.right * 10, page.bottom * 10);
  QPageLayout layout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                     QPageLayout::Millimeter);
  // Margins wider than the paper would be refused one by one; none is better.
  if (!layout.isValid() || layout.paintRect().isEmpty()) layout.setMargins(QMarginsF());
  device.setPageLayout(layout);
}

void LayOutPrintDocument(QTextDocument& text, PrintKind kind, std::string_view document, const PageSetup& page,
                         QPagedPaintDevice& device) {
  QFont font = text.defaultFont();
  if (!page.font.empty()) font.setFamilies({Text(page.font)});
  text.setDefaultFont(font);
  // Laid out in the device's own units, page by page of its printable area, so
  // that printing draws it as it stands: no margins of the document's own.
  text.documentLayout()->setPaintDevice(&device);
  text.setDocumentMargin(0);
  if (kind == PrintKind::kRtf) {
    LoadRtf(text, document);
  } else {
    text.setHtml(Text(document));
  }
  text.setPageSize(QSizeF(device.width(), device.height()));
}

std::string WritePrintPdf(PrintKind kind, std::string_view document, const PageSetup& page, const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  if (!QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly)) return "cannot create " + path;
  writer.setCreator("talum");
  ApplyPageSetup(writer, page);
  QTextDocument text;
  LayOutPrintDocument(text, kind, document, page, writer);
  text.print(&writer);
  return {};
}

}  // namespace talum
