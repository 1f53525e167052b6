/*
 * Draws the rubric tree's items and makes the tree and the table drag sources. SetRubricItem
 * stores a rubric's code, count, state, see-also flag and per-level line flags in item roles, and
 * the delegate reads those roles back in paint and sizeHint, so an item must be filled by
 * SetRubricItem before it is drawn. Each item is laid out left to right: a fixed count column, one
 * level_width_ column per level, the state picture, an optional see-also picture, then the text. A
 * drag from either control yields OfferedTermData carrying one rubric code.
 */
#include "search/qt_rubric_views.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "search/qt_query_widgets.h"
#include "search/qt_search_pictures.h"

namespace talum {
namespace {

constexpr int kPictureSize = 16;
constexpr int kGap = 4;  // between the pictures and before the text

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Wide enough for six digits plus the gap, so counts up to 999999 fit right-aligned; paint draws
// the count in count_width - kGap, leaving the gap before the indentation.
int CountColumnWidth(const QFontMetrics& metrics) { return metrics.horizontalAdvance(QStringLiteral("999999")) + kGap; }

}  // namespace

void SetRubricItem(QListWidgetItem* item, const Rubric& rubric, const std::vector<bool>& lines) {
  item->setText(Text(rubric.code + " " + rubric.text));
  item->setData(kRubricCodeRole, Text(rubric.code));
  item->setData(kRubricCountRole, rubric.count);
  item->setData(kRubricStateRole, static_cast<int>(rubric.state));
  item->setData(kRubricSeeAlsoRole, rubric.see_also);
  // Copied into a QList<bool> so that paint and sizeHint can read it back with
  // value<QList<bool>>().
  item->setData(kRubricLinesRole, QVariant::fromValue(QList<bool>(lines.begin(), lines.end())));
  // An unknown count (negative) adds nothing to the spoken text; a count of 12 makes it "code text
  // (12)".
  const QString count = rubric.count < 0 ? QString() : QStringLiteral(" (%1)").arg(rubric.count);
  item->setData(Qt::AccessibleTextRole, item->text() + count);
}

RubricItemDelegate::RubricItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent), see_also_(SeeAlsoPicture().pixmap(kPictureSize, kPictureSize)) {
  // states_ is indexed by the integer value of RubricState; paint clamps the stored state to 0..2
  // before indexing it.
  for (const RubricState state : {RubricState::kLeaf, RubricState::kClosed, RubricState::kOpen})
    states_[static_cast<int>(state)] = RubricStatePicture(state);
}

void RubricItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
  const QRect rect = item.rect;
  const bool selected = item.state & QStyle::State_Selected;
  const QList<bool> lines = index.data(kRubricLinesRole).value<QList<bool>>();
  // An item with no line flags is still treated as level 1, so it gets one indentation column and
  // a connector.
  const int level = std::max(1, static_cast<int>(lines.size()));
  const int middle_y = rect.top() + rect.height() / 2;

  painter->save();
  painter->fillRect(rect, item.palette.base());
  const int count = index.data(kRubricCountRole).toInt();
  const int count_width = CountColumnWidth(item.fontMetrics);
  painter->setPen(item.palette.color(QPalette::Text));
  if (count >= 0)
    painter->drawText(QRect(rect.left(), rect.top(), count_width - kGap, rect.height()),
                      Qt::AlignRight | Qt::AlignVCenter, QString::number(count));

  const int indent_x = rect.left() + count_width;
  // For example, level 3 with level_width_ 14 puts the connector column at indent_x + 28; the two
  // columns before it may carry vertical lines.
  const int connector_x = indent_x + (level - 1) * level_width_;
  if (selected)
    painter->fillRect(QRect(connector_x, rect.top(), rect.right() - connector_x + 1, rect.height()),
                      item.palette.highlight());
  painter->setPen(item.palette.color(QPalette::Dark));
  // Only the columns of the levels above the item (k < level - 1) are checked, and a line is drawn
  // only where lines[k] is true.
  for (int k = 0; k + 1 < level; ++k) {
    if (!lines[k]) continue;
    const int x = indent_x + k * level_width_ + level_width_ / 2;
    painter->drawLine(x, rect.top(), x, rect.bottom());
  }
  // The connector: down from the item above, on to the next item of this level when one follows.
  if (selected) painter->setPen(item.palette.color(QPalette::HighlightedText));
  const int connector_mid = connector_x + level_width_ / 2;
  // The last flag belongs to the item's own level; when it is set the connector runs the full
  // height, otherwise it stops at the middle and forms an elbow.
  const bool next = !lines.isEmpty() && lines.back();
  painter->drawLine(connector_mid, rect.top(), connector_mid, next ? rect.bottom() : middle_y);
  painter->drawLine(connector_mid, middle_y, connector_x + level_width_, middle_y);

  int x = connector_x + level_width_;
  // The clamp keeps a stored state outside 0..2 from indexing past states_.
  const int state = std::clamp(index.data(kRubricStateRole).toInt(), 0, 2);
  painter->drawPixmap(x, middle_y - kPictureSize / 2, states_[state]);
  x += kPictureSize + kGap;
  if (index.data(kRubricSeeAlsoRole).toBool()) {
    painter->drawPixmap(x, middle_y - kPictureSize / 2, see_also_);
    x += kPictureSize + kGap;
  }
  painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(QRect(x, rect.top(), rect.right() - x, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    item.text);
  if (item.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.initFrom(item.widget);
    // The focus frame covers the same span as the selection highlight, from the connector to the
    // right edge.
    focus.rect = QRect(connector_x, rect.top(), rect.right() - connector_x + 1, rect.height());
    focus.backgroundColor = item.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, item.widget);
  }
  painter->restore();
}

QSize RubricItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const int level = std::max(1, static_cast<int>(index.data(kRubricLinesRole).value<QList<bool>>().size()));
  const int pictures = index.data(kRubricSeeAlsoRole).toBool() ? 2 : 1;
  // The same layout as paint: count column, every level column including the connector's, one or
  // two pictures with gaps, the text and a trailing gap.
  const int width = CountColumnWidth(item.fontMetrics) + level * level_width_ + pictures * (kPictureSize + kGap) +
                    item.fontMetrics.horizontalAdvance(item.text) + kGap;
  // At least the picture height, plus two pixels, so the pictures are not clipped in a short font.
  return {width, std::max(item.fontMetrics.height(), kPictureSize) + 2};
}

QStringList RubricList::mimeTypes() const { return {kOfferedTermFormat}; }

// Only the first item is used, so a drag carries one code.
QMimeData* RubricList::mimeData(const QList<QListWidgetItem*>& items) const {
  if (items.isEmpty()) return nullptr;
  return OfferedTermData(items.front()->data(kRubricCodeRole).toString().toStdString());
}

QStringList RubricTable::mimeTypes() const { return {kOfferedTermFormat}; }

QMimeData* RubricTable::mimeData(const QList<QTableWidgetItem*>& items) const {
  if (items.isEmpty()) return nullptr;
  const int row = items.front()->row();
  const QTableWidgetItem* count = item(row, kCountColumn);
  const QTableWidgetItem* code = item(row, kCodeColumn);
  // A row with no count text or no code gives no drag data, so nothing is dragged from it.
  if (count == nullptr || count->text().isEmpty() || code == nullptr || code->text().isEmpty()) return nullptr;
  return OfferedTermData(code->text().toStdString());
}

}  // namespace talum
