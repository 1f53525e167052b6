// Cleaning the term grid before a search, and the words to highlight.
#include "search/query_terms.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

std::vector<QueryTerm> Rows(std::vector<std::string> terms) {
  std::vector<QueryTerm> rows;
  for (std::string& term : terms) rows.push_back({std::move(term), "K=", -1});
  return rows;
}

std::vector<std::string> Texts(const std::vector<QueryTerm>& rows) {
  std::vector<std::string> texts;
  for (const QueryTerm& row : rows) texts.push_back(row.text);
  return texts;
}

TEST(CleanTermsTest, ClearsDuplicatesInPlace) {
  struct Case {
    std::vector<std::string> terms;
    TermCleaning cleaning;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {{"ЛЕС", "лес", "ЛЕСА", "ЛЕС"}, TermCleaning::kExact, {"ЛЕС", "", "ЛЕСА", ""}},
      {{"ЛЕС", "лесник", "", "ЛЕСА"}, TermCleaning::kByPrefix, {"ЛЕС", "", "", ""}},
      // The earlier row goes when a later one is its beginning; it is compared no further.
      {{"ЛЕСНИК", "ЛЕС", "ЛЕСНИК"}, TermCleaning::kByPrefix, {"", "ЛЕС", ""}},
      {{"ЛЕСНИК", "ЛЕСНОЙ"}, TermCleaning::kByPrefix, {"ЛЕСНИК", "ЛЕСНОЙ"}},
      // References are neither compared nor cut.
      {{"#1", "#1", "#12"}, TermCleaning::kByPrefix, {"#1", "#1", "#12"}},
      {{"#1", "#1"}, TermCleaning::kExact, {"#1", "#1"}},
      // Endings first, then the stems compared.
      {{"КНИГАМИ", "КНИГИ", "ЛЕСА", "#3"}, TermCleaning::kRemoveEndingsThenByPrefix, {"КНИГ", "", "ЛЕС", "#3"}},
  };
  for (const Case& c : cases) {
    std::vector<QueryTerm> rows = Rows(c.terms);
    CleanTerms(rows, c.cleaning);
    EXPECT_EQ(Texts(rows), c.after) << ::testing::PrintToString(c.terms);
  }
}

TEST(CleanTermsTest, TermsOfOtherKindsAreNotDuplicates) {
  std::vector<QueryTerm> rows = {{"ИВАНОВ", "A=", -1}, {"ИВАНОВ", "K=", -1}, {"ИВАНОВА", "a=", -1}};
  CleanTerms(rows, TermCleaning::kByPrefix);
  EXPECT_EQ(Texts(rows), (std::vector<std::string>{"ИВАНОВ", "ИВАНОВ", ""}));
}

TEST(HighlightWordsTest, LongEnoughTermsUpperCased) {
  const std::vector<QueryTerm> rows = Rows({"лес", "роща", "", "#1234", "Война и мир"});
  EXPECT_EQ(HighlightWords(rows, 4), (std::vector<std::string>{"РОЩА", "ВОЙНА И МИР"}));
  EXPECT_EQ(HighlightWords(rows, 0), (std::vector<std::string>{"ЛЕС", "РОЩА", "ВОЙНА И МИР"}));
}

}  // namespace
}  // namespace talum
