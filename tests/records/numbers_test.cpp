#include "records/numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace talum {
namespace {

TEST(NumbersTest, ParseInt) {
  struct Case {
    std::string text;
    std::optional<int32_t> value;
  };
  const std::vector<Case> cases = {
      {"0", 0},
      {"42", 42},
      {"007", 7},
      {"  -605", -605},                 // leading blanks and a sign
      {"+3", 3},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},     // one past the top
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"5 ", std::nullopt},             // nothing may follow the digits
      {"12#5", std::nullopt},
      {"0x1F", std::nullopt},
      {"\t5", std::nullopt},            // only blanks lead
      {"１２", std::nullopt},            // full-width digits are not digits
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumbersTest, StrToIntDefFallsBack) {
  EXPECT_EQ(StrToIntDef("17", -1), 17);
  EXPECT_EQ(StrToIntDef("x17", -1), -1);
  EXPECT_EQ(StrToIntDef("", -2222), -2222);
}

}  // namespace
}  // namespace talum
