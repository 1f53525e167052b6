#include "records/keyboard_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talum {
namespace {

constexpr bool kUsActive = true;
constexpr bool kRussianActive = false;

TEST(KeyboardLayoutTest, LettersSwitchWhateverTheActiveLayout) {
  for (bool us : {kUsActive, kRussianActive}) {
    EXPECT_EQ(SwitchLayoutText("ghbdtn", us), "привет");
    EXPECT_EQ(SwitchLayoutText("руддщ", us), "hello");
    EXPECT_EQ(SwitchLayoutText("Ghbdtn VBH", us), "Привет МИР");
  }
  const std::string us_keys = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
  const std::string ru_keys = "йцукенгшщзфывапролдячсмитьЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ";
  EXPECT_EQ(SwitchLayoutText(us_keys, kUsActive), ru_keys);
  EXPECT_EQ(SwitchLayoutText(ru_keys, kUsActive), us_keys);
}

TEST(KeyboardLayoutTest, PunctuationKeys) {
  EXPECT_EQ(SwitchLayoutText("[]{}'<>`~#$@|", kUsActive), "хъХЪэБЮёЁ№;\"/");
  EXPECT_EQ(SwitchLayoutText("хъХЪэЭжЖбБюЮ", kUsActive), "[]{}'\";:,<.>");
  EXPECT_EQ(SwitchLayoutText("ёЁ 123 !%*()-=", kUsActive), "ёЁ 123 !%*()-=");
}

TEST(KeyboardLayoutTest, AmbiguousKeysFollowTheLastLetter) {
  struct Case {
    std::string in;
    bool us;
    std::string out;
  };
  const std::vector<Case> cases = {
      // At the start the active layout decides.
      {"\",./:;?№", kUsActive, "Эбю.Жж,№"},
      {"\",./:;?№", kRussianActive, "@?/|^$&#"},
      // After a letter, that letter's alphabet decides.
      {"ghbdtn,", kRussianActive, "приветб"},
      {"руддщ,", kUsActive, "hello?"},
      {"руддщ.", kUsActive, "hello/"},
      // Any other character of the page counts as Latin.
      {"руддщ 1,", kRussianActive, "hello 1б"},
      // The ambiguous keys themselves do not change the direction.
      {"руддщ,,", kUsActive, "hello??"},
  };
  for (const Case& c : cases) EXPECT_EQ(SwitchLayoutText(c.in, c.us), c.out) << c.in << " " << c.us;
}

TEST(KeyboardLayoutTest, SubfieldCodesStay) {
  EXPECT_EQ(SwitchLayoutText("^aghbdtn^Bруддщ", kUsActive), "^aпривет^Bhello");
  EXPECT_EQ(SwitchLayoutText("^фq", kUsActive), "^фй");     // a Cyrillic code too
  EXPECT_EQ(SwitchLayoutText("^^q", kUsActive), "^^й");     // "^" protects the next "^"
  EXPECT_EQ(SwitchLayoutText("q^", kUsActive), "й^");       // a final "^" stays
  EXPECT_EQ(InvertCase("^aText^Bруддщ"), "^atEXT^BРУДДЩ");
}

TEST(KeyboardLayoutTest, ControlsAndCharactersOutsideThePage) {
  EXPECT_EQ(SwitchLayoutText("q\tw\r\n", kUsActive), "й?ц??");
  // Characters the single-byte page lacks are kept, not turned into "?".
  EXPECT_EQ(SwitchLayoutText("qß漢😀w", kUsActive), "йß漢😀ц");
  EXPECT_EQ(SwitchLayoutText("руддщ€", kUsActive), "hello€");
  // Malformed bytes pass through; the text around them is converted.
  EXPECT_EQ(SwitchLayoutText("q\xFFw", kUsActive), "й\xFF" "ц");
  EXPECT_EQ(SwitchLayoutText("q\x80\x80w", kUsActive), "й\x80\x80" "ц");
  EXPECT_EQ(InvertCase("q\x80"), "Q\x80");
  EXPECT_EQ(SwitchLayoutText("", kUsActive), "");
}

TEST(KeyboardLayoutTest, InvertCase) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"Hello, Мир!", "hELLO, мИР!"},
      {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдежзийклмнопрстуфхцчшщъыьэюя"},
      {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      {"ЁЄЅІЇЈЎҐ", "ёєѕіїјўґ"},
      {"ёєѕіїјўґ", "ЁЄЅІЇЈЎҐ"},
      {"ЂЃЉЊЌЋЏђѓљњќћџ", "ЂЃЉЊЌЋЏђѓљњќћџ"},  // these keep their case
      {"a\nb\x01", "A?B?"},
      {"12 №§€", "12 №§€"},
      {"Äß漢", "Äß漢"},                     // outside the page: left alone
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(InvertCase(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace talum
