// The multi-source search in the started main window against the demo
// library: ticked headings, descriptors and tree entries give the expressions
// the window promises and find what talumd finds for them; the hierarchy walks
// from the top to a descriptor; the full view's related terms move the view;
// the keyboard reaches every control.
#include "search/int_search_form.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/rmain_form.h"
#include "net/commands.h"
#include "records/code_page.h"
#include "search/athr_full_form.h"
#include "search/qt_authority_page.h"
#include "search/qt_thesaurus_page.h"
#include "search/qt_tree_page.h"
#include "search/tez_full_form.h"
#include "search/ticked_list_form.h"
#include "modal_steps.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

// The demo catalogue's sources: authors, the thesaurus, the BBK tree.
constexpr int kAuthors = 0;
// Each source constant is the index passed to ChooseSource; kSeries is a second authority source,
// which the see-also test reaches through authorityPage().
constexpr int kThesaurusSource = 1;
constexpr int kBbk = 2;
constexpr int kSeries = 3;
constexpr int kBbkSections = 4;  // a tree in the catalogue's own folder

// Each test starts with the multi-source form shown over the started main window; when the base
// setup reports Stopped, the form is neither checked nor shown.
class MultiSourceSearchTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    // The menu item is enabled only when the opened catalogue names search sources, so a disabled
    // item means the demo library cannot drive these tests.
    ASSERT_TRUE(main_->menuItem("SearchIntMainMenuItem")->isEnabled()) << "the catalogue names sources";
    Form()->show();
  }
  void TearDown() override {
    if (main_) Form()->hide();
  }
  TIntSearchForm* Form() const { return main_->multiSourceSearch(); }
  // Asks talumd directly, outside the form, so that the form's count can be checked against the
  // server's own; returns -1 when the call does not return 1 or the answer has fewer than two
  // lines, otherwise the number on the second line.
  int ServerHits(const std::string& expression) {
    AnswerList answer;
    if (Search(workstation_->engine(), "CAT", expression, 1, answer, "", 1) != 1 || answer.size() < 2) return -1;
    return std::stoi(answer[1].text);
  }
  // Runs with operator `op`; the query recorded.
  const QueryRow& Run(int op) {
    Form()->operatorGroup()->button(op)->click();
    Form()->RunClick();
    // The run adds a query to the history and makes it current in the query selector, whose item
    // data is the query's number; the row is looked up through that number.
    const int number = main_->querySelector()->currentData().toInt();
    return main_->queryHistory().Row(number);
  }
  // Runs `steps` once `dialog` is shown (it may ask the server before it is).
  static void WhenShown(QDialog* dialog, std::function<void()> steps) {
    auto* poll = new QTimer(dialog);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, steps] {
      // Until the dialog is visible the tick does nothing, so slow server reads before the dialog
      // shows only delay the steps.
      if (!dialog->isVisible()) return;
      poll->deleteLater();
      // Stopping before the steps run keeps the timer from firing again while the steps process
      // events, which would run them twice.
      poll->stop();
      steps();
    });
    poll->start();
  }
  // Matches column 2 exactly, in the grid's own case ("Русская поэзия"), not in the upper case the
  // expressions use; -1 when no row has the text.
  int RowOf(QTableWidget* grid, const std::string& text) {
    for (int row = 0; row < grid->rowCount(); ++row)
      if (grid->item(row, 2)->text().toStdString() == text) return row;
    return -1;
  }
};

