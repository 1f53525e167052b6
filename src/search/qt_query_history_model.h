#pragma once
// The query history as a table: number, database, hit count and description of
// each row from 1 to the last one used (a free row among them shows empty).

#include <QAbstractTableModel>
#include <QStringList>

namespace talum {

class QueryHistory;

class QueryHistoryModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `headers`: the four column titles.
  QueryHistoryModel(const QueryHistory& history, QStringList headers, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The history changed: the rows are read again.
  void Refresh();
  // The history row a model row shows (model row 0 is history row 1).
  static int HistoryRow(int model_row) { return model_row + 1; }

 private:
  int LastUsedRow() const;

  const QueryHistory& history_;
  QStringList headers_;
  int rows_ = 0;
};

}  // namespace talum
