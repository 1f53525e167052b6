// The rubricator panel, the relations tab with its full view and the
// ready-made queries in the started main window against a real talumd with the
// demo library, each driven by keys where a reader would use them and checked
// against what talumd answers for the same terms and expressions.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <set>

#include "app/qt_browse_panels.h"
#include "display/qt_display_panel.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "records/record.h"
#include "records/text_collation.h"
#include "search/qt_brief_list_panel.h"
#include "search/qt_query_panel.h"
#include "search/qt_ready_queries.h"
#include "search/qt_relation_panel.h"
#include "search/qt_rubricator_panel.h"
#include "search/relation_full_form.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

class BrowsePanelsTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    main_->show();
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    browse_ = main_->browsePanels();
  }

  // The hit count and the first MFNs talumd answers for `expression` in `database`.
  std::pair<int, std::vector<int>> Search(const std::string& database, const std::string& expression, int count) {
    AnswerList answer;
    if (talum::Search(workstation_->engine(), database, expression, count, answer, "", 1) != kExchangeOk ||
        answer.size() < 2)
      return {-1, {}};
    std::vector<int> mfns;
    for (size_t i = 2; i < answer.size(); ++i) mfns.push_back(answer[i].tag);
    return {std::stoi(answer[1].text), mfns};
  }

  // Runs `act` on the modal window once it shows.
  void WhenShown(std::function<void(QWidget*)> act) {
    auto* watch = new QTimer(main_);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, main_, [watch, act] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      watch->stop();
      watch->deleteLater();
      act(modal);
    });
    watch->start();
  }
  // Cyrillic text, one character at a time (QTest knows no key for it).
  static void Type(QWidget* window, const QString& text) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, target, Qt::Key_A, QString(c), Qt::NoModifier);
  }
  static void Press(QWidget* window, Qt::Key key) {
    QWidget* target = window->focusWidget();
    QTest::keyClick(target ? target : window, key);
  }

  // Searches `expression` as a ready query and waits for its first record in full.
  void ShowRecordsOf(const std::string& expression) {
    SearchRecord record;
    record.description = "test";
    record.expression = expression;
    ASSERT_GT(main_->queryPanel()->RecordSearch(record), 0) << expression;
    ASSERT_TRUE(QTest::qWaitFor([this] { return main_->displayPanel()->displayedMfn() > 0; }, 10000));
  }

  const QueryRow& LastQuery() {
    TSelectorComboBox* queries = main_->querySelector();
    return main_->queryHistory().Row(queries->itemData(queries->count() - 1).toInt());
  }

  BrowsePanels* browse_ = nullptr;
};

