// The brief list of the main window against a real talumd serving the demo
// library. A query is run as the search button runs it: a history row, the
// search operation for the first portion, an item of the query selector
// selected and its change handler run.
#include "search/qt_brief_list_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QAbstractItemModelTester>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <set>

#include "records/code_page.h"
#include "records/text_collation.h"
#include "station/qt_window_passes.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

// Hits in the demo catalogue: many, exactly the sort limit (6 x 3), and a few.
constexpr const char* kPoetry = "\"K=ПОЭЗ$\"";       // 421
constexpr const char* kForest = "\"K=ЛЕС$\"";        // 18
constexpr const char* kHistory = "\"K=ИСТОР$\"";     // 56
constexpr const char* kWinter = "\"K=ЗИМЫ\"";        // 5
constexpr int kTitleSort = 2;                        // the sort menu's "по заглавию"

// Adds to the started main window a spy on recordChosen, which LastChosen reads, and a model
// tester on the grid. The helpers turn the list's 1-based rows into the grid's 0-based model rows.
class BriefListPanelTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    // Every recordChosen emission is recorded from here on, including the one the first Search
    // causes, so LastChosen can read it.
    chosen_ = std::make_unique<QSignalSpy>(Panel(), &BriefListPanel::recordChosen);
    // Every change of the rows in every test goes past Qt's checks of a model.
    model_tester_ = std::make_unique<QAbstractItemModelTester>(
        Grid()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  }

  // Runs `expression` as a new query of the catalogue and shows it; its history row.
  int Search(const std::string& expression, int kind = -1) {
    // The search goes into a free history row, just as a query from the search button would, and
    // that row's number identifies the query from then on.
    QueryHistory& history = main_->queryHistory();
    const int number = history.FindFreeRow();
    QueryRow& row = history.Take(number);
    row.database = "CAT";
    row.description = expression;
    row.expression = expression;
    row.kind = kind;
    SearchPortion portion;
    // The first portion asks for three times the visible rows, the same size the list fetches for
    // itself. The list can then use it with no second request, as the first test checks through
    // the cache size.
    row.hits = main_->searchOperation().Run(expression, List().rowCount() * 3, 1, portion);
    // The portion must be adopted before the selector changes, so that QueryComboBoxChange finds
    // the records already cached.
    Panel()->AdoptSearchResult(number, row.hits, std::move(portion));
    TSelectorComboBox* queries = main_->querySelector();
    // The item text is the description, a dash and the hit count. Its data is the history row
    // number, which findData uses later to select this query again.
    queries->addItem(QString::fromStdString(row.description + " - " + std::to_string(row.hits)), number);
    queries->setCurrentIndex(queries->count() - 1);
    // Selecting the item in code does not run the panel's handler, so the test calls it directly,
    // as the search button does.
    Panel()->QueryComboBoxChange();
    return number;
  }
  void ChooseSort(int index) {
    TSelectorComboBox* sort = main_->panels().SortComboBox;
    sort->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, because Qt sends that signal only for choices
    // made by the user. The test emits it so that the panel's sort handler runs.
    emit sort->activated(index);
  }

  BriefListPanel* Panel() const { return main_->briefPanel(); }
  const BriefList& List() const { return Panel()->list(); }
  QTableView* Grid() const { return main_->panels().BriefRecGrid; }
  QModelIndex Index(int grid_row, int column) const { return Grid()->model()->index(grid_row, column); }
  void SetCurrentCell(int grid_row, int column) { Grid()->setCurrentIndex(Index(grid_row, column)); }
  int CurrentRow() const { return Grid()->currentIndex().row(); }
  QScrollBar* ScrollBar() const { return main_->panels().BriefRecScrollBar; }
  // Grid cells by the list's rows: row 1 is the grid's first row under its header.
  std::string Cell(int row, int column) const {
    // Row 1 of the list is model row 0. With column 0 holding the position number, column 1 the
    // mark and column 2 the brief text.
    return Index(row - 1, column).data().toString().toStdString();
  }
  int Mfn(int row) const {
    // The MFN is not shown in any cell. It is held as the UserRole data of column 0.
    return Index(row - 1, 0).data(Qt::UserRole).toInt();
  }
  // Types `text` as the keyboard produces it, one key per character.
  static void Type(QWidget* widget, const QString& text) {
    // The key code is taken from the upper-case letter, while the typed text keeps the letter as
    // given, so "л" arrives as the key for "Л" with the text "л".
    for (QChar letter : text)
      QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(letter.toUpper().unicode()), QString(letter),
                          Qt::NoModifier);
  }
  std::string Status(int panel) const { return main_->statusPanel(panel)->text().toStdString(); }
  void Trigger(const char* item) { main_->menuItem(item)->trigger(); }
  void ClickMark(int row) {
    // Clicking the centre of a row's mark cell toggles that row's mark.
    const QRect cell = Grid()->visualRect(Index(row - 1, 1));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // The last record the display was asked for: position, MFN, record, at once.
  std::tuple<int, int, std::string, bool> LastChosen() const {
    // The signal's arguments are the position in the result (0 when the display is cleared), the
    // MFN, the compact record, and whether it was shown at once rather than after the pause.
    const QList<QVariant> last = chosen_->last();
    return {last[0].toInt(), last[1].toInt(), last[2].toString().toStdString(), last[3].toBool()};
  }

  std::unique_ptr<QSignalSpy> chosen_;
  std::unique_ptr<QAbstractItemModelTester> model_tester_;
};

