#include "records/term_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talum {
namespace {

struct MaskCase {
  std::string mask, text;
  bool match;
};

TEST(TermMatchTest, PlusMask) {
  const std::vector<MaskCase> cases = {
      {"AB++", "AB", true},      {"AB++", "ABX", true},   {"AB++", "abxy", true},
      {"AB++", "ABXYZ", false},  // the mask is shorter than the text
      {"ab", "AB", true},        {"A+C", "ABC", true},    {"A+C", "ABD", false},
      {"A+C", "AB", false},      // a position beyond the text that is not "+"
      {"", "", true},            {"", "A", false},        {"++", "", true},
      {"Д+М", "ДОМ", true},      {"+", "Д", true},        // "+" stands for one character, not one byte
      {"++", "ДОМ", false},      {"д+м", "ДОМ", false},   // only Latin letters are folded
  };
  for (const MaskCase& c : cases) {
    EXPECT_EQ(MatchPlusMask(c.mask, c.text) == 0, c.match) << c.mask << " / " << c.text;
  }
}

TEST(TermMatchTest, WildcardPrefix) {
  const std::vector<MaskCase> cases = {
      {"A?C", "ABC", true},  {"A?C", "ABCD", true}, {"A?C", "AB", false}, {"A?C", "AXD", false},
      {"abc", "ABC", false},  // letter case counts
      {"A*", "A", true},     {"A*", "AZZ", true},   {"A*", "", false},    {"*", "", true},
      {"", "", true},        {"", "ANY", true},     {"AB*X", "ABQ", true}, {"A?C*", "AX", false},
  };
  for (const MaskCase& c : cases) {
    EXPECT_EQ(MatchWildcardPrefix(c.mask, c.text), c.match) << c.mask << " / " << c.text;
  }
}

TEST(TermMatchTest, CompareBytes) {
  struct Case {
    std::string a, b;
    size_t n;
    int order;
  };
  const std::vector<Case> cases = {
      {"abc", "abd", 2, 0},  {"abc", "abd", 3, -1}, {"abd", "abc", 3, 1}, {"abc", "xyz", 0, 0},
      {"\xE0", "a", 1, 1},   // bytes compare unsigned: 224 is above 'a'
      {"ab", "abc", 3, -1},  {"abc", "ab", 3, 1},   {"ab", "ab", 5, 0},   {"", "", 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareBytes(c.a, c.b, c.n), c.order) << c.a << " / " << c.b << " / " << c.n;
  }
}

TEST(TermMatchTest, TrimRight) {
  EXPECT_EQ(TrimRight("abc  "), "abc");
  EXPECT_EQ(TrimRight(" a b "), " a b");
  EXPECT_EQ(TrimRight("   "), "");
  EXPECT_EQ(TrimRight(""), "");
  EXPECT_EQ(TrimRight("a\t"), "a\t");  // only blanks go
}

}  // namespace
}  // namespace talum