TEST_F(BrowsePanelsTest, TheRubricatorTreeCountsLocatesAndTakesCodes) {
  const std::vector<SearchKind>& kinds = main_->openedSearchSettings().kinds;
  int rubricator_kind = -1;
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].dictionary_type == kRubricatorDictionary) rubricator_kind = static_cast<int>(i);
  ASSERT_GE(rubricator_kind, 0);
  main_->dictionarySelector()->setCurrentIndex(rubricator_kind);
  RubricatorPanel* panel = browse_->rubricator();
  ASSERT_TRUE(browse_->rubricatorPage()->isVisible());
  EXPECT_FALSE(main_->panels().DictionPage->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), panel->keyField());

  // Every count is what a search of the rubric's code finds in the catalogue.
  const std::vector<Rubric>& top = panel->tree().items();
  ASSERT_GE(top.size(), 3u);
  for (const Rubric& rubric : top)
    EXPECT_EQ(rubric.count, Search("CAT", "\"R=" + rubric.code + "\"", 1).first) << rubric.code;

  // Typing locates: two characters make a whole level, a third does not search.
  QTest::keyClicks(panel->keyField(), "01.02");
  QTest::keyClick(panel->keyField(), Qt::Key_Return);
  ASSERT_GE(panel->treeList()->currentRow(), 0);
  EXPECT_EQ(panel->tree().items()[panel->treeList()->currentRow()].code, "01.02");
  EXPECT_EQ(panel->tree().items()[panel->treeList()->currentRow()].count,
            Search("CAT", "\"R=01.02\"", 1).first);
  EXPECT_GT(panel->tree().items()[panel->treeList()->currentRow()].count, 0) << "the demo classifies records here";
  panel->keyField()->clear();
  QTest::keyClicks(panel->keyField(), "01.02.0");
  QTest::keyClick(panel->keyField(), Qt::Key_Return);
  EXPECT_EQ(panel->tree().items()[panel->treeList()->currentRow()].code, "01.02") << "incomplete: no search";
  panel->keyField()->clear();
  QTest::keyClicks(panel->keyField(), "01");
  QTest::keyClick(panel->keyField(), Qt::Key_Return);
  EXPECT_EQ(panel->treeList()->currentRow(), 0) << "the first rubric of the tree";

  // Enter on a leaf takes its code into the query; on an open rubric closes it.
  panel->treeList()->setFocus();
  const size_t shown = panel->tree().items().size();
  QTest::keyClick(panel->treeList(), Qt::Key_Return);
  EXPECT_LT(panel->tree().items().size(), shown);
  EXPECT_EQ(panel->tree().items()[0].state, RubricState::kClosed);
  panel->keyField()->clear();
  QTest::keyClicks(panel->keyField(), "01.02.01");
  QTest::keyClick(panel->keyField(), Qt::Key_Return);
  const Rubric& leaf = panel->tree().items()[panel->treeList()->currentRow()];
  ASSERT_EQ(leaf.code, "01.02.01");
  panel->treeList()->setFocus();
  QTest::keyClick(panel->treeList(), Qt::Key_Return);
  EXPECT_EQ(leaf.state, RubricState::kLeaf) << "its sub-rubrics are not in the rubric database";
  QTest::keyClick(panel->treeList(), Qt::Key_Return);
  ASSERT_FALSE(main_->queryPanel()->Terms().empty());
  EXPECT_EQ(main_->queryPanel()->Terms().front().text, "01.02.01");

  // The see-also rubrics of 01.02 fill the table, which takes the focus.
  panel->keyField()->clear();
  QTest::keyClicks(panel->keyField(), "01.02");
  QTest::keyClick(panel->keyField(), Qt::Key_Return);
  panel->SeeAlso();
  ASSERT_TRUE(panel->tablePageShown());
  EXPECT_EQ(QApplication::focusWidget(), panel->table());
  std::vector<std::string> codes;
  for (int row = 0; row < panel->table()->rowCount(); ++row) {
    codes.push_back(panel->table()->item(row, 1)->text().toStdString());
    EXPECT_EQ(panel->table()->item(row, 0)->text().toInt(), Search("CAT", "\"R=" + codes.back() + "\"", 1).first);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"01.01", "01.03"}));
  QTest::keyClick(panel->table(), Qt::Key_Escape);
  EXPECT_FALSE(panel->tablePageShown());
  EXPECT_EQ(QApplication::focusWidget(), panel->treeList());

  // A fragment of words finds rubrics by their texts; one without hits keeps the table.
  WhenShown([](QWidget* window) {
    Type(window, QStringLiteral("поэзия"));
    Press(window, Qt::Key_Return);
  });
  panel->Fragment();
  ASSERT_TRUE(panel->tablePageShown());
  ASSERT_GT(panel->table()->rowCount(), 0);
  for (int row = 0; row < panel->table()->rowCount(); ++row)
    EXPECT_TRUE(panel->table()->item(row, 3)->text().contains("оэзия")) << row;
  const int rows = panel->table()->rowCount();
  WhenShown([](QWidget* window) {
    Type(window, QStringLiteral("жжжжж"));
    Press(window, Qt::Key_Return);
  });
  panel->Fragment();
  EXPECT_EQ(panel->table()->rowCount(), rows);
  ASSERT_FALSE(prompt_.records.empty());
  EXPECT_EQ(prompt_.records.back().text, workstation_->Message(154));
  QTest::keyClick(panel->table(), Qt::Key_Return);
  EXPECT_EQ(main_->queryPanel()->Terms()[1].text, panel->table()->item(0, 1)->text().toStdString());
}

