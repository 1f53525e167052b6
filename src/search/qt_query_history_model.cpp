/*
 * Presents the query history as a flat table whose row count is the highest used history number,
 * so free rows below it still appear, blank. The constructor and Refresh both get that count from
 * LastUsedRow; Refresh wraps it in a model reset so attached views read every cell again. data
 * maps a model row to a history number through HistoryRow and picks the row's field by column.
 */
#include "search/qt_query_history_model.h"

#include "search/query_history.h"

namespace talum {

QueryHistoryModel::QueryHistoryModel(const QueryHistory& history, QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), history_(history), headers_(std::move(headers)), rows_(LastUsedRow()) {}

// Scans down from kRows, so the first used row met is the highest; e.g. rows 1 and 4 used gives 4,
// and rows 2 and 3 then show empty. Gives 0 when no row is used.
int QueryHistoryModel::LastUsedRow() const {
  for (int number = QueryHistory::kRows; number >= 1; --number)
    if (history_.Used(number)) return number;
  return 0;
}

int QueryHistoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int QueryHistoryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant QueryHistoryModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  if (role != Qt::DisplayRole) return {};
  const int number = HistoryRow(index.row());
  if (!history_.Used(number)) return QString();
  const QueryRow& row = history_.Row(number);
  switch (index.column()) {
    case 0: return QString::number(number);
    case 1: return QString::fromStdString(row.database);
    // A negative hit count shows as an empty cell.
    case 2: return row.hits < 0 ? QString() : QString::number(row.hits);
    // Every column from 3 on shows the description.
    default: return QString::fromStdString(row.description);
  }
}

QVariant QueryHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers_.size())
    return {};
  return headers_[section];
}

void QueryHistoryModel::Refresh() {
  // The reset makes views drop their row count and ask again, which a plain dataChanged would not
  // do.
  beginResetModel();
  rows_ = LastUsedRow();
  endResetModel();
}

}  // namespace talum
