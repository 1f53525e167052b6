#pragma once
// The brief list of the main window around a `BriefList`: the grid
// `BriefRecGrid` (position carrying the MFN, mark, brief text) whose row count
// follows its height, the scroll bar `BriefRecScrollBar` with auto-repeating
// buttons at its ends, the grid's keys and mouse, the `DisplaySence` pause
// before a selected record is shown in full, the status-bar panels of the
// result and the marks, the navigation commands, the sort selector with its
// sort key field, and showing the query the query selector holds. The rules
// live in search/brief_list.h.

#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <vector>

#include "search/brief_list.h"
#include "search/brief_source.h"
#include "search/kind_format_choice.h"

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTabWidget;
class QTableView;
class QToolButton;

namespace talum {

class BriefListModel;
class SortKeyField;
class QueryHistory;
class SearchOperation;
class TSelectorComboBox;
class Workstation;
struct SearchSettings;

class BriefListPanel : public QObject {
  Q_OBJECT

 public:
  struct Widgets {
    QTableView* grid;                 // BriefRecGrid
    QScrollBar* scroll_bar;           // BriefRecScrollBar
    QToolButton* previous;            // one record back, at the scroll bar's top
    QToolButton* next;                // one record on, at its bottom
    TSelectorComboBox* sort;          // SortComboBox: item data the sort format name
    QLineEdit* sort_key;              // shown while a sort key is typed
    TSelectorComboBox* queries;       // QueryComboBox: item data the history row
    TSelectorComboBox* formats;       // FormatComboBox
    QTabWidget* display_pages;        // full record (0), relations (1)
    QLabel* status[4];                // status-bar panels; 1, 2 and 3 are the list's
  };
  // The navigation commands, in menus and on the display tool bar.
  struct Actions {
    std::map<BriefMove, QAction*> moves;
    QAction* unmark_all = nullptr;
    QAction* sort = nullptr;
  };
  struct Settings {
    int portion_factor = BriefList::kDefaultPortionFactor;  // MaxBriefPortion
    int max_marked = BriefMarks::kDefaultLimit;             // MaxMarked
    int display_pause_ms = 500;                             // DisplaySence
  };
  // The grid's rows, header included, as the window lays it out before it is
  // fitted to its panel: the sort limit is fixed from them.
  static constexpr int kInitialGridRows = 7;

  BriefListPanel(Workstation& workstation, const QueryHistory& history, SearchOperation& search,
                 const SearchSettings& search_settings, const Widgets& widgets, const Actions& actions,
                 QObject* parent);

  // The profile's values, applied once in the start sequence; fixes the sort
  // limit as (initial rows - 1) x MaxBriefPortion.
  void ApplySettings(const Settings& settings);
  // The query selector's change handler: shows the results of the query of
  // its selected item (or none), the first record in full at once.
  void QueryComboBoxChange();
  // The search has just fetched records 1 on of history row `query`: they are
  // shown without asking the server again.
  void AdoptSearchResult(int query, int hits, SearchPortion portion);
  // The marks of a result taken over as a new query (the relations list's):
  // the same records at the same positions.
  void AdoptMarks(const BriefMarks& marks);
  // The format selector was rebuilt (another database).
  void FormatsRebuilt() { kind_format_.Forget(); }

  const BriefList& list() const { return list_; }

 signals:
  // The record to show in full: its 1-based position (0: clear the display),
  // MFN and compact record. `immediately` is true when the reader asked for it
  // at once (a navigation command, a double click, a pause of 0), false when
  // the selection has rested for the DisplaySence pause.
  void recordChosen(int position, int mfn, QString compactRecord, bool immediately);
  // A query's results are shown (0 for none): the hits enable printing and
  // export; `latest` is true for the query selector's last item, whose hit
  // count the result label shows (for the others the query area is cleared).
  void queryShown(int query, int hits, bool latest);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the list as it now is: rows, scroll bar, moves, marks.
  void Refresh();
  // The view's current row follows the list's selected row.
  void SelectListRow();
  int FittedRows() const;
  void SortComboBoxChange(int index);
  void SetSortAllowed(bool allowed);
  bool Sorting() const;
  void ChooseKindFormat(int query);
  void ScrollTo(int value);
  void LineMove(bool forward);
  void MoveBy(BriefMove move);
  void ToggleMark(int row);
  void ClearMarks();
  void RowChosen(int row);
  // Asks for the selected record: at once, or after the pause.
  void AskDisplay(bool at_once);
  void ShowSelectedRecord(bool immediately);
  bool GridKeyPress(QKeyEvent* key);
  void SortKeyChanged(const QString& key);
  void ShowMarkCount();
  // The records "Копировать ссылку" copies: the marked ones, or the one in `row`.
  std::vector<int32_t> ReferenceMfns(int row) const;

  Workstation& workstation_;
  const QueryHistory& history_;
  SearchOperation& search_;
  const SearchSettings& search_settings_;
  SearchBriefSource source_;
  BriefList list_;
  BriefListModel* model_ = nullptr;  // owned as a child
  SortKeyField* sort_key_ = nullptr;  // owned as a child
  KindFormatChoice kind_format_;
  Widgets widgets_;
  Actions actions_;
  Settings settings_;
  bool filling_ = false;
  QTimer DisplayTimer;
};

}  // namespace talum