TEST_F(BrowsePanelsTest, TheRelationsListAddsToTheResultsAndShowsInFull) {
  // A collected edition: its volumes are its relations of the third kind.
  ShowRecordsOf("\"V=SPEC\"");
  RelationPanel* relations = browse_->relations();
  ASSERT_GE(main_->openedDatabase()->relations.size(), 4u);
  relations->ChooseKind(2);
  QTabWidget* pages = main_->panels().DisplayPageControl;
  EXPECT_TRUE(pages->tabText(1).endsWith("...")) << "not loaded before the page shows";
  main_->menuItem("RelationsMainMenuItem")->trigger();
  ASSERT_EQ(pages->currentIndex(), 1);
  EXPECT_EQ(relations->relation().hint, "Тома издания");
  const auto [hits, found] = Search("CAT", relations->relation().expression, 0);
  const std::vector<int> mfns = found;
  ASSERT_GT(hits, 1);
  EXPECT_EQ(relations->hits(), std::min(hits, relations->list().sortLimit()));
  EXPECT_EQ(pages->tabText(1).toStdString(), workstation_->Message(760) + " (" + workstation_->Message(114) + ")");
  for (int row = 1; row <= std::min(relations->list().rowCount(), relations->hits()); ++row)
    EXPECT_EQ(relations->list().Line(row)->mfn, mfns[static_cast<size_t>(row - 1)]) << row;
  EXPECT_TRUE(main_->menuItem("RelationAddMainMenuItem")->isEnabled());
  TSelectorComboBox* sort = relations->sortSelector();
  const bool sort_allowed = sort->isEnabled();

  // The full view shows the selected related record, and follows the selection.
  relations->grid()->setFocus();
  QTest::keyClick(relations->grid(), Qt::Key_Return);
  TRelationFullForm* full = browse_->relationFullView();
  ASSERT_TRUE(full->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return full->shownMfn() == mfns[0]; }, 5000));
  EXPECT_TRUE(full->windowTitle().contains(QString("mfn=%1").arg(mfns[0])));
  EXPECT_TRUE(QTest::qWaitFor([&] { return browse_->relationDisplay()->displayedMfn() == mfns[0]; }, 5000));
  QTest::keyClick(relations->grid(), Qt::Key_Down);
  EXPECT_TRUE(QTest::qWaitFor([&] { return full->shownMfn() == mfns[1]; }, 5000));
  full->close();

  // Sorted by title: the same records, in the order of their sort texts (all
  // of them at hand, whatever the rows show). The first volume stays selected,
  // the first by title too.
  main_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  ASSERT_TRUE(sort_allowed);
  QTest::keyClick(relations->grid(), Qt::Key_Up);
  const auto held = [relations] {
    std::vector<int> mfns;
    for (const BriefLine& line : relations->list().cache().entries.brief) mfns.push_back(line.mfn);
    return mfns;
  };
  const std::vector<int> unsorted = held();
  ASSERT_EQ(static_cast<int>(unsorted.size()), relations->hits());
  ASSERT_EQ(sort->itemText(0).toStdString(), workstation_->Message(43));
  sort->setCurrentIndex(sort->findData("SORTT"));
  EXPECT_EQ(QApplication::focusWidget(), relations->grid());
  const std::vector<int> sorted = held();
  std::string previous;
  for (const BriefLine& line : relations->list().cache().entries.brief) {
    const std::string key = CollationKey(line.text);
    EXPECT_LE(previous, key) << line.mfn;
    previous = key;
  }
  EXPECT_EQ(std::set<int>(sorted.begin(), sorted.end()), std::set<int>(unsorted.begin(), unsorted.end()));
  EXPECT_EQ(relations->list().Line(1)->mfn, sorted.front());

  // Added to the results: a new query of the same records in the same order, the second one marked.
  relations->grid()->setFocus();
  QTest::keyClick(relations->grid(), Qt::Key_Down);
  QTest::keyClick(relations->grid(), Qt::Key_Space);
  ASSERT_TRUE(relations->list().RowMarked(2));
  const int queries = main_->querySelector()->count();
  const int first_by_title = relations->list().Line(1)->mfn;
  const RelationExpression volumes = relations->relation();
  const int volume_hits = relations->hits();
  main_->menuItem("RelationAddMainMenuItem")->trigger();
  ASSERT_EQ(main_->querySelector()->count(), queries + 1);
  const QueryRow& added = LastQuery();
  EXPECT_EQ(added.expression, volumes.expression);
  EXPECT_EQ(added.description, "Тома издания (" + workstation_->Message(760) + ")");
  EXPECT_EQ(added.database, "CAT");
  EXPECT_EQ(added.hits, volume_hits);
  EXPECT_EQ(main_->briefPanel()->list().hits(), volume_hits);
  EXPECT_EQ(main_->panels().SortComboBox->currentText(), sort->currentText());
  EXPECT_EQ(main_->briefPanel()->list().Line(1)->mfn, first_by_title);
  EXPECT_TRUE(main_->briefPanel()->list().RowMarked(2)) << "the marks of the relations list go with it";
  EXPECT_FALSE(main_->briefPanel()->list().RowMarked(1));

  // The volumes share their relation (the set): moving between them does not
  // search again, so the mark set in the relations list stays.
  ShowRecordsOf(volumes.expression);
  pages->setCurrentIndex(1);
  ASSERT_EQ(relations->hits(), 1) << relations->relation().expression;
  relations->grid()->setFocus();
  QTest::keyClick(relations->grid(), Qt::Key_Space);
  ASSERT_TRUE(relations->list().RowMarked(1));
  const int first_volume = main_->displayPanel()->displayedMfn();
  main_->menuItem("DisplayMoveNextMainMenuItem")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return main_->displayPanel()->displayedMfn() != first_volume; }, 5000));
  pages->setCurrentIndex(1);
  EXPECT_TRUE(relations->list().RowMarked(1));
  EXPECT_EQ(pages->tabText(1).toStdString(), workstation_->Message(760) + " (" + workstation_->Message(114) + ")");
  relations->ChooseKind(0);
  EXPECT_FALSE(relations->list().RowMarked(1)) << "another kind is searched";

  EXPECT_FALSE(relations->sortSelector()->isEnabled()) << "more related records than the sort limit";

  // A kind of another database names it in the list's header and opens it when added.
  ShowRecordsOf("\"V=PAZK\"*\"K=ПУШКИН$\"");
  relations->ChooseKind(3);
  pages->setCurrentIndex(1);
  EXPECT_EQ(relations->kind().database, "ATHR");
  EXPECT_EQ(relations->grid()->model()->headerData(2, Qt::Horizontal).toString().toStdString(),
            workstation_->Message(243) + " ATHR");
  ASSERT_GT(relations->hits(), 0) << relations->relation().expression;
  EXPECT_EQ(relations->hits(), Search("ATHR", relations->relation().expression, 1).first);
  main_->menuItem("RelationAddMainMenuItem")->trigger();
  ASSERT_TRUE(main_->openedDatabase());
  EXPECT_EQ(main_->openedDatabase()->name, "ATHR");
  EXPECT_EQ(LastQuery().database, "ATHR");
  EXPECT_EQ(main_->briefPanel()->list().hits(), LastQuery().hits);
}

