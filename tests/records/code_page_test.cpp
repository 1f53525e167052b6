#include "records/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace talum {
namespace {

// Every test leaves the default page in place for the others.
class CodePageTest : public ::testing::Test {
 protected:
  void TearDown() override { ASSERT_TRUE(SetAnsiCodePage("CP1251")); }
};

// "Привет, ёж №1" in Windows-1251.
const std::string kAnsiSample = "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xE6 \xB9" "1";
const std::string kUtf8Sample = "Привет, ёж №1";
const std::u16string kWideSample = u"Привет, ёж №1";

TEST_F(CodePageTest, DefaultPageConvertsBothWays) {
  EXPECT_EQ(AnsiCodePageName(), "CP1251");
  EXPECT_EQ(AnsiToUtf8(kAnsiSample), kUtf8Sample);
  EXPECT_EQ(Utf8ToAnsi(kUtf8Sample), kAnsiSample);
  EXPECT_EQ(AnsiToWide(kAnsiSample), kWideSample);
  EXPECT_EQ(WideToAnsi(kWideSample), kAnsiSample);
  EXPECT_EQ(Utf8ToWide(kUtf8Sample), kWideSample);
  EXPECT_EQ(WideToUtf8(kWideSample), kUtf8Sample);
  EXPECT_EQ(AnsiToUtf8("\x88"), "€");
  EXPECT_EQ(AnsiToUtf8(""), "");
  EXPECT_EQ(Utf8ToAnsi(""), "");
}

TEST_F(CodePageTest, EveryByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  all += '\0';
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
  EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
  EXPECT_EQ(WideToUtf8(Utf8ToWide(AnsiToUtf8(all))), AnsiToUtf8(all));
}

TEST_F(CodePageTest, CharactersOutsideThePageBecomeQuestionMarks) {
  // One "?" per character, whatever its length in UTF-8 or UTF-16.
  EXPECT_EQ(Utf8ToAnsi("aßb漢😀ж"), "a?b??\xE6");
  EXPECT_EQ(WideToAnsi(u"aßb漢😀ж"), "a?b??\xE6");
}

TEST_F(CodePageTest, AstralCharactersUseSurrogatePairs) {
  EXPECT_EQ(Utf8ToWide("😀"), std::u16string(u"\xD83D\xDE00"));
  EXPECT_EQ(WideToUtf8(u"\xD83D\xDE00"), "😀");
}

TEST_F(CodePageTest, MalformedTextBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string wide;
  };
  const std::vector<Case> cases = {
      {"\xFF", u"\xFFFD"},
      {"a\xC3", u"a\xFFFD"},                   // cut short at the end
      {"a\xE2\x82" "b", u"a\xFFFD" "b"},        // cut short: the next character survives
      {"\xC0\xAF", u"\xFFFD\xFFFD"},           // overlong "/"
      {"\xE0\x80\xAF", u"\xFFFD"},             // overlong, three bytes
      {"\xED\xA0\x80", u"\xFFFD"},             // a surrogate written in UTF-8
      {"\xF4\x90\x80\x80", u"\xFFFD"},         // beyond U+10FFFF
      {"\x80" "a", u"\xFFFD" "a"},             // a stray continuation byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << testing::PrintToString(c.utf8);
    // Utf8ToAnsi reads the same way; U+FFFD is not in the page.
    EXPECT_EQ(Utf8ToAnsi(c.utf8), WideToAnsi(c.wide)) << testing::PrintToString(c.utf8);
  }
  // Lone surrogates in UTF-16.
  EXPECT_EQ(WideToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(WideToUtf8(u"x\xDC00"), "x\xEF\xBF\xBD");
  EXPECT_EQ(WideToAnsi(u"\xD800x"), "?x");
}

TEST_F(CodePageTest, UnicodeCaseMapping) {
  EXPECT_EQ(Utf8UpperCase("привет, мир ёж abc"), "ПРИВЕТ, МИР ЁЖ ABC");
  EXPECT_EQ(Utf8UpperCase("abc-xyz 09"), "ABC-XYZ 09");
  EXPECT_EQ(Utf8UpperCase("straße"), "STRASSE");
  EXPECT_EQ(Utf8UpperCase("ґїєі"), "ҐЇЄІ");
  EXPECT_EQ(Utf8LowerCase("ПРИВЕТ Ё ABC"), "привет ё abc");
  EXPECT_EQ(Utf8LowerCase("ÀÉ"), "àé");
  EXPECT_EQ(Utf8UpperCase(""), "");
}

// ASCII and the basic Cyrillic block are upper-cased without ICU; each of their
// characters must come out as ICU gives it, which it does for any text holding a
// character beyond them ("ґ" here).
TEST_F(CodePageTest, FastUpperCaseAgreesWithUnicode) {
  std::vector<char32_t> characters;
  for (char32_t c = 1; c < 0x80; ++c) characters.push_back(c);
  for (char32_t c = 0x400; c < 0x460; ++c) characters.push_back(c);
  for (const char32_t c : characters) {
    const std::string one = WideToUtf8(std::u16string(1, static_cast<char16_t>(c)));
    EXPECT_EQ(Utf8UpperCase(one) + "Ґ", Utf8UpperCase(one + "ґ")) << static_cast<uint32_t>(c);
  }
  // A cut sequence is left to ICU, which replaces it.
  EXPECT_EQ(Utf8UpperCase("я\xD0"), "Я\xEF\xBF\xBD");
}

TEST_F(CodePageTest, CompareTextFoldsOnlyLatinLetters) {
  struct Case {
    std::string a, b;
    int order;
  };
  const std::vector<Case> cases = {
      {"abc", "ABC", 0},
      {"abc", "abd", -1},
      {"ab", "abc", -1},
      {"", "", 0},
      {"_", "a", 1},     // folded to upper case: "_" sorts after "A"
      {"z", "а", -1},    // Latin before Cyrillic
      {"Б", "а", -1},    // Cyrillic case is not folded: upper before lower
      {"я", "Я", 1},
      {"Ё", "А", -1},    // by byte value of the page
      {"ж", "漢", 1},    // a character outside the page compares as "?"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8CompareText(c.a, c.b), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(Utf8CompareText(c.b, c.a), -c.order) << c.b << " / " << c.a;
  }
  std::vector<std::string> terms = {"Книга", "book", "BOOKS", "Абвгд", "альфа", "Zeta", "10"};
  std::sort(terms.begin(), terms.end(),
            [](const std::string& x, const std::string& y) { return Utf8CompareText(x, y) < 0; });
  EXPECT_EQ(terms, (std::vector<std::string>{"10", "book", "BOOKS", "Zeta", "Абвгд", "Книга", "альфа"}));
}

TEST_F(CodePageTest, SwitchingThePage) {
  EXPECT_FALSE(SetAnsiCodePage("NO-SUCH-PAGE"));
  EXPECT_EQ(AnsiCodePageName(), "CP1251");

  ASSERT_TRUE(SetAnsiCodePage("CP1252"));
  EXPECT_EQ(AnsiCodePageName(), "CP1252");
  EXPECT_EQ(Utf8ToAnsi("café ж"), "caf\xE9 ?");
  EXPECT_EQ(AnsiToUtf8("\xE9\x80"), "é€");
  EXPECT_EQ(Utf8CompareText("é", "É"), 1);  // only Latin letters of ASCII fold

  ASSERT_TRUE(SetAnsiCodePage("CP1251"));
  EXPECT_EQ(Utf8ToAnsi("café ж"), "caf? \xE6");
  EXPECT_EQ(AnsiToUtf8("\xE9"), "й");
}

TEST_F(CodePageTest, CharactersOfAnyPageWithoutSwitching) {
  const auto greek = CodePageCharacters("CP1253");
  ASSERT_TRUE(greek.has_value());
  EXPECT_EQ((*greek)[0x41], U'A');
  EXPECT_EQ((*greek)[0xC1], U'Α');
  EXPECT_EQ((*greek)[0xAA], 0u);  // undefined in this page
  const auto russian = CodePageCharacters("CP1251");
  ASSERT_TRUE(russian.has_value());
  EXPECT_EQ((*russian)[0xC0], U'А');
  EXPECT_EQ((*russian)[0xB9], U'№');
  EXPECT_EQ((*russian)[0x98], 0u);
  // Hebrew letters come out although iconv holds them back for combining marks.
  const auto hebrew = CodePageCharacters("CP1255");
  ASSERT_TRUE(hebrew.has_value());
  EXPECT_EQ((*hebrew)[0xE0], U'א');
  ASSERT_TRUE(SetAnsiCodePage("CP1255"));
  EXPECT_EQ(AnsiToUtf8("\xE0\xF9"), "אש");
  ASSERT_TRUE(SetAnsiCodePage("CP1251"));
  EXPECT_FALSE(CodePageCharacters("NO-SUCH-PAGE").has_value());
  EXPECT_EQ(AnsiCodePageName(), "CP1251");
  // The current page keeps undefined bytes as they are, so they round-trip.
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8("\x98")), "\x98");
}

TEST_F(CodePageTest, PageOfItsOwnLeavesTheProcessPageAlone) {
  const auto dos = SingleByteCodePage::Open("CP866");
  ASSERT_TRUE(dos.has_value());
  EXPECT_EQ(dos->Name(), "CP866");
  // "Привет, ёж №1" in the DOS page; the Windows page of the process stays.
  const std::string dos_sample = "\x8F\xE0\xA8\xA2\xA5\xE2, \xF1\xA6 \xFC" "1";
  EXPECT_EQ(dos->FromUtf8(kUtf8Sample), dos_sample);
  EXPECT_EQ(Utf8ToAnsi(kUtf8Sample), kAnsiSample);
  EXPECT_EQ(AnsiCodePageName(), "CP1251");
  // The DOS page has no guillemets; box drawing is its own.
  EXPECT_EQ(dos->FromUtf8("«ж»╬"), "?\xA6?\xCE");
  EXPECT_FALSE(SingleByteCodePage::Open("NO-SUCH-PAGE").has_value());
}

}  // namespace
}  // namespace talum
