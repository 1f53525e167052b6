// The sequential search's condition and expression: typed conditions, field
// tests, values quoted so that they cannot break the condition, and an earlier
// sequential search joined without losing any of its condition.
#include "search/sequential_condition.h"

#include <gtest/gtest.h>

#include "search/sequential_query.h"

namespace talum {
namespace {

using Outcome = BuiltSequential::Outcome;
using Check = SequentialChoice::Test;

// The first of these words begins each description, the second names a present field, and the last
// brings in an earlier search's name.
const SequentialTexts kTexts{"Последовательный поиск", "есть", "нет", "содержит", "диапазон", "в результате"};

// Every field test made here covers MFNs 1 to 3434, which come out as the second and third lines
// of the expression.
SequentialChoice Field(int tag, Check test) {
  SequentialChoice choice;
  choice.tag = tag;
  choice.field_name = "Поле " + std::to_string(tag);
  choice.test = test;
  choice.lowest = "1";
  choice.highest = "3434";
  return choice;
}

// Only the condition line of a built expression, or a marker when it cannot be read back as a
// sequential query.
std::string Format(const BuiltSequential& built) {
  const auto query = ReadSequentialQuery(built.expression);
  return query ? query->format : "(not sequential)";
}

TEST(SequentialConditionTest, FormatsOfTypedConditionsAndFieldTests) {
  SequentialChoice typed;
  // "?|200" before a typed condition guards it with p(v200), so it runs only on records that have
  // field 200.
  typed.free_condition = "?|200 v200^a:'X'";
  SequentialChoice present = Field(700, Check::kPresence);
  SequentialChoice absent = Field(700, Check::kPresence);
  absent.absent = true;
  absent.subfield = 'a';
  SequentialChoice scan = Field(200, Check::kScan);
  scan.scan_text = "война";
  SequentialChoice range = Field(10, Check::kValue);
  // With two bounds the range runs from value1 inclusive to value2 exclusive: 1 and 5 give >=1 and
  // <5.
  range.bounds = 2;
  range.value1 = "1";
  range.value2 = "5";
  SequentialChoice texts = Field(210, Check::kValue);
  texts.numbers = false;
  texts.comparison = SequentialChoice::kGreaterOrEqual;
  // The value holds an apostrophe, so it is enclosed in backquotes. A text comparison drops val(),
  // and all_occurrences puts * in front of the condition.
  texts.value1 = "Д'Артаньян";
  texts.all_occurrences = true;

  const struct {
    const SequentialChoice& choice;
    const char* format;
  } cases[] = {
      {typed, "!(if p(v200) then if v200^a:'X' then '1' else '0' fi fi)"},
      {present, "!(if P(V700) then '1' else '0' fi)"},
      {absent, "!(if A(V700^a) then '1' else '0' fi)"},
      {scan, "!(if V200 : 'война' then '1' else '0' fi)"},
      {range, "!(if val(V10)>=1 and val(V10)<5 then '1' else '0' fi)"},
      {texts, "*!(if V210>=`Д'Артаньян` then '1' else '0' fi)"},
  };
  for (const auto& c : cases) {
    const BuiltSequential built = BuildSequentialSearch(c.choice, std::nullopt, kTexts);
    EXPECT_EQ(built.outcome, Outcome::kBuilt) << c.format;
    EXPECT_EQ(Format(built), c.format);
  }
  const BuiltSequential built = BuildSequentialSearch(present, std::nullopt, kTexts);
  // An expression is ? plus the condition, the lowest MFN, the highest MFN and the base, each line
  // ended by CRLF. With no base the fourth line is empty.
  EXPECT_EQ(built.expression, "?!(if P(V700) then '1' else '0' fi)\r\n1\r\n3434\r\n\r\n");
  EXPECT_EQ(built.description, "Последовательный поиск: Поле 700 - есть");
}

// A choice with nothing to test gives kNothing. "1) or (1" is no number, and a text holding both '
// and ` has no quote left to enclose it, so both give kBadValue; every case leaves the expression
// empty.
TEST(SequentialConditionTest, NothingOrARefusalForConditionsThatCannotBeWritten) {
  SequentialChoice empty_scan = Field(200, Check::kScan);
  SequentialChoice one_value = Field(10, Check::kValue);
  one_value.value1 = "1";
  SequentialChoice not_a_number = Field(10, Check::kValue);
  not_a_number.comparison = SequentialChoice::kEqual;
  not_a_number.value1 = "1) or (1";
  SequentialChoice both_quotes = Field(200, Check::kScan);
  both_quotes.scan_text = "a'b`c";
  const struct {
    const SequentialChoice& choice;
    Outcome outcome;
  } cases[] = {
      {SequentialChoice{}, Outcome::kNothing},
      {empty_scan, Outcome::kNothing},
      {one_value, Outcome::kNothing},
      {not_a_number, Outcome::kBadValue},
      {both_quotes, Outcome::kBadValue},
  };
  for (const auto& c : cases) {
    const BuiltSequential built = BuildSequentialSearch(c.choice, std::nullopt, kTexts);
    EXPECT_EQ(built.outcome, c.outcome);
    EXPECT_TRUE(built.expression.empty());
  }
}

TEST(SequentialConditionTest, AnEarlierSearchLimitsTheScan) {
  SequentialChoice present = Field(700, Check::kPresence);
  // A keyword base goes unchanged into the fourth line, and its name goes into the description.
  const BuiltSequential within = BuildSequentialSearch(present, SequentialBase{"\"K=ЛЕС$\"", "лес"}, kTexts);
  EXPECT_EQ(within.expression, "?!(if P(V700) then '1' else '0' fi)\r\n1\r\n3434\r\n\"K=ЛЕС$\"\r\n");
  EXPECT_EQ(within.description, "Последовательный поиск: Поле 700 - есть (в результате лес)");

  // An earlier sequential search: the conditions are joined, its base is reused.
  const SequentialBase simple{"?!(if v910^a='1' then '1' else '0' fi)\r\n1\r\n99\r\n\"K=ЛЕС$\"\r\n", "экз."};
  const BuiltSequential joined = BuildSequentialSearch(present, simple, kTexts);
  EXPECT_EQ(joined.expression,
            "?!if (P(V700)) and (v910^a='1') then '1' else '0' fi\r\n1\r\n3434\r\n\"K=ЛЕС$\"\r\n");

  // A nested condition is kept whole, not cut to its first test.
  const SequentialBase nested{"?*!(if p(v200) then if v200^a:'X' then '1' else '0' fi fi)\r\n1\r\n99\r\n\r\n", "x"};
  // A nested base becomes the then branch of the new test, with '0' for records that fail it. Its
  // * mark does not carry over.
  EXPECT_EQ(Format(BuildSequentialSearch(present, nested, kTexts)),
            "!if P(V700) then if p(v200) then if v200^a:'X' then '1' else '0' fi fi else '0' fi");
}

}  // namespace
}  // namespace talum