TEST_F(BriefListPanelTest, AQueryWithManyHitsFillsTheRowsAndScrollsPastAPortion) {
  Search(kPoetry);
  const int rows = List().rowCount();
  ASSERT_GE(rows, 5);
  const int hits = List().hits();
  EXPECT_EQ(hits, 421);
  EXPECT_EQ(Status(2), "Найдено: 421");
  std::set<int> mfns;
  for (int row = 1; row <= rows; ++row) {
    EXPECT_EQ(Cell(row, 0), std::to_string(row));
    EXPECT_FALSE(Cell(row, 2).empty());
    mfns.insert(Mfn(row));
  }
  EXPECT_EQ(mfns.size(), static_cast<size_t>(rows));
  EXPECT_TRUE(ScrollBar()->isEnabled());
  // The scroll bar's value equals List().first(), so the window can start no later than 421 minus
  // the number of rows.
  EXPECT_EQ(ScrollBar()->maximum(), hits - rows);
  EXPECT_EQ(ScrollBar()->pageStep(), rows);
  // The first record goes to the display at once, with its compact form.
  const auto [position, mfn, record, at_once] = LastChosen();
  EXPECT_EQ(position, 1);
  EXPECT_EQ(mfn, Mfn(1));
  EXPECT_FALSE(record.empty());
  EXPECT_TRUE(at_once);

  const int portion = rows * 3;
  // The cache holds only the portion the search fetched, three times the rows, which shows that
  // showing the query asked for nothing more.
  EXPECT_EQ(List().cache().Size(), portion);  // the search's own portion, no second request
  Grid()->setFocus();
  while (List().first() + rows <= portion) QTest::keyClick(Grid(), Qt::Key_PageDown);
  EXPECT_EQ(List().cache().Size(), 2 * portion);  // the next portion appended
  EXPECT_EQ(ScrollBar()->value(), List().first());
  SearchPortion expected;
  // A separate search for exactly the visible window, starting at position first + 1, gives the
  // rows the grid must now show.
  ASSERT_EQ(main_->searchOperation().Run(kPoetry, rows, List().first() + 1, expected), hits);
  for (int row = 1; row <= rows; ++row) {
    EXPECT_EQ(Cell(row, 0), std::to_string(List().first() + row));
    EXPECT_EQ(Cell(row, 2), expected.brief[static_cast<size_t>(row - 1)].text);
    EXPECT_EQ(Mfn(row), expected.brief[static_cast<size_t>(row - 1)].mfn);
  }
}

TEST_F(BriefListPanelTest, OpeningTheDatabaseAgainShowsItsLastQueryOnce) {
  const int number = Search(kWinter);
  const auto* databases = main_->findChild<TSelectorComboBox*>("DBOpenComboBox");
  ASSERT_NE(databases, nullptr);
  QSignalSpy shown(Panel(), &BriefListPanel::queryShown);
  // Opening the current database again shows its last query once, which is the one just searched.
  main_->OpenDatabase(databases->currentIndex());
  ASSERT_EQ(shown.count(), 1);
  EXPECT_EQ(shown.first().at(0).toInt(), number);
  EXPECT_EQ(List().query(), number);
}

