// Boxes of the page words a term names, as command V answers them.

#include "server/page_words.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

// -(x | y << 16) for a corner.
std::string Corner(int x, int y) { return std::to_string(-(x | (y << 16))); }

TEST(PageWordBoxesTest, BoxesOfTheWordsATermNames) {
  const AnswerList page{{"0", 0},
                        {"0", 7},
                        {"1", 0},
                        {"^aЗимнее утро", 200},
                        {"^AМороз^B10,20,90,44", 955},
                        {"^Aи^B100,20,112,44", 955},
                        {"^Aсолнце^B120,20,200,44", 955},
                        {"^AМорозный^B10,60,130,84", 955},
                        {"^Aполдень^Bbroken", 955},
                        {"^Aпоздно^B10,32768,40,32770", 955},
                        {"^AМОРОЗ^B0,0,65535,32767", 955}};
  const std::string mo1 = "1#" + Corner(10, 20) + "#" + Corner(90, 44);
  const std::string mo4 = "4#" + Corner(10, 60) + "#" + Corner(130, 84);
  const std::string mo7 = "7#0#" + Corner(65535, 32767);
  struct Case {
    const char* term;
    std::string boxes;
  };
  const Case cases[] = {
      // The prefix is passed over, letter case does not count, every occurrence
      // gives its box.
      {"KT=МОРОЗ", mo1 + "\x1F\x1E" + mo7},
      {"мороз", mo1 + "\x1F\x1E" + mo7},
      // "$" truncation: every word the term begins.
      {"KT=МОРОЗ$", mo1 + "\x1F\x1E" + mo4 + "\x1F\x1E" + mo7},
      {"K=СОЛНЦЕ", "3#" + Corner(120, 20) + "#" + Corner(200, 44)},
      {"KT=ЛУНА", ""},
      {"KT=$", ""},
      // A box that does not read, or lies beyond what a corner holds, is left out.
      {"KT=ПОЛДЕНЬ", ""},
      {"KT=ПОЗДНО", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PageWordBoxes(page, c.term), c.boxes) << c.term;
}

}  // namespace
}  // namespace talum
