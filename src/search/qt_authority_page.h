#pragma once
// The authority page of the multi-source search: the dictionary of the
// authority file (page by page from a key) and the fragment search over its
// headings, both grids ticking headings into the dialog's ticked lists.

#include <QWidget>

#include <string>
#include <vector>

#include "records/word_split.h"
#include "search/authority_browser.h"
#include "search/qt_tick_grid.h"
#include "search/ticked_terms.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace talum {

class Workstation;

class AuthorityPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPageRows = 15;

  AuthorityPage(Workstation& workstation, TickedTerms& ticked, QWidget* parent = nullptr);

  // Chooses the source: formats loaded, fragment emptied, the dictionary shown
  // and filled from the key box.
  void Prepare(const AuthorityParams& params, int portion_factor, const LetterSet* letters);
  // The dictionary from the prefix and the key box's text.
  void Refill();
  void NextPage();
  void PreviousPage();
  void SearchFragment();
  // The key text goes into the key box and the dictionary refills from it.
  void ShowInDictionary(const std::string& key);
  // Ticks or unticks row `row` of `grid` (the dictionary or the fragment grid).
  void ToggleRow(QTableWidget* grid, int row);
  // Tick marks of both grids and the counter.
  void RefreshTicks();

  QTableWidget* dictionaryGrid() const { return TRMStringGrid; }
  QTableWidget* fragmentGrid() const { return FragStringGrid; }
  QLineEdit* keyEdit() const { return KeyEdit; }
  QComboBox* fragmentBox() const { return FragComboBox; }
  QTabWidget* pages() const { return AthrPageControl; }
  QPushButton* nextButton() const { return NextTRMBitBtn; }
  QPushButton* previousButton() const { return PrevTRMBitBtn; }
  QPushButton* selectedButton() const { return SelectedBitBtn; }
  QPushButton* completeButton() const { return CompleteBitBtn; }
  const std::vector<HeadingRow>& dictionaryRows() const { return dictionary_rows_; }
  const std::vector<HeadingRow>& fragmentRows() const { return fragment_rows_; }
  AuthorityBrowser& browser() { return browser_; }

 signals:
  void tickedChanged();
  void listRequested();
  // The full view of the current row of the grid shown.
  void fullViewRequested(int mfn, const std::string& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRows(TickGrid* grid, const std::vector<HeadingRow>& rows);
  void FillFrom(const std::string& start);
  std::vector<HeadingRow>& RowsOf(QTableWidget* grid);
  void KeyTyped();

  Workstation& workstation_;
  TickedTerms& ticked_;
  AuthorityBrowser browser_;
  int portion_factor_ = 1;
  const LetterSet* letters_ = nullptr;
  std::vector<HeadingRow> dictionary_rows_;
  std::vector<HeadingRow> fragment_rows_;
  std::vector<std::string> earlier_pages_;  // the key of the first row of each page left
  std::string shown_start_;

  QTabWidget* AthrPageControl;
  QLineEdit* KeyEdit;
  QTimer* key_timer_;
  TickGrid* TRMStringGrid;
  QPushButton* PrevTRMBitBtn;
  QPushButton* NextTRMBitBtn;
  QComboBox* FragComboBox;
  QPushButton* FragBitBtn;
  TickGrid* FragStringGrid;
  QPushButton* SelectedBitBtn;
  QPushButton* CompleteBitBtn;
};

}  // namespace talum
