// The query history window in the started main window against the demo
// library: an earlier query goes back into the terms as "#N" and searches
// again to the same count; sequential and full-text queries, a second "#N"
// and a full term grid are refused; delete forgets every query.
#include "search/query_form.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QTableView>
#include <QTimer>

#include "app/rmain_form.h"
#include "search/qt_brief_list_panel.h"
#include "search/qt_query_panel.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

// Records two queries before each test: a keyword query that can be referenced and a full-text "!"
// query that is refused. The model tester checks the history grid's model with fatal reporting, so
// any breach of the item-model rules ends the test.
class QueryHistoryWindowTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    // RecordSearch returns the hit count, which must be positive for the first query to be worth
    // referencing.
    forest_ = Panel()->RecordSearch({"\"ЛЕС$\"", "\"K=ЛЕС$\"", {"ЛЕС"}, -1});
    ASSERT_GT(forest_, 0);
    ASSERT_GT(Panel()->RecordSearch({"Пушкин (Простой поиск)", "!Пушкин", {"ПУШКИН"}, -1}), 0);
    tester_ = std::make_unique<QAbstractItemModelTester>(Form()->grid()->model(),
                                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
  }
  TQueryForm* Form() const { return main_->historyWindow(); }
  QueryPanel* Panel() const { return main_->queryPanel(); }
  void Select(int history_row) {
    // History rows are numbered from 1 and grid rows from 0.
    Form()->grid()->setCurrentIndex(Form()->grid()->model()->index(history_row - 1, 0));
    Form()->SelectClick();
  }
  // Empty when no prompt has been shown yet.
  std::string LastMessage() const { return prompt_.records.empty() ? "" : prompt_.records.back().text; }
  std::vector<std::string> TermTexts() const {
    std::vector<std::string> texts;
    for (const QueryTerm& term : Panel()->Terms())
      if (!term.Empty()) texts.push_back(term.text);
    return texts;
  }

  int forest_ = 0;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(QueryHistoryWindowTest, AQueryGoesBackAsAReferenceAndSearchesAgain) {
  // The checks are queued on a zero-delay timer so they run after the menu item has opened the
  // window. Each lambda closes the window so the trigger call can return.
  QTimer::singleShot(0, Form(), [this] {
    const QAbstractItemModel* rows = Form()->grid()->model();
    // The columns are number, database, hit count and description, in that order.
    EXPECT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->index(0, 0).data().toString(), "1");
    EXPECT_EQ(rows->index(0, 1).data().toString(), "CAT");
    EXPECT_EQ(rows->index(0, 2).data().toString().toInt(), forest_);
    EXPECT_EQ(rows->index(0, 3).data().toString(), "\"ЛЕС$\"");
    Select(1);
    Form()->close();
  });
  main_->menuItem("QueryHistoryMainMenuItem")->trigger();
  // Message 1297 is the prompt shown after a query is put into the terms.
  EXPECT_EQ(LastMessage(), workstation_->Message(1297));
  EXPECT_EQ(TermTexts(), std::vector<std::string>{"#1"});

  Panel()->RunQuery();
  // Rows are taken from the top, so the row before the first free one holds the query just run.
  const int row = main_->queryHistory().FindFreeRow() - 1;
  EXPECT_EQ(main_->queryHistory().Row(row).hits, forest_) << "the reference finds what the query found";
}

TEST_F(QueryHistoryWindowTest, ReferencesThatCannotBeMadeAreRefused) {
  QTimer::singleShot(0, Form(), [this] {
    // Row 2 is the full-text query, refused with message 149.
    Select(2);
    EXPECT_EQ(LastMessage(), workstation_->Message(149)) << "a full-text query";
    Select(1);
    // The second selection of row 1 is refused with message 1296, since "#1" is already in the
    // terms; the terms keep only one "#1".
    Select(1);
    EXPECT_EQ(LastMessage(), workstation_->Message(1296)) << "#1 stands in the terms already";
    Form()->close();
  });
  main_->menuItem("QueryHistoryMainMenuItem")->trigger();
  EXPECT_EQ(TermTexts(), std::vector<std::string>{"#1"});
}

TEST_F(QueryHistoryWindowTest, DeleteForgetsEveryQuery) {
  QTimer::singleShot(0, Form(), [this] {
    // Deleting clears the history, the query selector, and the brief list's query, which drops
    // back to 0.
    Form()->DeleteClick();
    EXPECT_EQ(Form()->grid()->model()->rowCount(), 0);
    Form()->close();
  });
  main_->menuItem("QueryHistoryMainMenuItem")->trigger();
  EXPECT_FALSE(main_->queryHistory().Used(1));
  EXPECT_EQ(main_->querySelector()->count(), 0);
  EXPECT_EQ(main_->briefPanel()->list().query(), 0);
}

}  // namespace
}  // namespace talum
