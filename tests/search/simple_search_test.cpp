// The simple search's line: the word the hint looks up, a hint term taken in
// place of the letters typed, and the full-text search with its words.
#include "search/simple_search.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

TEST(SimpleSearchTest, TheHintWordStartsAfterABlankOrADoubleQuote) {
  const struct {
    std::u16string line;
    int caret;
    int start;
  } cases[] = {
      {u"war and pe", 10, 9}, {u"war", 3, 1}, {u"\"пушк", 5, 2}, {u"a \"b c", 4, 4}, {u"", 0, 1}, {u"ab ", 3, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(HintWordStart(c.line, c.caret), c.start) << c.caret;
}

TEST(SimpleSearchTest, AHintTermReplacesTheLettersTypedOrFollowsThem) {
  const struct {
    std::u16string line;
    int caret;
    const char* term;
    std::u16string taken;
    int caret_after;
  } cases[] = {
      {u"war and pe", 10, "PEACE", u"war and peace ", 14},
      {u"war and px", 10, "PEACE", u"war and pxpeace ", 16},
      {u"\"ПуШк", 5, "ПУШКИН", u"\"пушкин ", 8},
      {u"стихи  лет", 6, "ПУШКИН", u"стихи пушкин  лет", 13},  // an empty word: the term goes in at the caret
  };
  for (const auto& c : cases) {
    const HintTaken taken = TakeHintTerm(c.line, c.caret, HintWordStart(c.line, c.caret), c.term);
    EXPECT_EQ(taken.line, c.taken) << c.term;
    EXPECT_EQ(taken.caret, c.caret_after) << c.term;
  }
}

TEST(SimpleSearchTest, TheLineIsSearchedAsTypedAndItsWordsAreFoundUpperCased) {
  const std::vector<std::string> stop_words = {"И", "В"};
  const SimpleQuery query = BuildSimpleQuery("Война и \"мир\" в", stop_words, false, nullptr, 4, "Простой поиск");
  EXPECT_EQ(query.expression, "!Война и \"мир\" в");
  EXPECT_EQ(query.description, "Война и \"мир\" в (Простой поиск)");
  EXPECT_EQ(query.words, (std::vector<std::string>{"ВОЙНА", "МИР"}));
  EXPECT_EQ(query.highlight_words, (std::vector<std::string>{"ВОЙНА", "МИР"})) << "four bytes and more";

  EXPECT_TRUE(BuildSimpleQuery("и в", stop_words, false, nullptr, 4, "x").words.empty()) << "stop words only";
  EXPECT_TRUE(BuildSimpleQuery("... - !?", stop_words, false, nullptr, 4, "x").words.empty()) << "signs only";
}

}  // namespace
}  // namespace talum
