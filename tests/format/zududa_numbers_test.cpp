// Keys on numbers: C R S +9R +9X +C +3T +B.

#include "zududa_fixture.h"

namespace talum {
namespace {

TEST_F(ZududaTest, CheckDigits) {
  Check({
      {"&uf('C978-3-16-148410-0')", "0"},   // ISBN-13 whose check digit is 0
      {"&uf('C9783161484100')", "0"},
      {"&uf('C978-3-16-148410-1')", "1"},
      {"&uf('C978-3-16-14841-0')", "1"},    // 12 digits
      {"&uf('C5-02-013850-9')", "0"},       // ISBN-10
      {"&uf('C0-8044-2957-X')", "0"},       // check digit X
      {"&uf('C0-8044-2957-x')", "1"},
      {"&uf('C5-02-013850-8')", "1"},
      {"&uf('C0317-8471')", "0"},           // ISSN
      {"&uf('C0317-8472')", "1"},
      {"&uf('C0000-0000')", "1"},           // a sum of 0 is no check
      {"&uf('C03A7-8471')", "1"},           // another character spoils the sum
      {"&uf('C')", "1"},
  });
}

TEST_F(ZududaTest, RandomNumbers) {
  for (const auto& [format, digits] : {std::pair{"&uf('R')", 6}, {"&uf('R3')", 3}, {"&uf('R18')", 18}}) {
    const std::string number = Run(format);
    EXPECT_EQ(number.size(), static_cast<size_t>(digits)) << format;
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << format;
    EXPECT_NE(number, std::string(static_cast<size_t>(digits), '9')) << format;
  }
  EXPECT_EQ(Run("&uf('R1')").find_first_not_of("012345678"), std::string::npos);
  Check({{"&uf('R0')", ""}, {"&uf('R19')", ""}, {"&uf('Rx')", ""}});
}

// The counter lives from call to call; each row runs after the rows above it.
TEST_F(ZududaTest, Counter) {
  Check({
      {"&uf('S0A')", "0"},
      {"&uf('S2A')", "2"},
      {"&uf('S1X')", "III"},
      {"&uf('SA')", ""},         // no leading digits: nothing happens
      {"&uf('S0A')", "0"},       // the counter was still 3 before this reset
      {"&uf('S12A')", "12"},     // all the leading digits make one number
      {"&uf('S0X')", ""},        // X only from I to XV
      {"&uf('S15X')", "XV"},
      {"&uf('S1X')", ""},
      {"&uf('S0A5A3')", "5"},    // commands: digits add, the last text counts
      {"&uf('S0A0')", "0"},
      {"&uf('S1a')", "1"},       // mapped through the upper-case table
      {"&uf('S0AX')", "0"},      // X outside I to XV gives no text; A's stands
      {"&uf('S0A1X2')", "I"},
  });
  EXPECT_EQ(Run("&uf('S1'),&uf('S1'),&uf('S0A')"), "0");
  EXPECT_EQ(Run("&uf('S1'),&uf('S1'),&uf('S00A')"), "2");  // "00" adds 0
}

TEST_F(ZududaTest, RomanNumerals) {
  Check({
      {"&uf('+9RXIV')", "14"},
      {"&uf('+9Rmcmxcix')", "1999"},
      {"&uf('+9RMMMCMXCIX')", "3999"},
      {"&uf('+9RIIII')", "-1"},
      {"&uf('+9RIC')", "-1"},
      {"&uf('+9RXIVx')", "-1"},
      {"&uf('+9R')", "-1"},
      {"&uf('+9R12')", "-1"},
      {"&uf('+9X14')", "XIV"},
      {"&uf('+9X3999')", "MMMCMXCIX"},
      {"&uf('+9X0')", ""},
      {"&uf('+9X4000')", ""},
      {"&uf('+9Xx')", ""},
  });
}

TEST_F(ZududaTest, NextIdentifierQuotientAndByteSum) {
  Check({
      {"&uf('+C2024/0015')", "2024/16"},   // after the first slash, leading zeros dropped
      {"&uf('+CA-99')", "A-100"},
      {"&uf('+CA\\7')", "A\\8"},
      {"&uf('+Cx|9')", "x|10"},
      {"&uf('+CINV007')", "INV8"},         // the digits after a letter prefix
      {"&uf('+C12a')", "13a"},             // the leading digits before a suffix
      {"&uf('+C41')", "42"},
      {"&uf('+C1-2-3')", "2-2-3"},         // only digits must follow the separator
      {"&uf('+Cabc')", "abc"},
      {"&uf('+3T7,2')", "3"},
      {"&uf('+3T-7,2')", "-3"},
      {"&uf('+3T7.5,0.5')", "15"},
      {"&uf('+3T7')", "0"},
      {"&uf('+Babc')", "294"},
      {"&uf('+Bж')", "390"},               // the bytes of the UTF-8 form
      {"&uf('+B')", "0"},
  });
}

}  // namespace
}  // namespace talum