TEST_F(MultiSourceSearchTest, ThreeTickedDescriptorsGiveOneExpressionAndTheServersCount) {
  Form()->ChooseSource(kThesaurusSource);
  ThesaurusPage* page = Form()->thesaurusPage();
  page->fragmentBox()->setEditText("русская");
  // Return in the fragment box's edit runs the word search that fills the fragment grid.
  QTest::keyClick(page->fragmentBox()->lineEdit(), Qt::Key_Return);
  QTableWidget* grid = page->fragmentGrid();
  for (const char* term : {"Русская поэзия", "Русская проза", "Русская драматургия"}) {
    const int row = RowOf(grid, term);
    ASSERT_GE(row, 0) << term;
    grid->setCurrentCell(row, 2);
    // Insert ticks the grid's current row, so each term is made current first.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(grid->item(row, 0)->checkState(), Qt::Checked) << term;
  }
  // The selected button shows message 710 with the count of ticked terms in parentheses.
  EXPECT_EQ(page->selectedButton()->text().toStdString(), workstation_->Message(710) + " (3)");

  const QueryRow& all = Run(1);
  // Each descriptor becomes a quoted, upper-cased S= term ending in $, in the order it was ticked.
  EXPECT_EQ(all.expression, "\"S=РУССКАЯ ПОЭЗИЯ$\"*\"S=РУССКАЯ ПРОЗА$\"*\"S=РУССКАЯ ДРАМАТУРГИЯ$\"");
  EXPECT_EQ(all.hits, ServerHits(all.expression));
  const QueryRow& any = Run(0);
  EXPECT_EQ(any.expression, "\"S=РУССКАЯ ПОЭЗИЯ$\"+\"S=РУССКАЯ ПРОЗА$\"+\"S=РУССКАЯ ДРАМАТУРГИЯ$\"");
  // The description drops the S= prefix, puts message 37 between the terms and names the source in
  // parentheses at the end.
  EXPECT_EQ(any.description, "\"РУССКАЯ ПОЭЗИЯ$\" " + workstation_->Message(37) + " \"РУССКАЯ ПРОЗА$\" " +
                                 workstation_->Message(37) + " \"РУССКАЯ ДРАМАТУРГИЯ$\" (Тезаурус)");
  EXPECT_GT(any.hits, 0);
  EXPECT_EQ(any.hits, ServerHits(any.expression));
  // The result line is message 49, a blank and the count.
  EXPECT_EQ(Form()->resultText().toStdString(), workstation_->Message(49) + " " + std::to_string(any.hits));
  EXPECT_TRUE(Form()->displayButton()->isEnabled());
  // The result stands while the focus stays on the display or cancel button.
  Form()->activateWindow();
  Form()->displayButton()->setFocus();
  Form()->cancelButton()->setFocus();
  EXPECT_TRUE(Form()->displayButton()->isEnabled());
  page->keyEdit()->setFocus();
  EXPECT_FALSE(Form()->displayButton()->isEnabled()) << "the focus left them";
  EXPECT_TRUE(Form()->resultText().isEmpty());

  // A non-descriptor has no tick box and no way into the hierarchy.
  page->fragmentBox()->setEditText("стихи");
  page->SearchWords();
  // "стихи" gives exactly one row, a non-descriptor, so row 0 is that term.
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_FALSE(grid->item(0, 0)->data(Qt::CheckStateRole).isValid());
  EXPECT_FALSE(page->treeButton()->isEnabled());
  EXPECT_EQ(Form()->ticked().size(), 3) << "an untickable row ticks nothing";

  // Another source starts with nothing ticked.
  Form()->ChooseSource(kBbk);
  EXPECT_EQ(Form()->ticked().size(), 0);
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(MultiSourceSearchTest, TheHierarchyWalksFromTheTopToADescriptorAndBack) {
  Form()->ChooseSource(kThesaurusSource);
  ThesaurusPage* page = Form()->thesaurusPage();
  page->fragmentBox()->setEditText("поэзия");
  page->SearchWords();
  const int row = RowOf(page->fragmentGrid(), "Русская поэзия");
  ASSERT_GE(row, 0);
  page->fragmentGrid()->setCurrentCell(row, 2);
  ASSERT_TRUE(page->treeButton()->isEnabled());
  page->treeButton()->click();
  ASSERT_EQ(page->page(), ThesaurusPage::kHierarchyPage);
  const QTreeWidgetItem* node = page->tree()->currentItem();
  ASSERT_NE(node, nullptr);
  std::vector<std::string> path;
  // The path is built from the current node up to the root, each parent inserted at the front, so
  // it reads from the top term down.
  for (const QTreeWidgetItem* up = node; up; up = up->parent()) path.insert(path.begin(), up->text(0).toStdString());
  EXPECT_EQ(path, (std::vector<std::string>{"ЛИТЕРАТУРА", "ХУДОЖЕСТВЕННАЯ ЛИТЕРАТУРА", "РУССКАЯ ЛИТЕРАТУРА",
                                            "РУССКАЯ ПОЭЗИЯ"}));
  // Ticking the node ticks the term everywhere.
  page->tree()->currentItem()->setCheckState(0, Qt::Checked);
  // The tick is recorded under the term's upper-case text, not the mixed-case grid text.
  EXPECT_EQ(Form()->ticked().terms(), std::vector<std::string>{"РУССКАЯ ПОЭЗИЯ"});

  // Back to the top: the tree button of the hierarchy rebuilds it collapsed.
  page->treeButton()->click();
  ASSERT_GT(page->tree()->topLevelItemCount(), 0);
  EXPECT_EQ(page->tree()->currentItem(), page->tree()->topLevelItem(0));
  EXPECT_FALSE(page->tree()->topLevelItem(0)->isExpanded());
  // Expanding a node reads its narrower terms once; a leaf shows no children.
  QTreeWidgetItem* top = page->tree()->topLevelItem(0);
  // Expanding reads the node's narrower terms from the server; the first child's text must not be
  // "@".
  top->setExpanded(true);
  ASSERT_GT(top->childCount(), 0);
  EXPECT_NE(top->child(0)->text(0), "@");
}

TEST_F(MultiSourceSearchTest, SelectionLevelKeepsTicksOffShallowDescriptors) {
  // Level 2 and deeper only.
  Form()->ChooseSource(kThesaurusSource);
  ThesaurusPage* page = Form()->thesaurusPage();
  // Selection level 2 allows ticks only on descriptors of level 2 and deeper; BuildTop rebuilds
  // the top so the level applies to the top nodes.
  page->Prepare(2, nullptr);
  page->BuildTop();
  QTreeWidgetItem* top = page->tree()->topLevelItem(0);
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(top->flags() & Qt::ItemIsUserCheckable);
  top->setCheckState(0, Qt::Checked);
  // Setting a check state on a top node is undone at once: the node ends with no check state at
  // all, not an unchecked one.
  EXPECT_FALSE(top->data(0, Qt::CheckStateRole).isValid()) << "a tick on a shallow node is undone";
  EXPECT_EQ(Form()->ticked().size(), 0);
  page->Expand(top);
  ASSERT_GT(top->childCount(), 0);
  // The children of a top node are at level 2, so they carry tick boxes.
  EXPECT_TRUE(top->child(0)->flags() & Qt::ItemIsUserCheckable);

  page->fragmentBox()->setEditText("литература");
  page->SearchWords();
  const int row = RowOf(page->fragmentGrid(), "Литература");
  ASSERT_GE(row, 0);
  // The fragment grid follows the same level: "Литература" is a top term and gets no tick box.
  EXPECT_FALSE(page->fragmentGrid()->item(row, 0)->data(Qt::CheckStateRole).isValid());
}

TEST_F(MultiSourceSearchTest, TheFullViewsRelatedTermMovesTheView) {
  Form()->ChooseSource(kThesaurusSource);
  ThesaurusPage* page = Form()->thesaurusPage();
  page->fragmentBox()->setEditText("русская литература");
  page->SearchWords();
  const int row = RowOf(page->fragmentGrid(), "Русская литература");
  ASSERT_GE(row, 0);
  page->fragmentGrid()->setCurrentCell(row, 2);
  // The complete button opens the full view of the current fragment row; its steps run inside the
  // view.
  TTezFullForm* view = Form()->thesaurusFullView();
  WhenShown(view, [this, view] {
    EXPECT_EQ(view->list()->item(1)->text().toStdString(), "РУССКАЯ ЛИТЕРАТУРА");
    EXPECT_EQ(view->list()->currentRow(), 1);
    EXPECT_FALSE(view->relatedButton()->isEnabled()) << "the record's own term";
    // The broader term's line, under its title.
    int broader = -1;
    for (int i = 0; i < view->list()->count(); ++i)
      if (view->list()->item(i)->text() == "ХУДОЖЕСТВЕННАЯ ЛИТЕРАТУРА") broader = i;
    ASSERT_GT(broader, 1);
    // Each group of related terms is headed by a title line, here message 837 for the broader
    // term.
    EXPECT_EQ(view->list()->item(broader - 1)->text().toStdString(), workstation_->Message(837));
    view->list()->setCurrentRow(broader);
    ASSERT_TRUE(view->relatedButton()->isEnabled());
    const int before = view->mfn();
    QTest::mouseClick(view->relatedButton(), Qt::LeftButton);
    EXPECT_NE(view->mfn(), before);
    EXPECT_EQ(view->list()->item(1)->text().toStdString(), "ХУДОЖЕСТВЕННАЯ ЛИТЕРАТУРА");
    EXPECT_FALSE(view->textPane()->toPlainText().isEmpty()) << "the record in the chosen format";
    // Ticking a narrower term in the view ticks it for the run.
    for (int i = 2; i < view->list()->count(); ++i) {
      if (view->list()->item(i)->text() == "РУССКАЯ ЛИТЕРАТУРА") view->list()->item(i)->setCheckState(Qt::Checked);
    }
    QTest::keyClick(view, Qt::Key_Escape);
  });
  page->completeButton()->click();
  // The tick made in the view is kept after the view closes with Escape.
  EXPECT_EQ(Form()->ticked().terms(), std::vector<std::string>{"РУССКАЯ ЛИТЕРАТУРА"});
}

TEST_F(MultiSourceSearchTest, AuthorityHeadingsFromTheDictionaryAndTheFragment) {
  Form()->ChooseSource(kAuthors);
  AuthorityPage* page = Form()->authorityPage();
  // Choosing the authors source puts the focus on the key edit, so keys typed at once reach it.
  EXPECT_EQ(QApplication::focusWidget(), page->keyEdit());
  QTest::keyClicks(page->keyEdit(), "pushkin");
  // The dictionary is read after the typing pause, so the test waits up to 5 seconds for rows that
  // start with the typed name.
  ASSERT_TRUE(QTest::qWaitFor([page] { return !page->dictionaryRows().empty() &&
                                              page->dictionaryRows()[0].text.starts_with("Pushkin"); }, 5000));
  const HeadingRow see = page->dictionaryRows()[0];
  // Kind "1" with tag 410 is a see-reference: its text is not itself a heading.
  EXPECT_EQ(see.kind, "1") << "a see-reference";
  EXPECT_EQ(see.tag, 410);
  QTest::keyClick(page->dictionaryGrid(), Qt::Key_Return);
  ASSERT_EQ(Form()->ticked().size(), 1);
  EXPECT_EQ(Form()->ticked().headings()[0], see.text);
  // The ticked list keeps the see-reference text as the heading but searches the heading it points
  // to.
  EXPECT_EQ(Form()->ticked().terms()[0], "Пушкин, А. С.") << "a see-reference searches its heading";

  // The fragment finds the heading itself; ticking the same text shows in both grids.
  page->pages()->setCurrentIndex(1);
  page->fragmentBox()->setEditText("Пушкин");
  page->SearchFragment();
  ASSERT_FALSE(page->fragmentRows().empty());
  int heading = -1;
  for (size_t i = 0; i < page->fragmentRows().size(); ++i)
    if (page->fragmentRows()[i].kind == "3" && page->fragmentRows()[i].tag == 210) heading = static_cast<int>(i);
  ASSERT_GE(heading, 0);
  for (size_t i = 0; i < page->fragmentRows().size(); ++i) {
    if (page->fragmentRows()[i].text == see.text) {
      // A ticked text shows as checked in every grid that lists it.
      EXPECT_EQ(page->fragmentGrid()->item(static_cast<int>(i), 0)->checkState(), Qt::Checked);
    }
  }
  page->ToggleRow(page->fragmentGrid(), heading);
  ASSERT_EQ(Form()->ticked().size(), 2);

  const QueryRow& query = Run(0);
  // The see-reference's target comes first, as it was ticked first, then the fragment's heading
  // after '+'.
  EXPECT_EQ(query.expression.rfind("\"A=Пушкин, А. С.$\"+\"A=", 0), 0u) << query.expression;
  EXPECT_GT(query.hits, 0);
  EXPECT_EQ(query.hits, ServerHits(query.expression));

  // Typing in the dictionary goes on in the key box.
  page->pages()->setCurrentIndex(0);
  page->dictionaryGrid()->setFocus();
  // A letter typed in the dictionary grid is appended to the key edit, and the focus moves back to
  // it.
  QTest::keyClicks(page->dictionaryGrid(), "x");
  EXPECT_EQ(page->keyEdit()->text().toStdString(), "pushkinx");
  EXPECT_EQ(QApplication::focusWidget(), page->keyEdit());

  // Pages turn forward and back.
  page->keyEdit()->setText("а");
  // Refill reads the dictionary from the key "а" at once, without waiting for the typing pause.
  page->Refill();
  ASSERT_TRUE(page->nextButton()->isEnabled());
  const std::string first = page->dictionaryRows().front().text;
  const std::string last = page->dictionaryRows().back().text;
  // Page Down in the last row and Up in the first turn the page.
  QTableWidget* grid = page->dictionaryGrid();
  grid->setCurrentCell(grid->rowCount() - 1, 2);
  // Page Down in the last row turns the page rather than moving within the grid.
  QTest::keyClick(grid, Qt::Key_PageDown);
  EXPECT_NE(page->dictionaryRows().front().text, first);
  // The last row of a page is repeated as the first row of the next one.
  EXPECT_EQ(page->dictionaryRows().front().text, last) << "the next page goes on from the last row";
  ASSERT_TRUE(page->previousButton()->isEnabled());
  grid->setCurrentCell(0, 2);
  // Up in the first row of the second page goes back to the first page, which has no previous
  // page.
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(page->dictionaryRows().front().text, first);
  EXPECT_FALSE(page->previousButton()->isEnabled());
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(MultiSourceSearchTest, TheAuthorityFullViewFollowsSeeAlsoHeadingsAndGoesBackToTheDictionary) {
  Form()->ChooseSource(kSeries);
  AuthorityPage* page = Form()->authorityPage();
  // Series headings start at "бвл", so the first dictionary row is the abbreviation, a variant of
  // the heading.
  page->keyEdit()->setText("бвл");
  page->Refill();
  ASSERT_FALSE(page->dictionaryRows().empty());
  ASSERT_EQ(page->dictionaryRows()[0].text, "БВЛ (сокращение)");
  TAthrFullForm* view = Form()->authorityFullView();
  WhenShown(view, [this, view] {
    std::vector<std::string> texts;
    for (int i = 0; i < view->list()->count(); ++i) texts.push_back(view->list()->item(i)->text().toStdString());
    // Messages 801, 802 and 803 are the title lines of the heading, its variants and the see-also
    // headings; the titles are lines the keys pass over.
    EXPECT_EQ(texts, (std::vector<std::string>{workstation_->Message(801), "Библиотека всемирной литературы",
                                               workstation_->Message(802), "БВЛ (сокращение)",
                                               "Biblioteka vsemirnoj literatury (латиница)",
                                               workstation_->Message(803), "Литературные памятники",
                                               workstation_->Message(803), "Художественная литература"}))
        << "the mark 400 titles the linked headings as see also";
    EXPECT_EQ(view->list()->currentRow(), 3) << "the line the view was opened from";
    // The keys pass over titles both ways.
    QTest::keyClick(view->list(), Qt::Key_Up);
    EXPECT_EQ(view->list()->currentRow(), 1);
    QTest::keyClick(view->list(), Qt::Key_Down);
    EXPECT_EQ(view->list()->currentRow(), 3);
    EXPECT_FALSE(view->relatedButton()->isEnabled());
    // A see-also heading moves the view to its own record.
    view->list()->setCurrentRow(6);
    ASSERT_TRUE(view->relatedButton()->isEnabled());
    view->relatedButton()->click();
    EXPECT_EQ(view->list()->item(1)->text().toStdString(), "Литературные памятники");
    EXPECT_EQ(view->list()->currentRow(), 1);
    EXPECT_FALSE(view->textPane()->toPlainText().isEmpty());
    // A linked heading with no record of its own is told.
    view->list()->setCurrentRow(view->list()->count() - 1);
    view->relatedButton()->click();
    ASSERT_EQ(prompt_.records.size(), 1u);
    EXPECT_EQ(prompt_.records[0].text, workstation_->Message(153));
    // Ticking in the view ticks the heading; to the dictionary takes its key.
    view->list()->setCurrentRow(1);
    view->list()->item(1)->setCheckState(Qt::Checked);
    view->dictionaryButton()->click();
  });
  page->completeButton()->click();
  EXPECT_EQ(page->keyEdit()->text().toStdString(), "Литературные памятники");
  ASSERT_FALSE(page->dictionaryRows().empty());
  EXPECT_EQ(page->dictionaryRows()[0].text, "Литературные памятники");
  // The heading ticked in the view shows ticked in the dictionary's first row.
  EXPECT_EQ(page->dictionaryGrid()->item(0, 0)->checkState(), Qt::Checked);

  const QueryRow& query = Run(0);
  // This source searches its headings with the SR= prefix.
  EXPECT_EQ(query.expression, "\"SR=Литературные памятники$\"");
  EXPECT_GT(query.hits, 0);
  EXPECT_EQ(query.hits, ServerHits(query.expression));
}

TEST_F(MultiSourceSearchTest, TreeEntriesSearchTheirCodesAndTheTickedListDeletes) {
  Form()->ChooseSource(kBbk);
  TreePage* page = Form()->treePage();
  QTreeWidget* tree = page->tree();
  // The BBK source reads its tree from the tree file of the system path; the first top-level entry
  // is current at the start.
  ASSERT_GT(tree->topLevelItemCount(), 0) << "the tree file of the system path";
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
  // Typing a code moves the current entry to the first entry whose text starts with it; the
  // entry's text holds more than the code.
  QTest::keyClicks(page->keyEdit(), "84(2");
  ASSERT_NE(tree->currentItem(), nullptr);
  EXPECT_TRUE(tree->currentItem()->text(0).startsWith("84(2Рос=Рус)"));
  tree->currentItem()->setCheckState(0, Qt::Checked);
  page->keyEdit()->clear();
  // The key is cleared first so the second code is looked up alone.
  QTest::keyClicks(page->keyEdit(), "63.3(");
  tree->currentItem()->setCheckState(0, Qt::Checked);
  ASSERT_EQ(Form()->ticked().size(), 2);

  const QueryRow& query = Run(0);
  // The expression holds only each entry's code, quoted with BBK= and ending in $, joined by '+'.
  EXPECT_EQ(query.expression, "\"BBK=84(2Рос=Рус)$\"+\"BBK=63.3(2)$\"");
  EXPECT_GT(query.hits, 0);
  EXPECT_EQ(query.hits, ServerHits(query.expression));

  // The ticked list: delete the first, take the second to the tree.
  WhenShown(Form()->tickedList(), [this] {
    TTickedListForm* list = Form()->tickedList();
    EXPECT_EQ(list->objectName(), "TreeSelForm");
    EXPECT_EQ(list->list()->count(), 2);
    // Space on the delete button deletes the current line of the ticked list, the first one here.
    QTest::keyClick(list->deleteButton(), Qt::Key_Space);
    EXPECT_EQ(list->list()->count(), 1);
    // The take button closes the list and makes the remaining entry current in the tree.
    list->takeButton()->click();
  });
  page->selectedButton()->click();
  EXPECT_EQ(Form()->ticked().size(), 1);
  EXPECT_EQ(tree->currentItem()->text(0).toStdString(), Form()->ticked().terms()[0]);
  EXPECT_EQ(page->selectedButton()->text().toStdString(), workstation_->Message(710) + " (1)");

  // The tree of the catalogue's own folder: the top two levels.
  Form()->ChooseSource(kBbkSections);
  ASSERT_GT(tree->topLevelItemCount(), 0);
  // Top-level entries of this tree read as a code, a dash and the section name.
  EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "1 — Общенаучное и междисциплинарное знание");
  page->Locate("84");
  tree->currentItem()->setCheckState(0, Qt::Checked);
  const QueryRow& fiction = Run(0);
  // As with the other tree, only the located entry's code goes into the expression.
  EXPECT_EQ(fiction.expression, "\"BBK=84$\"");
  EXPECT_EQ(fiction.hits, ServerHits(fiction.expression));
  EXPECT_GT(fiction.hits, 0);
}

TEST_F(MultiSourceSearchTest, EveryControlIsNamedAndReachedByKeys) {
  Form()->ChooseSource(kAuthors);
  for (QWidget* control : Form()->findChildren<QWidget*>()) {
    const bool named_kind = qobject_cast<QPushButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                            qobject_cast<QComboBox*>(control) || qobject_cast<QTableWidget*>(control) ||
                            qobject_cast<QTreeWidget*>(control) || qobject_cast<QRadioButton*>(control);
    // A combo box's own line edit is skipped, since its name belongs to the combo box.
    if (!named_kind || qobject_cast<QComboBox*>(control->parent())) continue;  // a combo box's own edit
    // A control's accessible name counts first; a button without one may be named by its text,
    // while any other control without one fails.
    const QString name = control->accessibleName().isEmpty()
                             ? (qobject_cast<QAbstractButton*>(control) ? qobject_cast<QAbstractButton*>(control)->text()
                                                                        : QString())
                             : control->accessibleName();
    // A name that starts with '@' fails the same as an empty one.
    EXPECT_FALSE(name.isEmpty() || name.startsWith('@'))
        << control->metaObject()->className() << " " << control->objectName().toStdString() << " in "
        << control->parentWidget()->objectName().toStdString();
  }
  // Tab walks from the source selector into the page and on to the buttons.
  Form()->sourceSelector()->setFocus();
  std::vector<QWidget*> walked;
  // Thirty Tab presses bound the walk; each press records where the focus lands.
  for (int i = 0; i < 30; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    walked.push_back(QApplication::focusWidget());
  }
  for (QWidget* control : std::vector<QWidget*>{Form()->authorityPage()->keyEdit(), Form()->runButton(),
                                                Form()->cancelButton()})
    EXPECT_NE(std::find(walked.begin(), walked.end(), control), walked.end()) << control->objectName().toStdString();
  QTest::keyClick(Form(), Qt::Key_Escape);
  EXPECT_FALSE(Form()->isVisible());
}

// The catalogue names sources and no search site: the command opens this
// dialog, not the web navigator.
TEST_F(MultiSourceSearchTest, TheMenuItemOpensItModallyWithNothingTicked) {
  // Hiding first makes the menu command the one that shows the form.
  Form()->hide();
  testing::ModalWatchdog watchdog(60000);
  QTimer reader;
  reader.setInterval(20);
  bool seen = false;
  // The reader waits until the form is visible and its source selector has chosen a source, then
  // checks the opening state and closes the form with Escape.
  QObject::connect(&reader, &QTimer::timeout, Form(), [this, &reader, &seen] {
    if (!Form()->isVisible() || Form()->sourceSelector()->currentIndex() < 0) return;
    // Stopping first keeps the reader from firing again while the checks and the key click process
    // events.
    reader.stop();
    seen = true;
    EXPECT_EQ(Form()->ticked().size(), 0);
    EXPECT_EQ(Form()->sourceSelector()->currentIndex(), 0) << "the first source at the first opening";
    QTest::keyClick(Form(), Qt::Key_Escape);
  });
  reader.start();
  // The trigger returns only after the form is closed, so seen tells whether the reader ran while
  // the form was open.
  main_->menuItem("SearchIntMainMenuItem")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(Form()->isVisible());
}

}  // namespace
}  // namespace talum
