/*
 * Presents a BriefList through Qt's table model. rows_ is the row count the view was last told,
 * and data reads each cell from the list on demand, with model row r mapped to list row r+1.
 * Refresh inserts or removes rows to match the list, then marks every cell changed. A private
 * delegate paints the mark column.
 */
#include "search/qt_brief_list_model.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

#include "search/brief_list.h"
#include "search/qt_search_pictures.h"

namespace talum {
namespace {

// Paints the mark column's cells: a button-coloured background, plus the picture only where the
// cell's text is kMarkText.
class MarkColumnDelegate : public QStyledItemDelegate {
 public:
  MarkColumnDelegate(QPixmap picture, QObject* parent) : QStyledItemDelegate(parent), picture_(std::move(picture)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->fillRect(option.rect, option.palette.button());
    if (index.data().toString() != BriefListModel::kMarkText) return;
    // Centring offset: a cell at (0,0) sized 20×20 has its centre at (9,9), so a 12×12 picture
    // starts at (3,3).
    const QPoint corner = option.rect.center() - QPoint(picture_.width() / 2, picture_.height() / 2);
    painter->drawPixmap(corner, picture_);
  }

 private:
  QPixmap picture_;
};

}  // namespace

QPixmap BriefMarkPicture(const QTableView& grid) {
  // The picture is four pixels less than a row's default height but never below 8. Rows 22 high
  // give 18; rows 10 high give 8.
  return MarkPicture(std::max(8, grid.verticalHeader()->defaultSectionSize() - 4));
}

void DrawBriefMarks(QTableView* grid, const QPixmap& picture) {
  grid->horizontalHeader()->setSectionResizeMode(BriefListModel::kMarkColumn, QHeaderView::Fixed);
  grid->setItemDelegateForColumn(BriefListModel::kMarkColumn, new MarkColumnDelegate(picture, grid));
  // A fixed width four pixels more than a row's default height, leaving room around the picture.
  grid->setColumnWidth(BriefListModel::kMarkColumn, grid->verticalHeader()->defaultSectionSize() + 4);
}

BriefListModel::BriefListModel(const BriefList& list, QString text_header, QIcon mark_header, QObject* parent)
    : QAbstractTableModel(parent),
      list_(list),
      text_header_(std::move(text_header)),
      mark_header_(std::move(mark_header)),
      rows_(list.rowCount()) {}

int BriefListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int BriefListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant BriefListModel::data(const QModelIndex& index, int role) const {
  // Invalid or child indexes give no data.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  // The list counts its rows from 1.
  const int row = index.row() + 1;
  const BriefLine* line = list_.Line(row);
  // A row without a line answers MFN 0.
  if (role == kMfnRole && index.column() == kPositionColumn) return line ? line->mfn : 0;
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kPositionColumn:
      // Rows past the list's lines show empty cells.
      return line ? QString::number(list_.Position(row)) : QString();
    case kMarkColumn:
      return list_.RowMarked(row) ? kMarkText : QString();
    default:
      return line ? QString::fromStdString(line->text) : QString();
  }
}

void BriefListModel::SetTextHeader(QString header) {
  text_header_ = std::move(header);
  emit headerDataChanged(Qt::Horizontal, kTextColumn, kTextColumn);
}

QVariant BriefListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (section == kMarkColumn && role == Qt::DecorationRole) return mark_header_;
  if (section == kTextColumn && role == Qt::DisplayRole) return text_header_;
  return {};
}

void BriefListModel::Refresh() {
  const int rows = list_.rowCount();
  // The begin and end calls bracket the change of rows_, so the view never sees a count that
  // disagrees with rowCount.
  if (rows > rows_) {
    beginInsertRows(QModelIndex(), rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows(QModelIndex(), rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
  // Every cell is re-read even when the count is unchanged, since marks, sorting or the window's
  // position change content in place.
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

}  // namespace talum
