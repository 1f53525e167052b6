/*
 * Serves ModelRow cells to Qt views. SetRows swaps the whole vector inside a model reset, and data
 * maps each column to a cell, shifting by one when numbered_ puts the row number in column 0. An
 * empty model still reports one row, for which data returns nothing.
 */
#include "reader/qt_rows_model.h"

#include <QBrush>
#include <QFont>

namespace talum {

RowsModel::RowsModel(QStringList headers, bool numbered, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)), numbered_(numbered) {}

void RowsModel::SetRows(std::vector<ModelRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int RowsModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return rows_.empty() ? 1 : static_cast<int>(rows_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : headers_.size(); }

QVariant RowsModel::data(const QModelIndex& index, int role) const {
  // Covers the placeholder row of an empty model and any row past the vector.
  if (!index.isValid() || rows_.empty() || index.row() >= static_cast<int>(rows_.size())) return {};
  const ModelRow& row = rows_[static_cast<size_t>(index.row())];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole: {
      if (numbered_ && column == 0) return index.row() + 1;
      // A numbered model shifts cells one column right, so column 3 reads cells[2]; a cell past
      // the row's vector shows empty.
      const size_t cell = static_cast<size_t>(numbered_ ? column - 1 : column);
      return cell < row.cells.size() ? QString::fromStdString(row.cells[cell]) : QString();
    }
    case Qt::FontRole:
      // Only the row's bold_column is bold; the default -1 never matches a column.
      if (column == row.bold_column) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::ForegroundRole:
      // Red applies only to the bold column, never to the whole row.
      if (column == row.bold_column && row.red) return QBrush(Qt::red);
      return {};
    default:
      return {};
  }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers_.size()) return {};
  return headers_[section];
}

}  // namespace talum
