#include "server/field_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/record.h"

namespace talum {
namespace {

TEST(FieldWordsTest, CountsWordsBetweenSubfieldMarks) {
  const struct {
    const char* text;
    int words;
  } cases[] = {
      {"", 0},
      {"War and peace", 3},
      {"^aWar^eand peace", 3},      // a mark ends a word, its code is no word
      {"^a^b", 0},
      {"Толстой, Л. Н.", 3},         // bytes above 127 are letters
      {"1869 -- 2-е изд.", 4},
      {"...^", 0},                   // a mark at the end
  };
  for (const auto& c : cases) EXPECT_EQ(CountWords(c.text), c.words) << c.text;
}

// The packed counts give, for any set of tags, the words of those fields, repeats
// summed, whatever order the fields come in.
TEST(FieldWordsTest, PackedCountsSumTheWantedTags) {
  AnswerList rec;
  RecNew(rec);
  RecInsertField(rec, 700, 0, "^AТолстой^BЛ. Н.");
  RecInsertField(rec, 200, 0, "^AВойна и мир^EРоман");
  RecInsertField(rec, 330, 0, "^Aone two three");
  RecInsertField(rec, 330, 0, "^Afour");
  RecInsertField(rec, 5, 0, "");
  const std::string packed = PackFieldWords(rec);
  const struct {
    std::vector<int32_t> tags;
    int words;
  } cases[] = {
      {{200}, 4}, {{330}, 4}, {{700, 200}, 7}, {{200, 700, 330, 606}, 11}, {{606}, 0}, {{}, 0}, {{5}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WordsOfTags(packed, c.tags), c.words) << ::testing::PrintToString(c.tags);
  EXPECT_EQ(WordsOfTags("", {200}), 0);
  // Bytes that end inside a number count what came before.
  EXPECT_EQ(WordsOfTags(packed + "\x81", {330}), 4);
}

}  // namespace
}  // namespace talum
