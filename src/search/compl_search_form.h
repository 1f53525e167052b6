#pragma once
// The complex search window `TComplexSearchForm`: term rows, each of its own
// search kind, truncation, qualifier and operator to the next row, composed
// into one expression (search/complex_expression.h). While it is open it
// borrows the main window's dictionary page, whose terms go into the current
// row.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "search/complex_expression.h"
#include "search/query_builder.h"
#include "search/search_recorder.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace talum {

class Workstation;

class TComplexSearchForm : public QDialog {
  Q_OBJECT

 public:
  struct Hooks {
    // Records and runs the search as the current query; its hits or -1.
    std::function<int(const SearchRecord&)> record;
    // The main dictionary shows search kind `kind` (-1: none).
    std::function<void(int kind)> switch_kind;
    // The search kind the main dictionary shows, -1 for none.
    std::function<int()> dictionary_kind;
    // The dictionary's key field receives `term`, so the dictionary shows it.
    std::function<void(const std::string& term)> locate;
    // The dictionary page, taken out of the main window, and given back.
    std::function<QWidget*()> borrow_dictionary;
    std::function<void(QWidget* page)> return_dictionary;
  };
  enum Column { kKindColumn, kTermColumn, kTruncationColumn, kQualifierColumn, kOperatorColumn };
  // The display button ends the window with this result.
  static constexpr int kDisplay = 1;

  TComplexSearchForm(Workstation& workstation, Hooks hooks, QWidget* parent = nullptr);

  // The open database's search settings (they live as long as the opener).
  void SetDatabase(const std::string& database, const SearchSettings& settings);
  // Shown modally; kDisplay, or 0.
  int Open();
  // A dictionary term taken while the window is open: into the current row,
  // which first takes the dictionary's search kind when it has another.
  void TakeTerm(const std::string& term);
  // Gives row `row` (from 0) the search kind `kind` with its defaults.
  void ChooseKind(int row, int kind);
  // The pick list of the current cell (columns 0, 2, 3, 4).
  void OpenPickList();

  const std::vector<ComplexRow>& rows() const { return rows_; }
  QTableWidget* grid() const { return ComplStringGrid; }
  QPushButton* runButton() const { return ComplRunBitBtn; }
  QPushButton* displayButton() const { return ComplEntryBitBtn; }
  QString resultText() const;
  void RunClick();
  void DeleteRowClick();
  void ClearClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // On showing: the first row current, its kind and term shown in the dictionary.
  void ShowFirstRow();
  void ShowRow(int row);
  void CellChosen(int row, int column, int previous_row);
  void Pick(int row, int column, int index);
  QStringList PickItems(int column) const;
  void ForgetResult();

  Workstation& workstation_;
  Hooks hooks_;
  EngineTermExpansion expansion_;
  std::string database_;
  const SearchSettings* settings_ = nullptr;
  std::vector<ComplexRow> rows_;
  bool follow_dictionary_ = true;
  bool showing_ = false;
  QWidget* borrowed_ = nullptr;

  QTableWidget* ComplStringGrid;
  QGroupBox* ComplDictionBox;
  QVBoxLayout* dictionary_layout_;
  QLabel* ComplRezultLabel;
  QPushButton* ComplRunBitBtn;
  QPushButton* ComplDeleteTermBitBtn;
  QPushButton* ComplClearTermBitBtn;
  QPushButton* ComplEntryBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
