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

// A query that refers to itself, a chain too long to hold, and a reference to
// a sequential or full-text query cannot be expanded: the search fails rather
// than sending the server a "#N" it cannot read or a text without end.
TEST(QueryHistoryTest, ReferencesThatCannotBeExpandedFail) {
  // 1 refers to itself; 2 and 3 to each other; 4 is sequential, 5 full text.
  const QueryHistory history =
      HistoryOf({"#1+\"K=A\"", "\"K=B\"*#3", "#2^\"K=C\"", "?!if p(v700) then '1' else '0' fi\r\n1\r\n9\r\n\r\n",
                 "!война", "\"K=D\"*#4"});
  for (const char* expression : {"#1", "#2", "#3+\"K=E\"", "#4", "#5", "#6"})
    EXPECT_EQ(history.ExpandReferences(expression), std::nullopt) << expression;
  EXPECT_EQ(history.ExpandReferences("\"K=E\"+#7"), "\"K=E\"+#7") << "no such row: the text stays";

  QueryHistory doubling;
  doubling.Take(1).expression = "\"K=WORD$\"";
  for (int row = 2; row <= QueryHistory::kRows; ++row)
    doubling.Take(row).expression = "#" + std::to_string(row - 1) + "*#" + std::to_string(row - 1);
  EXPECT_EQ(doubling.ExpandReferences("#99"), std::nullopt);
  const std::optional<std::string> small = doubling.ExpandReferences("#3");
  ASSERT_TRUE(small.has_value());
  EXPECT_EQ(*small, "(((\"K=WORD$\")*(\"K=WORD$\"))*((\"K=WORD$\")*(\"K=WORD$\")))");
}

}  // namespace
}  // namespace talum
