#pragma once
// A read-only table model over rows of UTF-8 cells, for the grids of the reader
// services: column 0 holds the row number, the cells follow; a row may be drawn
// bold in one column and red.

#include <QAbstractTableModel>
#include <QStringList>

#include <string>
#include <vector>

namespace talum {

struct ModelRow {
  std::vector<std::string> cells;
  int bold_column = -1;  // -1: none
  bool red = false;
};

class RowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `headers` name every column, column 0 included.
  RowsModel(QStringList headers, bool numbered, QObject* parent = nullptr);

  // Replaces the rows; with no rows the grid keeps one empty row.
  void SetRows(std::vector<ModelRow> rows);
  bool empty() const { return rows_.empty(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList headers_;
  bool numbered_;
  std::vector<ModelRow> rows_;
};

}  // namespace talum
