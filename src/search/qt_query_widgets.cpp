/*
 * Supplies small helpers for the query area. A selector runs a callback before it opens its list,
 * and a delegate lets a callback see editor events before its own handling. ResultFace draws a
 * face picture, and three functions move terms in and out of drag data. DraggedTerm reads Qt's
 * item-model drag records. OfferedTermData writes the program's own term format, and OfferedTerm
 * reads it back and checks it, since any program may supply that format.
 */
#include "search/qt_query_widgets.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QPainter>

namespace talum {
namespace {

constexpr std::string_view kItemListFormat = "application/x-qabstractitemmodeldatalist";
constexpr qsizetype kMaxOfferedTerm = 1024;  // bytes

}  // namespace

void NarrowSelector::showPopup() {
  // An empty callback is skipped; when set, it runs before the base class builds the popup, so the
  // list it fills is the one shown.
  if (before_popup) before_popup();
  TSelectorComboBox::showPopup();
}

bool TermDelegate::eventFilter(QObject* editor, QEvent* event) {
  // A true result from the callback consumes the event, so the delegate's own handling, Escape
  // included, never sees it.
  if (editor_event && editor_event(editor, event)) return true;
  return QStyledItemDelegate::eventFilter(editor, event);
}

QPixmap ResultFace(bool happy) {
  QPixmap picture(20, 20);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(happy ? QColor(255, 215, 0) : QColor(150, 170, 210));
  painter.setPen(Qt::black);
  // The circle is inset by one pixel on each side so the one-pixel pen stays inside the 20-pixel
  // picture.
  painter.drawEllipse(1, 1, 18, 18);
  painter.setBrush(Qt::black);
  painter.drawEllipse(6, 6, 2, 3);
  painter.drawEllipse(12, 6, 2, 3);
  painter.setBrush(Qt::NoBrush);
  if (happy) {
    // Arc angles are in sixteenths of a degree: 200 to 340 degrees is the lower half of the
    // ellipse, a smile, while the frown below uses 20 to 160 degrees, the upper half, drawn lower.
    painter.drawArc(5, 7, 10, 8, 200 * 16, 140 * 16);
  } else {
    painter.drawArc(5, 12, 10, 8, 20 * 16, 140 * 16);
  }
  return picture;
}

std::optional<std::string> DraggedTerm(const QMimeData& data) {
  const QString format = QString::fromLatin1(kItemListFormat.data(), static_cast<qsizetype>(kItemListFormat.size()));
  if (!data.hasFormat(format)) return std::nullopt;
  QByteArray bytes = data.data(format);
  QDataStream stream(&bytes, QIODevice::ReadOnly);
  // Records are row, column and role map in turn; the first record whose column is 1 with
  // non-empty display text wins.
  while (!stream.atEnd()) {
    int row = 0, column = 0;
    QMap<int, QVariant> roles;
    stream >> row >> column >> roles;
    // A truncated or malformed stream stops the loop, so the result is nullopt unless an earlier
    // record already matched.
    if (stream.status() != QDataStream::Ok) break;
    if (column == 1 && !roles.value(Qt::DisplayRole).toString().isEmpty())
      return roles.value(Qt::DisplayRole).toString().toStdString();
  }
  return std::nullopt;
}

QMimeData* OfferedTermData(const std::string& term) {
  // The object is created with new and handed to the caller, who takes it over.
  auto* data = new QMimeData;
  data->setData(kOfferedTermFormat, QByteArray::fromStdString(term));
  // Other programs get the term as text.
  data->setText(QString::fromStdString(term));
  return data;
}

std::optional<std::string> OfferedTerm(const QMimeData& data) {
  if (!data.hasFormat(kOfferedTermFormat)) return std::nullopt;
  // Another program may offer anything: one line of readable length, as a term is.
  const QByteArray bytes = data.data(kOfferedTermFormat);
  // The data is rejected when it is empty, longer than 1024 bytes, or holds a carriage return or
  // line feed; a 1025-byte offer, for example, yields nullopt.
  if (bytes.isEmpty() || bytes.size() > kMaxOfferedTerm || bytes.contains('\n') || bytes.contains('\r'))
    return std::nullopt;
  return bytes.toStdString();
}

}  // namespace talum