TEST_F(BrowsePanelsTest, ReadyMadeQueriesAreRecorded) {
  // A saved query of the library's list.
  WhenShown([](QWidget* window) { Press(window, Qt::Key_Return); });
  main_->menuItem("SavedQueriesMainMenuItem")->trigger();
  const QueryRow& saved = LastQuery();
  EXPECT_EQ(saved.description, "Русская поэзия в изданиях XX века");
  EXPECT_EQ(saved.hits, Search("CAT", saved.expression, 1).first);
  EXPECT_GT(saved.hits, 0);

  // The similar documents of the record shown: the same author.
  ASSERT_TRUE(QTest::qWaitFor([this] { return main_->displayPanel()->displayedMfn() > 0; }, 10000));
  ASSERT_TRUE(main_->menuItem("SimilarDocumentsMainMenuItem")->isEnabled());
  const int queries = main_->querySelector()->count();
  WhenShown([](QWidget* window) { Press(window, Qt::Key_Return); });
  main_->menuItem("SimilarDocumentsMainMenuItem")->trigger();
  if (main_->querySelector()->count() == queries + 1) {
    const QueryRow& similar = LastQuery();
    EXPECT_TRUE(similar.description.starts_with(workstation_->Message(82) + " - Того же автора: "))
        << similar.description;
    EXPECT_TRUE(similar.expression.starts_with("\"A=")) << similar.expression;
    EXPECT_EQ(similar.hits, Search("CAT", similar.expression, 1).first);
    EXPECT_GT(similar.hits, 1);
  } else {
    // The shown record alone is no answer: nothing is recorded.
    ASSERT_FALSE(prompt_.records.empty());
    EXPECT_EQ(prompt_.records.back().text, workstation_->Message(153));
  }

  // The recommended literature of a reader with interests.
  workstation_->reader().identifier = "1004";
  browse_->readyQueries()->RunRecommended();
  const QueryRow& recommended = LastQuery();
  EXPECT_EQ(recommended.description, "Рекомендованная литература");
  EXPECT_TRUE(recommended.expression.starts_with("\"S=")) << recommended.expression;
  EXPECT_EQ(recommended.hits, Search("CAT", recommended.expression, 1).first);
  workstation_->reader().identifier.clear();
  const int before = main_->querySelector()->count();
  browse_->readyQueries()->RunRecommended();
  EXPECT_EQ(prompt_.records.back().text, workstation_->Message(705));
  EXPECT_EQ(main_->querySelector()->count(), before);
}

