#pragma once
// The reader information window `TReaderInfoForm`: the loans of the reader
// record held from the last registration check, with their due dates; a book
// still on loan is bold in the return column, and red when it is overdue.
// The rows come from reader/reader_loans.h.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

#include "station/workstation.h"

class QPushButton;
class QTableView;

namespace talum {

class RowsModel;

class TReaderInfoForm : public QDialog {
  Q_OBJECT

 public:
  // `today` gives the date loans are measured against (YYYYMMDD).
  TReaderInfoForm(Workstation& workstation, std::function<int32_t()> today, QWidget* parent = nullptr);

  // Fills the grid for the reader of the visit and shows the window modally;
  // `typed` is the identifier typed in the registration window.
  void Open(const std::string& typed);

  QTableView* grid() const { return ReaderStringGrid; }
  RowsModel* model() const { return model_; }
  QPushButton* closeButton() const { return CloseBitBtn; }

 private:
  void Fill(const std::string& typed);

  Workstation& workstation_;
  std::function<int32_t()> today_;
  RowsModel* model_;
  QTableView* ReaderStringGrid;
  QPushButton* CloseBitBtn;
};

}  // namespace talum
