#include "records/range_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talum {
namespace {

TEST(RangeListTest, ExpandsRangesOfEqualPrefixes) {
  struct Case {
    std::string text, expanded;
  };
  const std::vector<Case> cases = {
      {"A1-A3, B7", "A1,A2,A3,B7"},
      {"5-3", "5-3"},                  // left above right
      {"A1-B3", "A1-B3"},              // prefixes differ
      {"A-A", "A"},                    // no numbers: the left side
      {"A-B", "A-B"},
      {"A001-A003", "A1,A2,A3"},       // written without leading zeros
      {"A007-A007", "A007"},           // equal numbers: the left side as written
      {"A0-A2", "A0,A1,A2"},
      {"9-11", "9,10,11"},
      {"И1-И3", "И1,И2,И3"},           // any prefix bytes
      {" A 1 - A 3 ", "A1,A2,A3"},     // blanks go first
      {"", ""},
      {" , ,,", ""},                   // empty pieces are dropped
      {",B1,,B2,", "B1,B2"},
      {"-3", "-3"},                    // a dash first or last is no range
      {"3-", "3-"},
      {"1-2-3", "1-2-3"},              // two dashes
      {"A-A1", "A-A1"},                // one side without a number
      {"A1-A", "A1-A"},
      {"A1X-A3X", "A1X-A3X"},          // more than digits after the prefix
      {"A1-A3X", "A1-A3X"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandRangeList(c.text), c.expanded) << c.text;
}

TEST(RangeListTest, LongRangesStayAsWritten) {
  const std::string full = ExpandRangeList("A1-A100000");
  EXPECT_TRUE(full.starts_with("A1,A2,"));
  EXPECT_TRUE(full.ends_with(",A99999,A100000"));
  EXPECT_EQ(ExpandRangeList("A1-A100001"), "A1-A100001");
  EXPECT_EQ(ExpandRangeList("A1-A999999999,B2"), "A1-A999999999,B2");
  EXPECT_EQ(ExpandRangeList("1-99999999999999999999999"), "1-99999999999999999999999");
  // Very long numbers are compared as text: the first is above the second.
  EXPECT_EQ(ExpandRangeList("200000000000000000000-100000000000000000000"),
            "200000000000000000000-100000000000000000000");
}

TEST(RangeListTest, TheWholeExpansionIsBounded) {
  // Each range is allowed on its own; together they would pass the byte limit, so
  // the ranges past it stay as written.
  std::string text;
  for (int i = 0; i < 60; ++i) text += "1-100000,";
  text += "Z";
  const std::string expanded = ExpandRangeList(text);
  EXPECT_LE(expanded.size(), kMaxExpandedListBytes + text.size());
  EXPECT_TRUE(expanded.starts_with("1,2,3,"));
  EXPECT_TRUE(expanded.ends_with(",1-100000,1-100000,Z"));
}

}  // namespace
}  // namespace talum
