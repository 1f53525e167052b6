/*
 * Turns a parsed RtfDocument into a QTextDocument. Each paragraph becomes a text block with its
 * alignment. Each run becomes a text fragment whose character format comes from the run's font,
 * size, style, colour and link. LoadRtf parses RTF text with ReadRtf first.
 */
#include "station/qt_rtf_document.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace talum {
namespace {

// The rich-text view shows link ranges in this colour, underlined.
const QColor kLinkColour(0, 0, 255);

Qt::Alignment ToQt(RtfAlignment alignment) {
  switch (alignment) {
    case RtfAlignment::kCentre: return Qt::AlignHCenter;
    case RtfAlignment::kRight: return Qt::AlignRight;
    case RtfAlignment::kJustified: return Qt::AlignJustify;
    // Left, and any value not listed, fall back to left alignment.
    case RtfAlignment::kLeft: break;
  }
  return Qt::AlignLeft;
}

QTextCharFormat ToQt(const RtfDocument& rtf, const RtfRun& run) {
  const RtfCharFormat& format = run.format;
  QTextCharFormat out;
  out.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  out.setFontItalic(format.italic);
  out.setFontUnderline(format.underline);
  // RTF sizes are in half points: a size of 24 gives 12 points.
  out.setFontPointSize(format.size / 2.0);
  out.setVerticalAlignment(format.vertical == RtfVertical::kSuperscript ? QTextCharFormat::AlignSuperScript
                           : format.vertical == RtfVertical::kSubscript ? QTextCharFormat::AlignSubScript
                                                                         : QTextCharFormat::AlignNormal);
  // An empty font name leaves the document's default family.
  const std::string_view font = rtf.FontName(format.font);
  if (!font.empty()) {
    out.setFontFamilies({QString::fromUtf8(font.data(), static_cast<qsizetype>(font.size()))});
  }
  if (format.colour) out.setForeground(QColor(format.colour->red, format.colour->green, format.colour->blue));
  // A link overrides the run's colour and underline so links look alike; run.link indexes
  // rtf.links.
  if (run.link >= 0) {
    const std::string& href = rtf.links[run.link].text;
    out.setAnchor(true);
    out.setAnchorHref(QString::fromUtf8(href.data(), static_cast<qsizetype>(href.size())));
    out.setForeground(kLinkColour);
    out.setFontUnderline(true);
  }
  return out;
}

}  // namespace

void FillTextDocument(QTextDocument& document, const RtfDocument& rtf) {
  document.clear();
  QTextCursor cursor(&document);
  for (size_t p = 0; p < rtf.paragraphs.size(); ++p) {
    const RtfParagraph& paragraph = rtf.paragraphs[p];
    QTextBlockFormat block;
    block.setAlignment(ToQt(paragraph.alignment));
    // A cleared document already holds one empty block, so the first paragraph formats it instead
    // of inserting another, which would leave an empty line at the top.
    if (p == 0) cursor.setBlockFormat(block);
    else cursor.insertBlock(block);
    for (const RtfRun& run : paragraph.runs) {
      QString text = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
      // A line break inside a run becomes a line separator, which breaks the line without starting
      // a new block.
      text.replace(QChar('\n'), QChar(QChar::LineSeparator));
      cursor.insertText(text, ToQt(rtf, run));
    }
  }
}

void LoadRtf(QTextDocument& document, std::string_view rtf) { FillTextDocument(document, ReadRtf(rtf)); }

}  // namespace talum