// Every control a reader reaches is named for screen readers in the catalogue's
// words, and the keyboard walks them.
TEST_F(BrowsePanelsTest, ControlsAreNamedAndWalkedByKeys) {
  ShowRecordsOf("\"V=SPEC\"");
  browse_->relations()->ChooseKind(2);
  main_->panels().DisplayPageControl->setCurrentIndex(1);
  browse_->relations()->OpenFullView();
  TRelationFullForm* full = browse_->relationFullView();
  ASSERT_TRUE(full->isVisible());
  for (QWidget* area : {browse_->rubricatorPage(), main_->panels().RelationPage, static_cast<QWidget*>(full)}) {
    for (QWidget* control : area->findChildren<QWidget*>()) {
      if (control->focusPolicy() == Qt::NoFocus || control->inherits("QWebEngineView") ||
          control->parent()->inherits("QAbstractScrollArea") || control->objectName().startsWith("qt_") ||
          control->inherits("QComboBoxListView"))  // a selector's own pop-up
        continue;
      const QString name = control->accessibleName().isEmpty() && qobject_cast<QAbstractButton*>(control)
                               ? qobject_cast<QAbstractButton*>(control)->text()
                               : control->accessibleName();
      EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString() << " "
                                   << control->metaObject()->className();
      EXPECT_FALSE(name.startsWith('@')) << control->objectName().toStdString();
    }
  }
  // Escape closes the full view.
  full->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(full));
  QTest::keyClick(full->focusWidget() ? full->focusWidget() : full, Qt::Key_Escape);
  EXPECT_FALSE(full->isVisible());

  // In the relations tab Tab goes from the list to its buttons.
  main_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  RelationPanel* relations = browse_->relations();
  relations->grid()->setFocus();
  QTest::keyClick(relations->grid(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), relations->fullViewButton());
  QTest::keyClick(relations->fullViewButton(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), relations->addButton());

  // In the rubricator, from the tree to the buttons, and back from the key field.
  const std::vector<SearchKind>& kinds = main_->openedSearchSettings().kinds;
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].dictionary_type == kRubricatorDictionary) main_->dictionarySelector()->setCurrentIndex(static_cast<int>(i));
  RubricatorPanel* rubricator = browse_->rubricator();
  ASSERT_EQ(QApplication::focusWidget(), rubricator->keyField());
  QTest::keyClick(rubricator->keyField(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "RubSelectBitBtn");
  rubricator->treeList()->setFocus();
  QTest::keyClick(rubricator->treeList(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "RubLookBitBtn");
  // A digit typed in the tree goes on in the key field.
  rubricator->treeList()->setFocus();
  QTest::keyClick(rubricator->treeList(), Qt::Key_0);
  EXPECT_EQ(QApplication::focusWidget(), rubricator->keyField());
  EXPECT_EQ(rubricator->keyField()->text(), "0");
}

}  // namespace
}  // namespace talum
