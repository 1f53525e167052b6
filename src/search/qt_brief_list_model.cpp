#include "search/qt_brief_list_model.h"

#include "search/brief_list.h"

namespace talum {

BriefListModel::BriefListModel(const BriefList& list, QString text_header, QIcon mark_header, QObject* parent)
    : QAbstractTableModel(parent),
      list_(list),
      text_header_(std::move(text_header)),
      mark_header_(std::move(mark_header)),
      rows_(list.rowCount()) {}

int BriefListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int BriefListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant BriefListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const int row = index.row() + 1;
  const BriefLine* line = list_.Line(row);
  if (role == kMfnRole && index.column() == kPositionColumn) return line ? line->mfn : 0;
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kPositionColumn:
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
  if (rows > rows_) {
    beginInsertRows(QModelIndex(), rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows(QModelIndex(), rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

}  // namespace talum
