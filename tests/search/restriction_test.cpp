// The restriction's condition and the sequential search it makes of a search:
// blank bounds stand for the open ends, a narrowed sequential search keeps its
// condition, range and base.
#include "search/restriction.h"

#include <gtest/gtest.h>

#include "search/sequential_query.h"

namespace talum {
namespace {

// This is the condition for a lower year of 1990 with a blank upper year: the open end becomes
// 9999 in each of the four alternatives joined by "or".
constexpr std::string_view kYears =
    "((p(v934) and val(v934)>=1990 and val(v934)<=9999) or (p(v463) and val(v463^j)>=1990 and "
    "val(v463^j)<=9999) or (p(v210) and val(v210^d)>=1990 and val(v210^d)<=9999) or (a(v210) and p(v461) and "
    "val(v461^h)>=1990 and val(v461^h)<=9999))";

// The bounds are in the order lower year, upper year, lower date, upper date, which are fields 0
// to 3 in Acceptable.
RestrictionBounds Bounds(std::string year_from, std::string year_to, std::string date_from, std::string date_to) {
  return RestrictionBounds{{std::move(year_from), std::move(year_to), std::move(date_from), std::move(date_to)}};
}

TEST(RestrictionTest, ConditionsOfTheBounds) {
  // Four spaces count as blank, so the upper year becomes 9999.
  EXPECT_EQ(RestrictionCondition(Bounds("1990", "    ", "", "")), kYears);
  // Blank dates alone give no condition at all.
  EXPECT_EQ(RestrictionCondition(Bounds("", "", "        ", "")), "");
  // A blank lower date becomes 0.
  EXPECT_EQ(RestrictionCondition(Bounds("", "", "", "20240131")),
            "val(&zududa(\"Av907^A#1\"d907))>=0 and val(&zududa(\"Av907^A#1\"d907))<=20240131");
  const std::string all = RestrictionCondition(Bounds("1990", "2000", "20200101", "20201231"));
  // The year part comes first: "((p(v934) and " is 14 characters. The date part follows it after "
  // and ".
  EXPECT_EQ(all.find("val(v934)>=1990 and val(v934)<=2000"), 14u) << all;
  EXPECT_NE(all.find(")) and val(&zududa(\"Av907^A#1\"d907))>=20200101 and "
                     "val(&zududa(\"Av907^A#1\"d907))<=20201231"),
            std::string::npos)
      << all;
}

TEST(RestrictionTest, WhatTheFieldsAccept) {
  struct Case {
    int field;
    std::string text;
    bool acceptable;
  };
  // A field accepts empty or all-space text, or exactly its full width in digits: 4 for years, 8
  // for dates. Inner spaces, short text and letters are refused.
  const Case cases[] = {{0, "", true},         {0, "    ", true},      {0, "1990", true},  {0, "199 ", false},
                        {0, "19 0", false},    {0, "199", false},     {2, "20201231", true}, {2, "2020123", false},
                        {3, "2020 231", false}, {1, "19x0", false}};
  for (const Case& c : cases)
    EXPECT_EQ(RestrictionBounds::Acceptable(c.field, c.text), c.acceptable) << c.field << " '" << c.text << "'";
  // AllBlank holds only while every bound is empty or spaces; one digit in any field breaks it.
  EXPECT_TRUE(Bounds("    ", "", "        ", "").AllBlank());
  EXPECT_FALSE(Bounds("    ", "", "        ", "1").AllBlank());
}

TEST(RestrictionTest, SearchesMadeSequential) {
  // A plain search is wrapped in "if condition then '1' else '0' fi" over records "1" to "0", and
  // the original expression is kept as the base.
  const auto plain = ReadSequentialQuery(RestrictExpression(Bounds("1990", "", "", ""), "#2*\"K=ИСТОРИЯ$\""));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->format, "if " + std::string(kYears) + " then '1' else '0' fi");
  EXPECT_EQ(plain->lowest, "1");
  EXPECT_EQ(plain->highest, "0") << "to the last record";
  EXPECT_EQ(plain->base, "#2*\"K=ИСТОРИЯ$\"");

  // A narrowed sequential search: its condition joined, its range and base kept.
  const std::string narrowed =
      WriteSequentialQuery({"*!(if P(V700) then '1' else '0' fi)", "10", "500", "(\"K=A$\")*(\"K=B$\")"});
  const auto restricted = ReadSequentialQuery(RestrictExpression(Bounds("1990", "", "", ""), narrowed));
  ASSERT_TRUE(restricted);
  // The "*!" prefix survives, and the restriction's condition comes first, each condition in its
  // own parentheses.
  EXPECT_EQ(restricted->format, "*!if (" + std::string(kYears) + ") and (P(V700)) then '1' else '0' fi");
  EXPECT_EQ(restricted->lowest, "10");
  EXPECT_EQ(restricted->highest, "500");
  EXPECT_EQ(restricted->base, "(\"K=A$\")*(\"K=B$\")");
}

}  // namespace
}  // namespace talum