TEST_F(BriefListPanelTest, DownInTheLastRowMovesTheWindowAndTheScrollBarByOne) {
  Search(kPoetry);
  const int rows = List().rowCount();
  Grid()->setFocus();
  // Grid row rows - 1 is the list's last row, rows.
  SetCurrentCell(rows - 1, 2);
  ASSERT_EQ(List().selectedRow(), rows);
  const std::string second = Cell(2, 2);
  QTest::keyClick(Grid(), Qt::Key_Down);
  EXPECT_EQ(ScrollBar()->value(), 1);
  EXPECT_EQ(List().first(), 1);
  EXPECT_EQ(Cell(1, 2), second);
  EXPECT_EQ(Cell(rows, 0), std::to_string(rows + 1));
  // The selection stays in the last row, on the next record, shown after the pause.
  EXPECT_EQ(List().selectedRow(), rows);
  // Position 0 shows that the display was cleared as soon as the window moved. The record itself
  // follows only after the pause, so at_once is false.
  EXPECT_EQ(std::get<0>(LastChosen()), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::get<0>(LastChosen()) == rows + 1; }, 3000));
  EXPECT_FALSE(std::get<3>(LastChosen()));

  QTest::keyClick(Grid(), Qt::Key_Up);  // not in row 1: the row above, the window stays
  EXPECT_EQ(List().selectedRow(), rows - 1);
  EXPECT_EQ(List().first(), 1);
  // Grid row 0 is list row 1. Up there moves the window back by one instead of moving the
  // selection.
  SetCurrentCell(0, 2);
  QTest::keyClick(Grid(), Qt::Key_Up);
  EXPECT_EQ(List().first(), 0);
  EXPECT_EQ(ScrollBar()->value(), 0);
}

TEST_F(BriefListPanelTest, MarkedRecordsAreJumpedToInTurnWrappingAround) {
  Search(kPoetry);
  EXPECT_FALSE(main_->menuItem("DisplayMarkNextMainMenuItem")->isVisible());
  ClickMark(2);
  EXPECT_EQ(List().selectedRow(), 2);
  EXPECT_EQ(Cell(2, 1), "+");
  SetCurrentCell(4, 2);
  QTest::keyClick(Grid(), Qt::Key_Insert);
  EXPECT_EQ(Cell(5, 1), "+");
  // Value 100 makes the window start after position 100, so the first row shows 101. The marks on
  // positions 2 and 5 are now outside the rows.
  ScrollBar()->setValue(100);
  ASSERT_EQ(Cell(1, 0), "101");
  SetCurrentCell(2, 2);
  // Return on row 3, position 103, marks that record. Row 2 stays unmarked, so the total reaches
  // 3.
  QTest::keyClick(Grid(), Qt::Key_Return);
  EXPECT_EQ(Cell(3, 1), "+");
  EXPECT_EQ(Cell(2, 1), "");
  EXPECT_EQ(Status(3), "Отмечено: 3");
  EXPECT_TRUE(main_->menuItem("DisplayMarkNextMainMenuItem")->isVisible());
  EXPECT_TRUE(main_->menuItem("DisplayMarkNextMainMenuItem")->isEnabled());

  const struct {
    const char* item;
    int position;
  } jumps[] = {
      {"DisplayMarkNextMainMenuItem", 2},  // from 103 on, past the last mark: the first
      {"DisplayMarkNextMainMenuItem", 5},       {"DisplayMarkNextMainMenuItem", 103},
      {"DisplayMarkPriorMainMenuItem", 5},      {"DisplayMarkFirstMainMenuItem", 2},
      {"DisplayMarkPriorMainMenuItem", 103},    {"DisplayMarkLastMainMenuItem", 103},
  };
  for (const auto& jump : jumps) {
    Trigger(jump.item);
    EXPECT_EQ(List().selectedPosition(), jump.position) << jump.item;
    EXPECT_EQ(CurrentRow() + 1, List().selectedRow());
    EXPECT_EQ(Cell(List().selectedRow(), 1), "+");
    const auto [position, mfn, record, at_once] = LastChosen();
    EXPECT_EQ(position, jump.position);
    EXPECT_EQ(mfn, Mfn(List().selectedRow()));
    EXPECT_TRUE(at_once);
  }

  // The last jump selected 103, so clicking its mark cell unmarks it.
  ClickMark(List().selectedRow());  // unmarks 103
  EXPECT_EQ(Status(3), "Отмечено: 2");
  Trigger("DisplayUnmarkAllMainMenuItem");
  EXPECT_EQ(Status(3), "Отмечено: 0");
  for (int row = 1; row <= List().rowCount(); ++row) EXPECT_EQ(Cell(row, 1), "");
  EXPECT_FALSE(main_->menuItem("DisplayMarkNextMainMenuItem")->isVisible());
  EXPECT_FALSE(main_->menuItem("DisplayMarkNextMainMenuItem")->isEnabled());
}

