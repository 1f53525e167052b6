/*
 * Checks SplitWords, which cuts text into words and numbers each by its place from 1. Stop words
 * keep their place in the numbering but are left out of the result. The third argument cuts word
 * endings, and an optional LetterSet chooses which bytes count as letters.
 */
#include "records/word_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talum {
namespace {

// An empty stop list, for the tests that leave no word out.
const std::vector<std::string> kNoStops;

TEST(WordSplitTest, DefaultLettersAreLatinAndEveryByteFrom128) {
  // By default digits are not letters, so "123" splits "abc123def" into two words, numbered 3 and
  // 4.
  EXPECT_EQ(SplitWords("Hello, мир! abc123def", kNoStops, false),
            (AnswerList{{"Hello", 1}, {"мир", 2}, {"abc", 3}, {"def", 4}}));
  EXPECT_EQ(SplitWords("last", kNoStops, false), (AnswerList{{"last", 1}}));
  EXPECT_TRUE(SplitWords("", kNoStops, false).empty());
  EXPECT_TRUE(SplitWords(" 12, -; ", kNoStops, false).empty());
}

TEST(WordSplitTest, StopWordsAreCountedButLeftOut) {
  const std::vector<std::string> stops = {"и", "ПО"};
  // Stop words match whatever their case: "И" matches "и" and "по" matches "ПО". They still take
  // places 2 and 4, so the kept words are numbered 1, 3 and 5.
  EXPECT_EQ(SplitWords("книги И журналы по истории", stops, false),
            (AnswerList{{"книги", 1}, {"журналы", 3}, {"истории", 5}}));
}

TEST(WordSplitTest, DeflectionCutsEndingsAndKeepsLetterCase) {
  EXPECT_EQ(SplitWords("Книгами о Пушкине, Windows-версии; ёлками", kNoStops, true),
            (AnswerList{{"Книг", 1}, {"о", 2}, {"Пушкин", 3}, {"Windows", 4}, {"верси", 5}, {"ёлками", 6}}));
  EXPECT_EQ(SplitWords("Книгами", kNoStops, false), (AnswerList{{"Книгами", 1}}));
}

TEST(WordSplitTest, StopWordMatchesAsWrittenOrAfterTheCut) {
  // "после" would become "посл"; it is still a stop word.
  const std::vector<std::string> stops = {"после", "КНИГ"};
  // "книгами" is cut to "книг", which matches the stop word "КНИГ" despite the case. Only "дома",
  // cut to "дом", is left, and it keeps place 3.
  EXPECT_EQ(SplitWords("после книгами дома", stops, true), (AnswerList{{"дом", 3}}));
}

// The set is an alphabet table of single-byte codes: a UTF-8 letter counts by
// its Windows-1251 code; one the code page lacks counts as a letter.
TEST(WordSplitTest, LetterSetChoosesTheLetters) {
  LetterSet cyrillic_and_digits;
  for (int b = 0xC0; b <= 0xFF; ++b) cyrillic_and_digits.set(b);  // А to я
  for (int b = '0'; b <= '9'; ++b) cyrillic_and_digits.set(b);
  EXPECT_EQ(SplitWords("дом 12, кв.5 flat", kNoStops, false, &cyrillic_and_digits),
            (AnswerList{{"дом", 1}, {"12", 2}, {"кв", 3}, {"5", 4}}));

  LetterSet latin_and_hyphen;
  for (int b = 'a'; b <= 'z'; ++b) latin_and_hyphen.set(b);
  latin_and_hyphen.set('-');
  EXPECT_EQ(SplitWords("abc-def мир ghi", kNoStops, false, &latin_and_hyphen),
            (AnswerList{{"abc-def", 1}, {"ghi", 2}}));
  EXPECT_EQ(SplitWords("λόγος, ёж", kNoStops, false, &cyrillic_and_digits),
            (AnswerList{{"λόγος", 1}, {"ж", 2}}))
      << "ё is 0xB8 in the code page, outside the set; Greek is not in the code page at all";
}

}  // namespace
}  // namespace talum
