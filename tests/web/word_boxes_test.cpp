// The answer of command V: the boxes of found words on a record's page.
#include "web/word_boxes.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

// A corner as the server packs it: -(y << 16 | x).
std::string Corner(int x, int y) { return std::to_string(-((static_cast<int64_t>(y) << 16) | x)); }

// Each corner is -(y << 16 | x), so Corner(10, 20) gives -(20 * 65536 + 10) = -1310730 and reads
// back as x 10, y 20; boxes come out as x, y, x, y in answer order.
TEST(WordBoxesTest, ReadsTheCornersOfEveryBox) {
  const AnswerList answer = {
      {"0", 0},
      {"1#" + Corner(10, 20) + "#" + Corner(60, 32) + "\x1F\x1E" + "1#" + Corner(5, 100) + "#" + Corner(40, 112), 0},
      {"2#" + Corner(0, 0) + "#" + Corner(65535, 32767), 0},
  };
  const auto boxes = ReadWordBoxes(answer, 2);
  ASSERT_TRUE(boxes);
  EXPECT_EQ(*boxes, (std::vector<WordBox>{{10, 20, 60, 32}, {5, 100, 40, 112}, {0, 0, 65535, 32767}}));
}

TEST(WordBoxesTest, LinesWithACornerAboveZeroAreNoBoxes) {
  // A positive corner such as 5 or 7, or an empty line, yields no box, yet the read itself
  // succeeds.
  const AnswerList answer = {{"0", 0}, {"1#5#" + Corner(1, 1), 0}, {"1#" + Corner(1, 1) + "#7", 0}, {"", 0}};
  const auto boxes = ReadWordBoxes(answer, 1);
  ASSERT_TRUE(boxes);
  EXPECT_TRUE(boxes->empty());
}

TEST(WordBoxesTest, ASignBitValueStaysInsideSixteenBits) {
  const AnswerList answer = {{"0", 0}, {"1#-2147483648#-2147483648", 0}};
  const auto boxes = ReadWordBoxes(answer, 1);
  ASSERT_TRUE(boxes);
  ASSERT_EQ(boxes->size(), 1u);
  // The value is -(32768 << 16), so y reads as 32768 and x as 0.
  EXPECT_EQ(boxes->front(), (WordBox{0, 32768, 0, 32768}));
}

TEST(WordBoxesTest, AnAnswerWithoutALinePerWordShowsThePlainPicture) {
  // Fewer lines than the word count, or an empty answer, gives no result.
  EXPECT_FALSE(ReadWordBoxes({{"0", 0}}, 1));
  EXPECT_FALSE(ReadWordBoxes({{"0", 0}, {"1#-1#-1", 0}}, 2));
  EXPECT_FALSE(ReadWordBoxes({}, 0));
}

}  // namespace
}  // namespace talum
