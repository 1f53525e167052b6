// The query history's rows and the expansion of "#N" references.
#include "search/query_history.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

QueryHistory HistoryOf(std::vector<std::string> expressions) {
  QueryHistory history;
  for (size_t i = 0; i < expressions.size(); ++i) {
    if (expressions[i].empty()) continue;
    history.Take(static_cast<int>(i) + 1).expression = expressions[i];
  }
  return history;
}

TEST(QueryHistoryTest, RowsAreTakenFromTheTopAndAFreedRowFirst) {
  QueryHistory history;
  EXPECT_EQ(history.FindFreeRow(), 1);
  history.Take(1);
  history.Take(2);
  EXPECT_EQ(history.FindFreeRow(), 3);
  history.Take(1).description = "first";
  history.Free(1);
  EXPECT_FALSE(history.Used(1));
  EXPECT_EQ(history.Row(1).description, "") << "a freed row keeps nothing";
  EXPECT_EQ(history.FindFreeRow(), 1);
  for (int row = 1; row <= QueryHistory::kRows; ++row) history.Take(row);
  EXPECT_EQ(history.FindFreeRow(), 0);
  EXPECT_FALSE(history.Used(0));
  EXPECT_FALSE(history.Used(QueryHistory::kRows + 1));
  history.Clear();
  EXPECT_EQ(history.FindFreeRow(), 1);
}

TEST(QueryHistoryTest, ExpandsReferences) {
  const QueryHistory history = HistoryOf({"\"K=A$\"", "#1*\"K=B$\"", "", "#2+#1"});
  struct Case {
    std::string expression;
    std::string expanded;
  };
  const Case cases[] = {
      {"\"K=X\"", "\"K=X\""},
      {"#1", "(\"K=A$\")"},
      {"#1*\"T=X\"", "(\"K=A$\")*\"T=X\""},
      // Through two levels, and both references of one expression.
      {"#2", "((\"K=A$\")*\"K=B$\")"},
      {"#4", "(((\"K=A$\")*\"K=B$\")+(\"K=A$\"))"},
      // Not a number above 0 or not a used row: stays.
      {"#0*#3*#", "#0*#3*#"},
      {"#x #100 #99999999999", "#x #100 #99999999999"},
      {"#01", "(\"K=A$\")"},
      {"\"K=#1\"", "\"K=(\"K=A$\")\""},
  };
  for (const Case& c : cases) EXPECT_EQ(history.ExpandReferences(c.expression), c.expanded) << c.expression;
}

TEST(QueryHistoryTest, SelfReferencesStopGrowing) {
  // 1 refers to itself; 2 and 3 to each other.
  const QueryHistory history = HistoryOf({"#1+\"K=A\"", "\"K=B\"*#3", "#2^\"K=C\""});
  EXPECT_EQ(history.ExpandReferences("#1"), "(#1+\"K=A\")");
  EXPECT_EQ(history.ExpandReferences("#2"), "(\"K=B\"*(#2^\"K=C\"))");
  EXPECT_EQ(history.ExpandReferences("#3+#1"), "((\"K=B\"*#3)^\"K=C\")+(#1+\"K=A\")");
}

TEST(QueryHistoryTest, DoublingChainsAreBounded) {
  QueryHistory history;
  history.Take(1).expression = "\"K=WORD$\"";
  for (int row = 2; row <= QueryHistory::kRows; ++row)
    history.Take(row).expression = "#" + std::to_string(row - 1) + "*#" + std::to_string(row - 1);
  const std::string expanded = history.ExpandReferences("#99");
  EXPECT_LE(expanded.size(), 2u << 20);
  EXPECT_NE(expanded.find('#'), std::string::npos) << "what did not fit stays a reference";
}

}  // namespace
}  // namespace talum