TEST_F(BriefListPanelTest, MovesBetweenRecordsFollowTheResultAndItsEnds) {
  Search(kPoetry);
  const int rows = List().rowCount();
  // At position 1 there is nothing first or prior to move to, so both items are disabled.
  EXPECT_FALSE(main_->menuItem("DisplayMoveFirstMainMenuItem")->isEnabled());
  EXPECT_FALSE(main_->menuItem("DisplayMovePriorMainMenuItem")->isEnabled());
  Trigger("DisplayMoveLastMainMenuItem");
  EXPECT_EQ(List().selectedPosition(), 421);
  EXPECT_EQ(List().selectedRow(), rows);
  EXPECT_EQ(ScrollBar()->value(), ScrollBar()->maximum());
  EXPECT_FALSE(main_->menuItem("DisplayMoveNextMainMenuItem")->isEnabled());
  EXPECT_FALSE(main_->menuItem("DisplayMoveLastMainMenuItem")->isEnabled());
  Trigger("DisplayMovePriorMainMenuItem");
  EXPECT_EQ(List().selectedPosition(), 420);
  Trigger("DisplayMoveFirstMainMenuItem");
  EXPECT_EQ(List().selectedPosition(), 1);
  EXPECT_EQ(ScrollBar()->value(), 0);
  // From position 1, pressing Next once per row goes past the last row. The window then starts at
  // rows and shows rows + 1 in row 1, at once.
  for (int i = 0; i < rows; ++i) Trigger("DisplayMoveNextMainMenuItem");
  EXPECT_EQ(List().selectedPosition(), rows + 1);  // past the last row: the window moved on
  EXPECT_EQ(List().selectedRow(), 1);
  EXPECT_EQ(ScrollBar()->value(), rows);
  EXPECT_EQ(std::get<0>(LastChosen()), rows + 1);
  EXPECT_TRUE(std::get<3>(LastChosen()));
}

TEST_F(BriefListPanelTest, TheRowsFollowTheGridsHeightAndRowOneKeepsItsRecord) {
  Search(kPoetry);
  // Moving the window to 50 lets the test check that resizing keeps row 1 on position 51.
  ScrollBar()->setValue(50);
  const int rows = List().rowCount();
  const int first = Mfn(1);
  main_->resize(1000, 900);
  // The row count follows the grid's height only after the resize is handled, so the test waits up
  // to three seconds for it to grow.
  ASSERT_TRUE(QTest::qWaitFor([&] { return List().rowCount() > rows; }, 3000));
  const int fitted = List().rowCount();
  EXPECT_EQ(Grid()->model()->rowCount(), fitted);
  // Together with the next check, this means the row count is the largest number of whole rows
  // that fit in the viewport.
  EXPECT_LE(fitted * Grid()->rowHeight(0), Grid()->viewport()->height());
  EXPECT_GT((fitted + 1) * Grid()->rowHeight(0), Grid()->viewport()->height());
  EXPECT_EQ(Mfn(1), first);
  EXPECT_EQ(Cell(fitted, 0), std::to_string(50 + fitted));
  EXPECT_EQ(ScrollBar()->maximum(), 421 - fitted);
  EXPECT_EQ(ScrollBar()->pageStep(), fitted);

  // The wheel moves as Down does: in the last row, the window by one.
  SetCurrentCell(fitted - 1, 2);
  // An angle delta of -120 is one notch of the wheel downward. With the last row selected it moves
  // the window from 50 to 51, as Down would.
  QWheelEvent wheel(QPointF(5, 5), Grid()->viewport()->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Grid()->viewport(), &wheel);
  EXPECT_EQ(List().first(), 51);
}

class MarkLimitTest : public BriefListPanelTest {
  // Lowers MaxMarked in the server profile to 2, so that the third mark goes over the limit.
  void PrepareServer() override { talumd_.ReplaceInFile("server/profiles/R.ini", "MaxMarked=100", "MaxMarked=2"); }
};

TEST_F(MarkLimitTest, MarkingBeyondMaxMarkedShowsTheMessageAndMarksNothing) {
  Search(kPoetry);
  ClickMark(1);
  ClickMark(2);
  // prompt_ collects the message boxes the window would show, and marking within the limit shows
  // none.
  ASSERT_TRUE(prompt_.records.empty());
  ClickMark(3);
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].caption, "Внимание");
  EXPECT_EQ(prompt_.records[0].text, "Отмечено максимально допустимое количество записей");
  EXPECT_EQ(prompt_.records[0].icon, PromptIcon::kExclamation);
  EXPECT_EQ(Cell(3, 1), "");
  EXPECT_EQ(Status(3), "Отмечено: 2");
}

