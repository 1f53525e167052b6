// What the query history window lets into the query terms as "#N".
#include "search/query_reference.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

// Take hands back the row for each number in turn, so the rows are numbered 1 to 5 in table order
// and row 6 stays free. This makes "#2" in row 4 lead to the sequential query and "#1" in row 5
// lead to the plain one.
QueryHistory History() {
  QueryHistory history;
  const struct {
    const char* description;
    const char* expression;
    int hits;
  } rows[] = {
      {"\"ЛЕС$\"", "\"K=ЛЕС$\"", 18},
      {"Последовательный поиск: Поле 700", "?!(if P(V700) then '1' else '0' fi)\r\n1\r\n9\r\n\r\n", 40},
      {"война мир (Простой поиск)", "!война мир", 0},
      {"#2 И (\"ЛЕС$\")", "#2*(\"K=ЛЕС$\")", 3},
      {"#1 И (\"ЗИМА$\")", "#1*(\"K=ЗИМА$\")", 2},
  };
  int number = 1;
  for (const auto& row : rows) {
    QueryRow& taken = history.Take(number++);
    taken.description = row.description;
    taken.expression = row.expression;
    taken.hits = row.hits;
  }
  return history;
}

// Referability depends on each row's own expression and hits, and also on the rows it refers to. A
// sequential row with 40 hits is refused, but a full-text row with 0 hits is allowed.
TEST(QueryReferenceTest, SequentialAndFullTextQueriesCannotBeReferredToUnlessTheyFoundNothing) {
  const QueryHistory history = History();
  EXPECT_TRUE(QueryReferable(history, 1));
  EXPECT_FALSE(QueryReferable(history, 2)) << "sequential";
  EXPECT_TRUE(QueryReferable(history, 3)) << "full text, but nothing found";
  // Row 4 is a plain expression, yet it is refused because its "#2" leads to the sequential row.
  EXPECT_FALSE(QueryReferable(history, 4)) << "refers to a sequential query";
  EXPECT_TRUE(QueryReferable(history, 5));
  EXPECT_FALSE(QueryReferable(history, 6)) << "a free row";
}

TEST(QueryReferenceTest, ChecksInTurnBeforeTheReferenceIsTaken) {
  const QueryHistory history = History();
  // For a reference to go in, the term grid needs an empty text row. free_rows has one, full has
  // none, and referring has one but already holds "#5".
  const std::vector<QueryTerm> free_rows = {{"ЛЕС", "K=", -1}, {"", "K=", -1}};
  const std::vector<QueryTerm> full = {{"ЛЕС", "K=", -1}, {"#5", "K=", -1}};
  const std::vector<QueryTerm> referring = {{"#5", "K=", -1}, {"", "K=", -1}};
  EXPECT_EQ(CheckQueryReference(history, 5, free_rows), ReferenceCheck::kAccepted);
  // Query 2 would also fail for lack of a free row, so the kNotReferable result shows that
  // referability is checked before space.
  EXPECT_EQ(CheckQueryReference(history, 2, full), ReferenceCheck::kNotReferable) << "checked first";
  EXPECT_EQ(CheckQueryReference(history, 5, full), ReferenceCheck::kNoFreeRow);
  EXPECT_EQ(CheckQueryReference(history, 5, referring), ReferenceCheck::kAlreadyReferenced);
  // The duplicate check is per number: "#5" already present does not stop "#1".
  EXPECT_EQ(CheckQueryReference(history, 1, referring), ReferenceCheck::kAccepted);
}

}  // namespace
}  // namespace talum
