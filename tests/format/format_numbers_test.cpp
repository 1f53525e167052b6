/*
 * Tests extracting every number from free text, and printing one number under a count, width and
 * decimals setting.
 */
#include "format/format_numbers.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

TEST(FormatNumbersTest, NumbersInText) {
  const struct {
    const char* text;
    std::vector<double> numbers;
  } cases[] = {
      {"", {}},
      {"12 5 -3.5 abc 7e1", {12, 5, -3.5, 70}},
      {"p.5", {0.5}},
      {"Vol. 5", {0, 5}},  // a lone point reads as 0
      {"1.2.3", {0}},
      {"+4-2", {4, -2}},
      {"5EUR", {0}},
      {"x1e-2y", {0.01}},
  };
  // One vector is reused across the cases, so each call must replace its contents rather than
  // append to them.
  std::vector<double> numbers;
  for (const auto& c : cases) {
    NumbersInText(c.text, numbers);
    EXPECT_EQ(numbers, c.numbers) << c.text;
  }
  NumbersInText(std::string(300, '1'), numbers);
  // A run of 300 digits splits after 256 characters into two numbers.
  EXPECT_EQ(numbers.size(), 2u);  // at most 256 characters make one number
}

TEST(FormatNumbersTest, FormatNumber) {
  const struct {
    double value;
    int count;
    double width;
    double decimals;
    const char* text;
  } cases[] = {
      {0, 3, 5, 2, ""},
      {1234.5, 1, 0, 0, " 1.23450000000000E+0003"},
      {-0.001, 2, 12, 0, "-1.000E-0003"},
      {5, 2, 3, 0, " 5.0E+0000"},
      {5, 2, 30, 0, "     5.00000000000000000E+0000"},
      {3.14159, 3, 8, 2, "    3.14"},
      {3.14159, 3, 1, 3, "3.142"},
      {2.5, 3, 1, 0, "2"},
      {-2.5, 3, 4, 0, "  -2"},
      {2147483647.0, 3, 1, 0, "2147483647"},
      {2147483648.0, 3, 3, 0, "***"},
      {7, 3, -5, 0, "7"},
  };
  // Counts 1 and 2 print in exponent form, with the width setting the digits. Count 3 prints fixed
  // with rounding (2.5 gives 2), and values past the 32-bit int range print asterisks filling the
  // width.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.count, c.width, c.decimals), c.text) << c.value << " " << c.count;
  }
}

}  // namespace
}  // namespace talum