TEST_F(BriefListPanelTest, ASortOrderReordersTheRowsAndKeepsTheMarksByMfn) {
  Search(kForest);
  // With 18 hits the result equals the sort limit, so sorting is allowed and the list keeps the
  // whole result.
  ASSERT_EQ(List().hits(), 18);  // the sort limit itself
  TSelectorComboBox* sort = main_->panels().SortComboBox;
  EXPECT_TRUE(sort->isEnabled());
  EXPECT_TRUE(main_->menuItem("DisplaySortMainMenuItem")->isEnabled());
  ClickMark(1);
  ClickMark(3);
  const std::set<int> marked = {Mfn(1), Mfn(3)};
  SetCurrentCell(1, 2);
  const int selected = Mfn(2);

  ChooseSort(kTitleSort);
  EXPECT_EQ(main_->searchOperation().SortFormat(), "SORTT");
  const std::vector<BriefLine>& sorted = List().cache().entries.brief;
  // A sort order fetches the whole result again in its new order, all 18 brief lines in one
  // answer.
  ASSERT_EQ(sorted.size(), 18u);  // the whole result, sorted in one answer
  for (size_t i = 1; i < sorted.size(); ++i)
    EXPECT_LE(CollationKey(sorted[i - 1].text), CollationKey(sorted[i].text)) << sorted[i].text;
  for (int row = 1; row <= std::min(18, List().rowCount()); ++row) EXPECT_EQ(Cell(row, 2), sorted[row - 1].text);
  EXPECT_EQ(Mfn(List().selectedRow()), selected);  // the selected record stays selected
  EXPECT_TRUE(Grid()->hasFocus());
  // The marks kept their records and found their positions in the new order.
  std::set<int> jumped;
  Trigger("DisplayMarkFirstMainMenuItem");
  jumped.insert(Mfn(List().selectedRow()));
  Trigger("DisplayMarkNextMainMenuItem");
  jumped.insert(Mfn(List().selectedRow()));
  EXPECT_EQ(jumped, marked);
  EXPECT_EQ(Status(3), "Отмечено: 2");
}

TEST_F(BriefListPanelTest, ATypedSortKeySelectsTheFirstRecordReachingIt) {
  Search(kForest);
  ChooseSort(kTitleSort);
  QLineEdit* field = main_->panels().SortKeyEdit;
  EXPECT_FALSE(field->isVisible());
  Grid()->setFocus();
  // With a sort order chosen, typing a letter into the grid opens the sort key field and moves the
  // focus there.
  Type(Grid(), "л");
  ASSERT_TRUE(field->isVisible());
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(field->text().toStdString(), "л");
  EXPECT_EQ(List().selectedPosition(), 1);
  Type(field, "есн");
  const std::vector<BriefLine>& sorted = List().cache().entries.brief;
  const int position = List().selectedPosition();
  ASSERT_GT(position, 1);
  const std::string key = "ЛЕСН";
  // Together with the next check, this shows the first record whose upper-cased text reaches
  // "ЛЕСН" is selected: its prefix is not below the key, and the one before it is below.
  EXPECT_GE(Utf8UpperCase(sorted[static_cast<size_t>(position - 1)].text).substr(0, key.size()), key);
  EXPECT_LT(Utf8UpperCase(sorted[static_cast<size_t>(position - 2)].text).substr(0, key.size()), key);
  EXPECT_EQ(Mfn(List().selectedRow()), sorted[static_cast<size_t>(position - 1)].mfn);

  Type(field, "я");  // "ЛЕСНЯ" lies before "ЛЕСТНИЦА"
  // "ЛЕСТНИЦА" has eight Cyrillic letters of two bytes each in UTF-8, so the prefix compared is 16
  // bytes long.
  EXPECT_EQ(Utf8UpperCase(Cell(List().selectedRow(), 2)).substr(0, 16), "ЛЕСТНИЦА");
  field->clear();
  // A key above every text selects the last record, position 18, whose row shows its own number.
  Type(field, "ЯЯЯ");  // beyond the last text: the last record
  EXPECT_EQ(List().selectedPosition(), 18);
  EXPECT_EQ(Cell(List().selectedRow(), 0), "18");
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(field->isVisible());
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_TRUE(Grid()->hasFocus());

  // Index 0 of the sort menu is no sort order, and then typing opens no field.
  ChooseSort(0);  // without a sort order nothing typed is taken
  Type(Grid(), "Л");
  EXPECT_FALSE(field->isVisible());
}

