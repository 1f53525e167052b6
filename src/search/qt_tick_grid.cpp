/*
 * TickGrid is a read-only table that selects whole rows one at a time and has three columns: tick,
 * kind picture and text. Both picture columns share PictureCellDelegate. The delegate paints the
 * normal cell background and selection, without the text, icon or check box, and then draws the
 * picture centred on top. SetRow creates the row's cells, then stores the kind's picture and its
 * spoken words. SetTick sets or clears the check state that the delegate reads to choose the tick
 * picture.
 */
#include "search/qt_tick_grid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "search/qt_search_pictures.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kKindPictureRole = Qt::UserRole;
constexpr int kTickedHeader = 710;
constexpr int kPictureColumnWidth = 28;

// The tick and kind cells: the selection as in any cell, then the picture centred.
class PictureCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The built-in check box, text and icon are removed, so the base paint draws only the
    // background and selection. It is given an invalid index so that it cannot fill them back in
    // from the model.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.text.clear();
    cell.icon = QIcon();
    QStyledItemDelegate::paint(painter, cell, QModelIndex());
    QPixmap picture;
    if (index.column() == TickGrid::kTickColumn) {
      const QVariant tick = index.data(Qt::CheckStateRole);
      // A cell with no check state, meaning tick -1, gets no picture and stays blank.
      if (tick.isValid()) picture = TickPicture(tick.toInt() == Qt::Checked);
    } else {
      picture = RowKindPicture(static_cast<KindPicture>(index.data(kKindPictureRole).toInt()));
    }
    // Only the tick column can reach this line with no picture, because kind pictures, even kNone,
    // are transparent squares rather than null pixmaps.
    if (picture.isNull()) return;
    // The picture's centre is placed on the cell's centre. A 16-pixel picture is drawn 8 pixels
    // left of and above the centre of the cell.
    painter->drawPixmap(option.rect.center() - QPoint(picture.width() / 2, picture.height() / 2), picture);
  }
};

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TickGrid::TickGrid(Workstation& workstation, QWidget* parent, const char* name, const QString& accessible_name)
    : QTableWidget(0, 3, parent), workstation_(workstation) {
  setObjectName(name);
  setAccessibleName(accessible_name);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(kTextColumn, QHeaderView::Stretch);
  auto* pictures = new PictureCellDelegate(this);
  for (const int column : {kTickColumn, kKindColumn}) {
    setColumnWidth(column, kPictureColumnWidth);
    setItemDelegateForColumn(column, pictures);
  }
  auto* tick_header = new QTableWidgetItem(QIcon(TickPicture(true)), QString());
  tick_header->setToolTip(Text(workstation_.Message(kTickedHeader)));
  tick_header->setData(Qt::AccessibleTextRole, tick_header->toolTip());
  setHorizontalHeaderItem(kTickColumn, tick_header);
  setHorizontalHeaderItem(kKindColumn, new QTableWidgetItem(QIcon(RowKindPicture(KindPicture::kHeadingWithReferences)), QString()));
  setHorizontalHeaderItem(kTextColumn, new QTableWidgetItem(QString()));
}

void TickGrid::SetTick(int row, int tick) {
  QTableWidgetItem* cell = item(row, kTickColumn);
  if (cell == nullptr) return;
  if (tick < 0) {
    // A negative tick removes both the box and its spoken text.
    cell->setData(Qt::CheckStateRole, QVariant());
    cell->setData(Qt::AccessibleTextRole, QString());
    return;
  }
  cell->setCheckState(tick > 0 ? Qt::Checked : Qt::Unchecked);
  cell->setData(Qt::AccessibleTextRole, Text(workstation_.Message(tick > 0 ? kTickedMessage : kNotTickedMessage)));
}

void TickGrid::SetRow(int row, int tick, const RowKindLook& kind, const QString& text) {
  for (int column = 0; column < 3; ++column) {
    // Missing cells are created only once, and rows that already exist reuse their items.
    if (item(row, column) == nullptr) setItem(row, column, new QTableWidgetItem);
    item(row, column)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  SetTick(row, tick);
  QString words;
  // The kind's message texts are joined with ", ". The same string serves as both the tooltip and
  // the accessible text, so messages {a, b} give "a, b".
  for (const int message : kind.messages) {
    if (!words.isEmpty()) words += QStringLiteral(", ");
    words += Text(workstation_.Message(message));
  }
  QTableWidgetItem* kind_cell = item(row, kKindColumn);
  kind_cell->setData(kKindPictureRole, static_cast<int>(kind.picture));
  kind_cell->setData(Qt::AccessibleTextRole, words);
  kind_cell->setToolTip(words);
  item(row, kTextColumn)->setText(text);
}

}  // namespace talum
