// The narrowing selector's items, the hint after an empty result, link queries.
#include "search/query_area_texts.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

// Fills history row `number` with the given database, hit count and expression, and sets its
// description to "q" plus the number, so each selector item's text can be predicted as "q<n> -
// <hits> - <database>".
void Add(QueryHistory& history, int number, std::string database, int hits, std::string expression) {
  QueryRow& row = history.Take(number);
  row.database = std::move(database);
  row.hits = hits;
  row.description = "q" + std::to_string(number);
  row.expression = std::move(expression);
}

// Rows 2 (no hits in the current database), 4 (a "!" full-text expression) and 7 (hits -1) are
// left out. Row 3 is offered with 0 hits because its database differs, and row 6 is offered
// although its expression starts with "?".
TEST(NarrowItemsTest, OffersQueriesThatFoundSomethingOrBelongElsewhere) {
  QueryHistory history;
  Add(history, 1, "CAT", 5, "\"K=A$\"");
  Add(history, 2, "CAT", 0, "\"K=B$\"");
  Add(history, 3, "OTHER", 0, "\"K=C$\"");
  Add(history, 4, "CAT", 9, "!full text");
  Add(history, 6, "CAT", 2, "?cond\r\n1\r\n5\r\n\r\n");
  Add(history, 7, "CAT", -1, "\"K=D$\"");  // failed search
  // The third argument becomes the text of the first item, the one that narrows by nothing.
  const std::vector<QueryItem> items = NarrowItems(history, "CAT", "Нет");
  std::vector<std::string> texts;
  std::vector<int> rows;
  for (const QueryItem& item : items) {
    texts.push_back(item.text);
    rows.push_back(item.row);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Нет", "q1 - 5 - CAT", "q3 - 0 - OTHER", "q6 - 2 - CAT"}));
  // The first item carries row 0. Every other item carries its history row number, so row 6 stays
  // 6 and the gap at 5 has no item.
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 3, 6}));
}

TEST(QueryItemTextTest, DescriptionAndHits) {
  QueryRow row;
  row.description = "\"ЛЕС$\" (Ключевые слова)";
  row.hits = 12;
  // Without a database, the text is just the description and the hit count joined by " - ".
  EXPECT_EQ(QueryItemText(row), "\"ЛЕС$\" (Ключевые слова) - 12");
}

TEST(HintLinesTest, NamesWhatNarrowedTheSearch) {
  // The texts are, in order: the heading, the line for narrowing, the prefix for the operator
  // line, the line for an exact search and the line for restrictions.
  const HintTexts texts{"Учтено:", "уточнение", "связь", "без усечения", "ограничения"};
  struct Case {
    HintCauses causes;
    std::vector<std::string> lines;
  };
  // With no cause there is not even a heading. The last full case shows the lines always in the
  // order heading, narrowing, operator, exact, restrictions. The operator line is the prefix, a
  // space and `operator_name`.
  const Case cases[] = {
      {{}, {}},
      {{.op = 1, .operator_name = "И"}, {"Учтено:", "связь И"}},
      {{.narrowed = true, .op = 2, .operator_name = "И НЕ", .exact = true, .restricted = true},
       {"Учтено:", "уточнение", "связь И НЕ", "без усечения", "ограничения"}},
      {{.exact = true}, {"Учтено:", "без усечения"}},
  };
  for (const Case& c : cases) EXPECT_EQ(HintLines(c.causes, texts), c.lines);
}

TEST(LinkQueryTest, QuotedExpressionDescribedAsSimilarDocuments) {
  const LinkQuery query = MakeLinkQuery("K=лес", "Похожие документы", 4);
  EXPECT_EQ(query.expression, "\"K=лес\"");
  EXPECT_EQ(query.description, "\"K=лес\" (Похожие документы)");
  EXPECT_EQ(query.highlight_words, std::vector<std::string>{"K=ЛЕС"});
  // A key that is only its prefix gives no word to highlight.
  EXPECT_TRUE(MakeLinkQuery("K=", "x", 4).highlight_words.empty());
}

}  // namespace
}  // namespace talum
