// The search of a page's search form (command 2), and the query search mode's
// OK hands to the main window.
#include "web/navigator_search.h"

#include <gtest/gtest.h>

#include "web/navigator_query.h"

namespace talum {
namespace {

NavigatorRequest Request(const std::string& query) {
  NavigatorRequest request;
  ReadQueryString(query, request);
  return request;
}

struct SearchCase {
  std::string query;
  std::string expression;
  std::string description;
};

TEST(NavigatorSearchTest, BuildsTheExpressionOfTheConditions) {
  const std::vector<std::string> stop_words{"И"};
  const std::vector<std::string> selected{"T=ДВЕНАДЦАТЬ СТУЛЬЕВ", "T=ЗОЛОТОЙ ТЕЛЕНОК"};
  const std::vector<SearchCase> cases = {
      // Rule 3: words, stop words left out, endings cut, truncated, joined by "*".
      {"AS21STR=мастера+и+маргариты&AS21P01=3&AS21P02=1&AS21P03=K%3D&AS21LOG=1&AS21P05=Слова",
       "\"K=МАСТЕР$\"*\"K=МАРГАРИТ$\"", "Слова: МАСТЕР МАРГАРИТ"},
      // Two conditions; the request's own S21LOG=0 joins them by "+"; rule 2 takes the first word.
      {"AS21STR=Пушкин А.&AS21P01=2&AS21P03=A%3D&AS21P05=Автор&BS21STR=Онегин&BS21P03=T%3D&BS21P04=200&BS21P05=Заглавие"
       "&S21LOG=0",
       "(\"A=Пушкин\")+(\"T=Онегин\"/(200))", "Автор: Пушкин;  Заглавие: Онегин"},
      // Any other operator value, or none, joins by "*"; " . " and "^" between terms.
      {"AS21STR=a b&AS21P01=1&AS21LOG=2&BS21STR=c d&BS21P01=1&BS21LOG=3",
       "(\"A\" . \"B\")*(\"C\"^\"D\")", ": A B;  : C D"},
      // An empty condition is passed over; a later one is still read.
      {"AS21STR=&BS21STR=x", "\"x\"", ": x"},
      {"AS21STR=&BS21STR= ", "", ""},
      // Rule 4: the selected results, joined by "+".
      {"AS21STR=&AS21P01=4", "\"T=ДВЕНАДЦАТЬ СТУЛЬЕВ\"+\"T=ЗОЛОТОЙ ТЕЛЕНОК\"",
       ": T=ДВЕНАДЦАТЬ СТУЛЬЕВ T=ЗОЛОТОЙ ТЕЛЕНОК"},
      // A double quote typed into the form cannot end the term early.
      {"AS21STR=a\"%2B\"b&AS21P03=K%3D", "\"K=a+b\"", ": a\"+\"b"},
      // No condition: the key in double quotes; a ready expression is joined by " * ".
      {"KEY=A=ИЛЬФ", "\"A=ИЛЬФ\"", ""},
      {"AS21STR=x&S21ALL=%22T%3DY%22&QUERY=Прежний", "(\"T=Y\") * (\"x\")", ": x (Уточняемый запрос: Прежний)"},
  };
  const NavigatorNames names;
  for (const SearchCase& c : cases) {
    const NavigatorSearch search = BuildNavigatorSearch(Request(c.query), names, selected, {stop_words, 4});
    EXPECT_EQ(search.expression, c.expression) << c.query;
    EXPECT_EQ(search.description, c.description) << c.query;
  }
}

TEST(NavigatorSearchTest, HighlightsLongTermsAndTheMarkedWords) {
  const NavigatorNames names;
  const NavigatorSearch search = BuildNavigatorSearch(
      Request("AS21STR=дом у реки&AS21P01=1&S21ALLTRM=%D1%81%D0%B0%D0%B4|%7C|"), names, {}, {{}, 4});
  EXPECT_EQ(search.highlight_words, (std::vector<std::string>{"РЕКИ", "САД"}));
}

TEST(NavigatorQueryTest, OkTakesTheFirstTextAndDescribesTheSelection) {
  const std::vector<std::string> selected{"A=ИЛЬФ, И.", "T=СТУЛ"};
  const auto query = ComposeNavigatorQuery(selected, selected, "Каталог", 7);
  ASSERT_TRUE(query);
  EXPECT_EQ(query->expression, "A=ИЛЬФ, И.");
  EXPECT_EQ(query->description, "A=ИЛЬФ, И.; T=СТУЛ (Каталог)");
  EXPECT_EQ(query->highlight_words, (std::vector<std::string>{"A=ИЛЬФ, И."}));
  EXPECT_FALSE(query->full_text);

  const auto full_text = ComposeNavigatorQuery({"!мастер"}, selected, "Полные тексты", 4);
  ASSERT_TRUE(full_text);
  EXPECT_TRUE(full_text->full_text);
  EXPECT_EQ(full_text->description, "мастер (Полные тексты)");
  EXPECT_TRUE(full_text->highlight_words.empty());

  EXPECT_FALSE(ComposeNavigatorQuery({}, selected, "x", 4));
}

}  // namespace
}  // namespace talum
