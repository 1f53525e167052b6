#include "records/deflexion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "records/code_page.h"

namespace talum {
namespace {

int Deflex(const std::string& utf8_word) { return DeflexCount(Utf8ToAnsi(utf8_word)); }

struct DeflexCase {
  const char* word;
  int cut;
  const char* why;
};

// One or more words per branch of the rules; a few are made up to hit a length bound.
const DeflexCase kDeflexCases[] = {
    // Words that are never cut.
    {"КОТ", 0, "three letters"},
    {"ДОМ", 0, "three letters, though an exception"},
    {"КНИГА2", 0, "a digit"},
    {"КНИГAМИ", 0, "a Latin A"},
    {"ЁЛКАМИ", 0, "Ё is not among the letters"},
    {"ЕЛКАМИ", 3, "the same word with Е"},
    {"книгами", 3, "small letters are upper-cased first"},
    {"ЧТО-НИБУДЬ", 1, "a hyphen is allowed"},
    {"СТОЛ", 0, "no ending at all"},
    // The reflexive suffix.
    {"МЧИТСЯ", 2, "СЯ counts with no further ending"},
    {"УЧИТЬСЯ", 3, "СЯ, then Ь"},
    {"ГУСЯ", 2, "two letters left: no further test"},
    {"ДОМСЯ", 2, "ДОМ is an exception: ОМ stays"},
    {"БОМСЯ", 4, "the same ending without the exception"},
    {"ВЕЕСЯ", 3, "three letters left: the stem test tries n = 3 (ВЕЕ)"},
    {"ЖЕЕСЯ", 4, "three letters left, no stem ending"},
    // Four letters.
    {"ТРЕТЬЕГО", 4, "ЬЕГО"},
    {"СТАТЬЯМИ", 4, "ЬЯМИ"},
    {"ЛИСЬИМИ", 4, "ЬИМИ"},
    {"ТРЕТЬЕМУ", 4, "ЬЕМУ, not an exception"},
    {"ДЬЯМИ", 4, "five letters are enough for a four-letter ending"},
    {"ЬЯМИ", 3, "four letters are not: ЯМИ is tried"},
    // Three letters, plain: exceptions are not asked.
    {"НОВЫМИ", 3, "ЫМИ"},
    {"СЕМЬЕЙ", 3, "ЬЕЙ"},
    {"СТАТЬЯХ", 3, "ЬЯХ"},
    // Three letters, conditional.
    {"БОЛЬШОГО", 3, "ОГО"},
    {"НОВОМУ", 3, "ОМУ"},
    {"ДОМУ", 1, "ОМУ of an exception"},
    {"АВТОДРОМУ", 1, "ОМУ of an exception"},
    {"ЯРЕМУ", 1, "ЕМУ of an exception"},
    {"ВРЕМЯ", 1, "ЕМЯ of an exception"},
    {"СТРАТАГЕМУ", 1, "ЕМУ after the stem ending ГЕМУ"},
    {"СИНЕМУ", 3, "ЕМУ without a stem ending"},
    // Three letters, soft.
    {"ПЕРЬЕВ", 3, "ЬЕВ"},
    {"ЛИСЬИХ", 3, "ЬИХ"},
    {"СОЛОВЬЕВ", 0, "ЬЕВ of an exception stays"},
    // Two letters, plain: exceptions are not asked.
    {"ПЛАТЬЕ", 2, "ЬЕ"},
    {"СИНЮЮ", 2, "ЮЮ"},
    {"КОПЬЕ", 2, "ЬЕ of an exception is cut all the same"},
    // Two letters, adjectival.
    {"НОВЫЕ", 2, "ЫЕ"},
    {"КРАСНАЯ", 2, "АЯ"},
    {"СИНИЙ", 2, "ИЙ without a stem ending"},
    {"ПОСТРОЕНИЙ", 1, "ИЙ after the stem ending ОЕНИЙ"},
    {"ПОСТРОЕНИЕ", 1, "ИЕ after the stem ending ОЕНИЕ"},
    {"АВАРИЙ", 1, "an exception loses one letter"},
    {"АБУЛИЙ", 1, "an exception loses one letter"},
    {"ЯЧЕЕ", 1, "an exception loses one letter"},
    {"ЯЧЕЙ", 1, "an exception loses one letter"},
    {"ЯЧЕЮ", 1, "an exception loses one letter"},
    {"КРАЯ", 1, "an exception loses one letter"},
    // Two letters, other.
    {"КНИГАХ", 2, "АХ"},
    {"ДОМАМ", 2, "АМ"},
    {"АГРОНОМ", 0, "ОМ of an exception stays"},
    {"АВТОДРОМ", 0, "ОМ of an exception stays"},
    {"ГНЕВ", 0, "ЕВ of an exception with the stem ending НЕВ stays"},
    {"ЗАЙЦЕВ", 2, "ЕВ of an exception without a stem ending goes"},
    // One letter.
    {"КНИГА", 1, "А"},
    {"СЕЛО", 1, "О of a four-letter word"},
    {"ДАВАЙ", 1, "Й"},
    {"КРАЙ", 0, "Й of an exception stays"},
};

TEST(DeflexionTest, CutsTheEndingByTheRules) {
  for (const DeflexCase& c : kDeflexCases) {
    EXPECT_EQ(Deflex(c.word), c.cut) << c.word << ": " << c.why;
  }
}

TEST(DeflexionTest, EmptyAndShortInput) {
  EXPECT_EQ(DeflexCount(""), 0);
  EXPECT_EQ(DeflexCount("-"), 0);
  EXPECT_EQ(Deflex("----"), 0);
  EXPECT_EQ(Deflex("СЯСЯ"), 2);
}

// The word lists ship as UTF-8 files, one word a line.
std::vector<std::string> ReadList(const char* name) {
  std::ifstream in(std::string(TALUM_SOURCE_DIR) + "/src/records/data/" + name);
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) words.push_back(line);
  return words;
}

// Sorted by Windows-1251 byte value, no repeats, of the letters А to Я only, of the
// allowed lengths. The look-ups rely on all of it.
void CheckList(const std::vector<std::string>& words, size_t min_letters, size_t max_letters) {
  std::string previous;
  for (const std::string& word : words) {
    const std::string ansi = Utf8ToAnsi(word);
    EXPECT_EQ(AnsiToUtf8(ansi), word) << "not Windows-1251 text: " << word;
    EXPECT_GE(ansi.size(), min_letters) << word;
    EXPECT_LE(ansi.size(), max_letters) << word;
    for (unsigned char b : ansi) EXPECT_TRUE(b >= 0xC0 && b <= 0xDF) << "not a letter А-Я: " << word;
    EXPECT_LT(previous, ansi) << "out of order or repeated: " << word;
    previous = ansi;
  }
}

TEST(DeflexionTest, ExceptionWordList) {
  const std::vector<std::string> words = ReadList("exception_words.txt");
  ASSERT_GE(words.size(), 1900u);
  CheckList(words, 3, 17);
  for (const std::string& word : words) EXPECT_TRUE(IsExceptionWord(Utf8ToAnsi(word))) << word;
  for (const char* sample : {"АБУЛИЙ", "АВАРИЙ", "АВТОДРОМ", "АВТОДРОМУ", "АГРОНОМ", "ДОМ", "ДОМУ", "ЯРЕМУ", "ЯЧЕЕ",
                             "ЯЧЕЙ", "ЯЧЕЮ"}) {
    EXPECT_TRUE(IsExceptionWord(Utf8ToAnsi(sample))) << sample;
  }
  EXPECT_FALSE(IsExceptionWord(Utf8ToAnsi("ДОМА")));
  EXPECT_FALSE(IsExceptionWord(Utf8ToAnsi("дом")));  // the table holds capitals only
}

TEST(DeflexionTest, StemEndingList) {
  const std::vector<std::string> words = ReadList("stem_endings.txt");
  ASSERT_EQ(words.size(), 519u);
  CheckList(words, 3, 10);
  EXPECT_EQ(words.front(), "АВАНИЙ");
  EXPECT_EQ(words.back(), "ЯТИЙ");
  EXPECT_TRUE(HasStemEnding(Utf8ToAnsi("ПОЧКОВАНИЙ")));       // ten letters, the whole word
  EXPECT_TRUE(HasStemEnding(Utf8ToAnsi("ПЕРЕТОЛКОВАНИЙ")));   // ten of fourteen
  EXPECT_TRUE(HasStemEnding(Utf8ToAnsi("ЦИЙ")));
  EXPECT_FALSE(HasStemEnding(Utf8ToAnsi("ИЙ")));
  EXPECT_FALSE(HasStemEnding(Utf8ToAnsi("АВАРИЙ")));
}

// The UTF-8 form: the letters DeflexCount finds are cut, whole characters; the
// letters kept come back byte for byte, even those the code page lacks.
TEST(DeflexionTest, RemoveEndingWorksOnUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"КНИГАМИ", "КНИГ"}, {"книгами", "книг"}, {"ДОМ", "ДОМ"}, {"ЁЛКАМИ", "ЁЛКАМИ"},
      {"Λόγος", "Λόγος"},  {"", ""},             {"ЛЕСА", "ЛЕС"},
  };
  for (const auto& [word, stem] : cases) EXPECT_EQ(RemoveEnding(word), stem) << word;
}

}  // namespace
}  // namespace talum