TEST_F(BriefListPanelTest, SortingIsDisabledForAResultAboveTheSortLimit) {
  const int forest = Search(kForest);
  ChooseSort(kTitleSort);
  // 56 hits is above the sort limit of 18. Sorting is disabled, the menu goes back to index 0 and
  // the sort format is cleared.
  Search(kHistory);
  TSelectorComboBox* sort = main_->panels().SortComboBox;
  EXPECT_FALSE(sort->isEnabled());
  EXPECT_EQ(sort->currentIndex(), 0);
  EXPECT_FALSE(main_->menuItem("DisplaySortMainMenuItem")->isEnabled());
  EXPECT_TRUE(main_->searchOperation().SortFormat().empty());
  SearchPortion unsorted;
  ASSERT_EQ(main_->searchOperation().Run(kHistory, 3, 1, unsorted), 56);
  // The rows follow the unsorted order of a plain search of the same query.
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(Mfn(row), unsorted.brief[static_cast<size_t>(row - 1)].mfn);

  // Back to the query of 18 hits: sorting may be chosen again.
  TSelectorComboBox* queries = main_->querySelector();
  // findData finds the selector item by the history row number Search stored as its data.
  queries->setCurrentIndex(queries->findData(forest));
  Panel()->QueryComboBoxChange();
  EXPECT_TRUE(sort->isEnabled());
  EXPECT_EQ(List().hits(), 18);
}

TEST_F(BriefListPanelTest, ASelectedRowIsShownAfterThePauseAndADoubleClickAtOnce) {
  QSignalSpy shown(Panel(), &BriefListPanel::queryShown);
  const int number = Search(kWinter);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.last()[0].toInt(), number);
  EXPECT_EQ(shown.last()[1].toInt(), 5);
  EXPECT_TRUE(shown.last()[2].toBool());  // the latest query
  // Five hits fit in the rows, so there is nothing to scroll.
  EXPECT_FALSE(ScrollBar()->isEnabled());  // all five records fit
  EXPECT_EQ(Cell(6, 0), "");

  SetCurrentCell(2, 2);
  // A new selection first clears the display with position 0, and the record follows after the
  // pause.
  EXPECT_EQ(std::get<0>(LastChosen()), 0);  // the display is cleared first
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::get<0>(LastChosen()) == 3; }, 3000));
  EXPECT_EQ(std::get<1>(LastChosen()), Mfn(3));
  // Grid row 5 is list row 6, which holds no record. The selection stays on row 3, and the grid's
  // current row goes back to 2.
  SetCurrentCell(5, 2);  // an empty row cannot be selected
  EXPECT_EQ(List().selectedRow(), 3);
  EXPECT_EQ(CurrentRow(), 2);

  const QPoint fourth = Grid()->visualRect(Index(3, 2)).center();
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, fourth);
  // The single click selects row 4. The double click shows that record at once instead of after
  // the pause.
  QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, fourth);
  EXPECT_EQ(std::get<0>(LastChosen()), 4);
  EXPECT_TRUE(std::get<3>(LastChosen()));

  // No query selected: nothing shown, the status bar says so.
  main_->querySelector()->setCurrentIndex(-1);
  Panel()->QueryComboBoxChange();
  EXPECT_EQ(shown.last()[0].toInt(), 0);
  EXPECT_EQ(Cell(1, 2), "");
  EXPECT_EQ(Status(1), "Текущая запись MFN: ");
  EXPECT_EQ(Status(2), "Найдено:");
  EXPECT_EQ(std::get<0>(LastChosen()), 0);
}

TEST_F(BriefListPanelTest, AKindWithItsOwnFormatSelectsItUntilAQueryOfAnotherKind) {
  TSelectorComboBox* formats = main_->formatSelector();
  // The last format item is the one that leaves the format to each record, and it is selected at
  // the start.
  const int per_record = formats->count() - 1;
  ASSERT_EQ(formats->currentIndex(), per_record);
  // Kind 11 selects FULLR until a query of another kind is run; the search with kind 0 brings back
  // the per-record item.
  Search(kWinter, 11);  // the journal kind shows its records in FULLR
  EXPECT_EQ(FormatItemName(formats->currentText().toStdString()), "FULLR");
  Search(kWinter, 0);
  EXPECT_EQ(formats->currentIndex(), per_record);
}

}  // namespace
}  // namespace talum
