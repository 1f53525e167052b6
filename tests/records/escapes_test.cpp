#include "records/escapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/code_page.h"

namespace talum {
namespace {

struct TextCase {
  std::string in, out;
};

std::string AllBytes() {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  return all;
}

TEST(EscapesTest, UrlEncode) {
  // The letter in the single-byte page gives one escape, in UTF-8 two.
  EXPECT_EQ(UrlEncode("a b/" + Utf8ToAnsi("ю")), "a%20b%2F%FE");
  EXPECT_EQ(UrlEncode("a b/ю"), "a%20b%2F%D1%8E");
  EXPECT_EQ(UrlEncode("AZaz09-_.~+&%"), "AZaz09%2D%5F%2E%7E%2B%26%25");
  EXPECT_EQ(UrlEncode(std::string("\0\xFF", 2)), "%00%FF");
  EXPECT_EQ(UrlEncode(""), "");
}

TEST(EscapesTest, UrlDecode) {
  const std::vector<TextCase> cases = {
      {"%41%2F%fe", std::string("A/%fe")},        // lower-case digits are not an escape
      {"%FE", "\xFE"},
      {"%00", std::string(1, '\0')},
      {"%G1x", "%G1x"},
      {"%%41", "%%41"},                          // "%%4" is taken as it stands
      {"%", "%"},
      {"a%", "a%"},
      {"a%4", "a%4"},
      {"a&b", "a\r\nb"},                          // form fields become lines
      {"a+b", "a b"},
      {"%26%2B", "&+"},                          // escaped, they stay what they are
      {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(UrlDecode(c.in), c.out) << c.in;
}

TEST(EscapesTest, UrlDecodeUndoesUrlEncode) {
  const std::string all = AllBytes();
  EXPECT_EQ(UrlDecode(UrlEncode(all)), all);
}

TEST(EscapesTest, HtmlEscape) {
  EXPECT_EQ(HtmlEscape("a & \"b\""), "a &amp; &quot;b&quot;");
  EXPECT_EQ(HtmlEscape("<i>x</i>"), "&lt;i&gt;x&lt;/i&gt;");
  EXPECT_EQ(HtmlEscape("&amp;"), "&amp;amp;");
  EXPECT_EQ(HtmlEscape("ёж 'x'"), "ёж 'x'");
}

TEST(EscapesTest, HtmlUnescapeRepeatsUntilNoneIsLeft) {
  const std::vector<TextCase> cases = {
      {"&amp;lt;", "<"},
      {"&amp;amp;amp;amp;", "&"},
      {"&amp;quot;x&amp;amp;gt;", "\"x>"},
      {"&&amp;amp;", "&&"},
      {"&lt;b&gt; &quot;q&quot;", "<b> \"q\""},
      {"&amp &lt &apos;", "&amp &lt &apos;"},   // incomplete or unknown: kept
      {"a;b&;", "a;b&;"},
      {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(HtmlUnescape(c.in), c.out) << c.in;
}

TEST(EscapesTest, HtmlUnescapeOfDeepNestingIsLinear) {
  // Each "amp;" takes one more round of replacing; the result must still be "<"
  // (and come quickly: a replace-until-stable loop would run 100000 rounds).
  std::string nested = "&";
  for (int i = 0; i < 100000; ++i) nested += "amp;";
  nested += "lt;";
  EXPECT_EQ(HtmlUnescape(nested), "<");
}

TEST(EscapesTest, Hex) {
  EXPECT_EQ(HexEncode(std::string("\0\x7F\xFF" "A", 4)), "007FFF41");
  EXPECT_EQ(HexEncode(""), "");
  const std::vector<TextCase> cases = {
      {"41G1", "A?"},
      {"4a6B", "Jk"},     // either case
      {"414", "A"},       // a final odd character is dropped
      {"4", ""},
      {"  41", "?A"},
      {"-1", "?"},
      {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(HexDecode(c.in), c.out) << c.in;
  const std::string all = AllBytes();
  EXPECT_EQ(HexDecode(HexEncode(all)), all);
}

TEST(EscapesTest, EscapeBackslashes) {
  struct Case {
    std::string in;
    int mode;
    std::string out;
  };
  const std::vector<Case> cases = {
      {R"(a\b)", 0, R"(a\\b)"},
      {R"(a\\b)", 0, R"(a\\b)"},            // all in pairs: left alone
      {R"(a\\\b\\)", 0, R"(a\\\\\\b\\\\)"},  // one single among pairs: all doubled
      {R"(a\)", 0, R"(a\\)"},
      {R"(a\\b\\)", 1, R"(a\b\)"},
      {R"(\\\\)", 1, R"(\\)"},
      {R"(a\b)", 1, R"(a\b)"},              // a single one: left alone
      {R"(a\\\b)", 1, R"(a\\\b)"},
      {"no backslash", 0, "no backslash"},
      {"no backslash", 1, "no backslash"},
      {R"(a\b)", 2, R"(a\b)"},              // other modes change nothing
      {R"(a\\b)", -1, R"(a\\b)"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeBackslashes(c.in, c.mode), c.out) << c.in << " " << c.mode;
}

}  // namespace
}  // namespace talum
