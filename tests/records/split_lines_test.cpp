/*
 * Checks that SplitLines and AnyBreakCursor cut text into lines the same way a plain byte-by-byte
 * splitter does, on fixed cases and on random text, and that SplitLinesInto refills a list it is
 * handed. A CR directly followed by a LF is one break, and text after the last break forms a line
 * only when it is not empty.
 */
#include <gtest/gtest.h>

#include <random>

#include "records/line_cursor.h"
#include "records/record.h"

namespace talum {
namespace {

// "\n\r" gives two empty lines, because a LF followed by a CR is two separate breaks, not one.
TEST(SplitLinesTest, BreaksAndTheFinalBreak) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"\n\r", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const TaggedLine& line : SplitLines(c.text)) got.push_back(line.text);
    EXPECT_EQ(got, c.lines) << testing::PrintToString(c.text);
  }
}

// The break search takes different roads for short and long lines; both must agree
// with the plain definition.
TEST(SplitLinesTest, AgreesWithAPlainSplitterOnShortAndLongLines) {
  // The reference ends a line at each break byte and skips a LF that follows a CR; the last piece
  // is kept only when it is not empty.
  auto plain = [](const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r' && text[i] != '\n') {
        current += text[i];
        continue;
      }
      lines.push_back(current);
      current.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
  };
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    // The fixed seed makes every round repeatable; a rarity of 1 to 400 gives texts ranging from
    // almost all breaks to long runs without any, with lengths from 0 to 1499.
    const int rarity = 1 + static_cast<int>(random() % 400);  // one break in `rarity` bytes
    std::string text(random() % 1500, 'a');
    for (char& c : text) {
      if (static_cast<int>(random() % rarity) == 0) c = random() % 2 ? '\r' : '\n';
    }
    std::vector<std::string> got;
    for (const TaggedLine& line : SplitLines(text)) got.push_back(line.text);
    ASSERT_EQ(got, plain(text)) << "round " << round;
  }
}

// AnyBreakCursor: a stored record line breaks at CR, LF, 31 and 30 alike; a CR-like byte followed
// by a LF-like one is one break. Short and long lines again.
TEST(SplitLinesTest, AnyBreaksAgreesWithAPlainSplitter) {
  // In the stored form, byte 31 acts as CR and byte 30 acts as LF.
  auto is_cr = [](char c) { return c == '\r' || c == '\x1F'; };
  auto is_lf = [](char c) { return c == '\n' || c == '\x1E'; };
  auto plain = [&](const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
      if (!is_cr(text[i]) && !is_lf(text[i])) {
        current += text[i];
        continue;
      }
      lines.push_back(current);
      current.clear();
      if (is_cr(text[i]) && i + 1 < text.size() && is_lf(text[i + 1])) ++i;
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
  };
  const char breaks[] = {'\r', '\n', '\x1F', '\x1E'};
  std::mt19937 random(11);
  for (int round = 0; round < 400; ++round) {
    const int rarity = 1 + static_cast<int>(random() % 400);
    std::string text(random() % 1500, 'a');
    for (char& c : text) {
      if (static_cast<int>(random() % rarity) == 0) c = breaks[random() % 4];
    }
    std::vector<std::string> got;
    AnyBreakCursor cursor(text);
    // Next fills the view with each line in turn and returns false once the text is used up.
    for (std::string_view line; cursor.Next(line);) got.emplace_back(line);
    ASSERT_EQ(got, plain(text)) << "round " << round;
  }
}

TEST(SplitLinesTest, IntoReusesTheListAndReadsTheOneLineForm) {
  AnswerList lines{{"old", 5}, {"older", 6}, {"oldest", 7}};
  // The three old entries shrink to the two lines found, with tags reset to 0; kOneLineCr and
  // kOneLineLf select the 31 and 30 pair as breaks.
  SplitLinesInto("x\x1F\x1Ey\x1E", lines, kOneLineCr, kOneLineLf);
  EXPECT_EQ(lines, (AnswerList{{"x", 0}, {"y", 0}}));
  // Without the break arguments plain CR and LF apply, and the list grows to four lines.
  SplitLinesInto("p\nq\nr\ns", lines);
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], (TaggedLine{"s", 0}));
}

}  // namespace
}  // namespace talum
