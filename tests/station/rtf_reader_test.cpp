/*
 * Tests the RTF reader and its tokenizer. ReadRtf builds an RtfDocument made of paragraphs of
 * runs, where each run has a character format and either -1 or an index into the document's links;
 * the document also holds a font table. Describe reduces a document to a short string, and Tokens
 * does the same for RtfTokenizer output, so each case is a pair of input and expected text. Hex
 * bytes are decoded through the code page set by SetAnsiCodePage, which is shared state; the test
 * that changes it sets CP1251 again.
 */
#include "station/rtf_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "station/rtf_tokenizer.h"
#include "records/code_page.h"

namespace talum {
namespace {

// A compact picture of a document: paragraphs separated by "¶", alignment other
// than left as "=c ", "=r ", "=j "; each run as "<flags>text" where the flags are
// what differs from the default format ("b i u sup sub fsN fN cRRGGBB Ln").
std::string Describe(const RtfDocument& document) {
  // "¶" goes only between paragraphs, so an empty paragraph shows as two marks in a row, as in
  // "a¶b¶¶c".
  std::string out;
  for (size_t p = 0; p < document.paragraphs.size(); ++p) {
    const RtfParagraph& paragraph = document.paragraphs[p];
    if (p > 0) out += "¶";
    if (paragraph.alignment == RtfAlignment::kCentre) out += "=c ";
    if (paragraph.alignment == RtfAlignment::kRight) out += "=r ";
    if (paragraph.alignment == RtfAlignment::kJustified) out += "=j ";
    for (const RtfRun& run : paragraph.runs) {
      const RtfCharFormat& f = run.format;
      std::string flags;
      // Flags are joined by single spaces in the order of the checks below, which fixes the order
      // in the expected strings, e.g. "<b i fs40 f1>".
      const auto add = [&flags](const std::string& flag) { flags += (flags.empty() ? "" : " ") + flag; };
      if (f.bold) add("b");
      if (f.italic) add("i");
      if (f.underline) add("u");
      if (f.vertical == RtfVertical::kSuperscript) add("sup");
      if (f.vertical == RtfVertical::kSubscript) add("sub");
      // A size equal to kDefaultSize prints nothing; in the sizes case, "\fs" without a parameter
      // and "\fs0" both come out unmarked.
      if (f.size != RtfCharFormat::kDefaultSize) add("fs" + std::to_string(f.size));
      // A negative font means none was chosen; an index without a table entry, such as f7, is
      // still shown.
      if (f.font >= 0) add("f" + std::to_string(f.font));
      if (f.colour) {
        char colour[8];
        // Six hex digits plus the terminator fit the 8-byte buffer.
        std::snprintf(colour, sizeof colour, "%02X%02X%02X", f.colour->red, f.colour->green, f.colour->blue);
        add(std::string("c") + colour);
      }
      if (run.link >= 0) add("L" + std::to_string(run.link));
      // A run with no flags is written bare, so two such runs in a row read as one string.
      out += flags.empty() ? run.text : "<" + flags + ">" + run.text;
    }
  }
  return out;
}

// name labels a failure, rtf is the input, and document is the expected Describe output.
struct Case {
  const char* name;
  std::string rtf;
  std::string document;
};

TEST(RtfReaderTest, FormattingParagraphsAndCharacters) {
  // "\cf0" and "\cf9" (past the table) both give no colour; a table before "\rtf1" is replaced by
  // a later one; a raw CR LF is ignored, but a backslash before a newline ends the paragraph; "\v"
  // hides text until "\v0" or the end of the group; unbalanced braces and a trailing backslash
  // lose no text.
  const Case cases[] = {
      {"plain", R"({\rtf1 Hello})", "Hello"},
      {"bold toggles", R"({\rtf1 a\b b\b0 c\b1 d})", "a<b>bc<b>d"},
      {"groups restore", R"({\rtf1 a{\i b{\b c}}d})", "a<i>b<b i>cd"},
      {"underline", R"({\rtf1 \ul x\ul0 y\ul z\ulnone w\uldb v})", "<u>xy<u>zw<u>v"},
      {"markup sub and superscript", R"({\rtf1 \up 2\up0 x\dn 3\dn0 y\super 4\nosupersub\sub 5})",
       "<sup>2x<sub>3y<sup>4<sub>5"},
      {"sizes", R"({\rtf1 \fs20 a\fs16 b\fs c\fs0 d})", "<fs20>a<fs16>bcd"},
      {"plain resets", R"({\rtf1\deff0{\fonttbl{\f0 Arial;}{\f1 Courier;}}\f1\b\i\fs40 a\plain b})",
       "<b i fs40 f1>a<f0>b"},
      {"colour table", R"({\rtf1{\colortbl;\red0\green0\blue0;\red0\green0\blue192;}\cf2 x\cf0 y\cf9 z\cf1 w})",
       "<c0000C0>xyz<c000000>w"},
      {"a later colour table wins",
       R"({{\colortbl;\red255\green0\blue0;}\rtf1{\colortbl;\red0\green128\blue0;}\cf1 x})", "<c008000>x"},
      {"paragraphs", R"({\rtf1 a\par b\par\par c\par})", "a¶b¶¶c"},
      {"source line breaks mean nothing", "{\\rtf1 a\r\nb\\\nc}", "ab¶c"},
      {"alignment", R"({\rtf1 \qc a\par\pard b\par\qr c\par\qj d})", "=c a¶b¶=r c¶=j d"},
      {"line and tab", R"({\rtf1 a\line b\tab c})", "a\nb\tc"},
      {"escapes", R"({\rtf1 \{\}\\})", "{}\\"},
      {"named characters", R"({\rtf1 a\emdash b\~c\-d\_e\bullet\ldblquote\rdblquote})",
       "a\u2014b\u00A0cd\u2011e\u2022\u201C\u201D"},
      {"unknown words are skipped", R"({\rtf1\ansi\ansicpg1251\foo a\bar12 b\expndtw-3 c})", "abc"},
      {"ignorable destinations", R"({\rtf1{\*\generator Riched20 10.0;}{\*\unknown {x}y}z})", "z"},
      {"known destinations without text",
       R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}{\pict\pngblip 89504e47}x})", "x"},
      {"binary data", "{\\rtf1{\\pict\\bin4 {}\\x}y}", "y"},
      {"field result", R"({\rtf1{\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt shown}}})", "shown"},
      {"hidden text", R"({\rtf1 a{\v hidden}b\v c\v0 d})", "abd"},
      {"control bytes", "{\\rtf1 a\x01" "b\x1f" "c\td}", "abc\td"},
      {"unbalanced braces", R"(}}a{{b)", "ab"},
      {"empty", "", ""},
      {"backslash at the end", "{\\rtf1 a\\", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ReadRtf(c.rtf)), c.document) << c.name;
}

TEST(RtfReaderTest, CyrillicFromEveryEncoding) {
  const Case cases[] = {
      {"raw UTF-8", "{\\rtf1 Пушкин}", "Пушкин"},
      {"\\'xx in the code page", R"({\rtf1 \'cf\'f3\'f8\'ea\'e8\'ed})", "Пушкин"},
      {"a byte that is no UTF-8", "{\\rtf1 \xcf\xf3\xf8\xea\xe8\xed}", "Пушкин"},
      {"\\u with fallback", R"({\rtf1 \u1055?\u1091?\u1096 ?})", "Пуш"},
      {"\\uc0", R"({\rtf1 \uc0\u1055\u1091})", "Пу"},
      {"\\uc2 skips two", R"({\rtf1 \uc2\u1055ab c})", "П c"},
      {"\\'xx as fallback", R"({\rtf1 \u1055\'3fx})", "Пx"},
      {"\\uc is kept per group", R"({\rtf1 {\uc2 \u1055??}\u1091?})", "Пу"},
      {"negative \\u", R"({\rtf1 \u-4064?})", "\uF020"},
      {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},
      {"lone surrogate", R"({\rtf1 \u-10179?x})", "\uFFFDx"},
      {"font names", R"({\rtf1{\fonttbl{\f0\fcharset204 \'c0rial;}}\f0 x})", "<f0>x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ReadRtf(c.rtf)), c.document) << c.name;
  // FontName decodes the name through the code page too, so its first letter comes from the hex
  // byte and is Cyrillic, not Latin.
  EXPECT_EQ(ReadRtf(R"({\rtf1{\fonttbl{\f0\fcharset204 \'c0rial;}}\f0 x})").FontName(0), "Аrial");
}

TEST(RtfReaderTest, HexBytesFollowTheConfiguredCodePage) {
  // CP1251 is set again before any expectation runs, so a failing check cannot leave later tests
  // on CP1252.
  ASSERT_TRUE(SetAnsiCodePage("CP1252"));
  const std::string western = ReadRtf(R"({\rtf1 \'e0\'c0})").PlainText();
  ASSERT_TRUE(SetAnsiCodePage("CP1251"));
  // The same two bytes read as Latin letters under CP1252 and as Cyrillic under CP1251.
  EXPECT_EQ(western, "àÀ");
  EXPECT_EQ(ReadRtf(R"({\rtf1 \'e0\'c0})").PlainText(), "аА");
}

TEST(RtfReaderTest, FontTable) {
  // Entry f1 contains a nested "\*\panose" group that is skipped, and entry f2 has no braces of
  // its own; each name ends at its semicolon.
  const RtfDocument document = ReadRtf(
      R"({\rtf1\deff0{\fonttbl{\f0\fswiss\fcharset204 Arial;}{\f1\froman{\*\panose 0}Times New Roman;})"
      R"(\f2 Courier New;}x\f1 y\f7 z})");
  EXPECT_EQ(document.FontName(0), "Arial");
  EXPECT_EQ(document.FontName(1), "Times New Roman");
  EXPECT_EQ(document.FontName(2), "Courier New");
  // An index with no table entry gives an empty name, even though the run still records f7.
  EXPECT_EQ(document.FontName(7), "");
  EXPECT_EQ(Describe(document), "<f0>x<f1>y<f7>z");
}

TEST(RtfReaderTest, DeepNestingIsBounded) {
  // Even at a hundred thousand nested groups, the bold set inside is dropped once they all close,
  // so "y" is plain.
  const std::string deep = std::string(100000, '{') + "\\b x" + std::string(100000, '}') + "y";
  EXPECT_EQ(Describe(ReadRtf(deep)), "<b>xy");
}

// The link function of the formats writes "{\v " byte 26 delimited data "}" visible
// text "{\v " byte 27 "}".
std::string FormatLink(const std::string& data, const std::string& visible) {
  // The two mark bytes sit inside "\v" groups, so they and the data are hidden and only the
  // visible text is shown.
  return "{\\v \x1A|" + data + "|}" + visible + "{\\v \x1B}";
}

TEST(RtfReaderTest, LinksOfTheLinkFunction) {
  const RtfDocument document = ReadRtf(
      "{\\rtf1 \\b " + FormatLink("1,,CAT,,A=Пушкин, А. С.", "Пушкин, А. С.") + "\\b0  (1799-1837)\\par " +
      "См.: " + FormatLink("1,,CAT,,S=ПОЭЗИЯ", "Поэзия") + ", " + FormatLink("0,http://x/", "сайт") + "}");
  // Links are numbered in the order they appear, and a link's runs keep the surrounding format,
  // here bold.
  EXPECT_EQ(Describe(document), "<b L0>Пушкин, А. С. (1799-1837)¶См.: <L1>Поэзия, <L2>сайт");
  ASSERT_EQ(document.links.size(), 3u);
  // A link's text is its hidden data between bars followed by the visible text, without the mark
  // bytes.
  EXPECT_EQ(document.links[0].text, "|1,,CAT,,A=Пушкин, А. С.|Пушкин, А. С.");
  EXPECT_EQ(document.links[1].text, "|1,,CAT,,S=ПОЭЗИЯ|Поэзия");
  EXPECT_EQ(document.links[2].text, "|0,http://x/|сайт");
  // PlainText joins paragraphs with "\n" and leaves out hidden text.
  EXPECT_EQ(document.PlainText(), "Пушкин, А. С. (1799-1837)\nСм.: Поэзия, сайт");
}

TEST(RtfReaderTest, LinkRangesFollowTheMarkBytes) {
  const Case cases[] = {
      {"formats inside a link", "{\\rtf1 \x1A" "a\\b b\\b0\x1B c}", "<L0>a<b L0>b c"},
      {"a second 26 restarts", "{\\rtf1 \x1A" "a\x1A" "b\x1B}", "a<L0>b"},
      {"unclosed", "{\\rtf1 x\x1A" "a}", "xa"},
      {"27 alone", "{\\rtf1 a\x1B" "b}", "ab"},
      {"marks written as \\'1a \\'1b", R"({\rtf1 \'1aa\'1b b})", "<L0>a b"},
      {"marks written as \\u26 \\u27", R"({\rtf1\uc0 \u26 a\u27  b})", "<L0>a b"},
      {"across a paragraph", "{\\rtf1 \x1A" "a\\par b\x1B}", "<L0>a¶<L0>b"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ReadRtf(c.rtf)), c.document) << c.name;
  // The link's text across the paragraph break gets a "\n".
  EXPECT_EQ(ReadRtf("{\\rtf1 \x1A" "a\\par b\x1B}").links.at(0).text, "a\nb");
  EXPECT_EQ(ReadRtf("{\\rtf1 \x1A" "a\x1A" "b\x1B}").links.size(), 1u);
}

// Prints each token kind in short form, with a parameter only when has_parameter is set and a hex
// byte's value in decimal.
std::string Tokens(std::string_view rtf) {
  RtfTokenizer tokenizer(rtf);
  std::string out;
  for (RtfToken token = tokenizer.Next(); token.kind != RtfTokenKind::kEnd; token = tokenizer.Next()) {
    if (!out.empty()) out += ' ';
    switch (token.kind) {
      case RtfTokenKind::kGroupOpen: out += "{"; break;
      case RtfTokenKind::kGroupClose: out += "}"; break;
      case RtfTokenKind::kControlWord:
        out += "W(" + std::string(token.text) + (token.has_parameter ? "," + std::to_string(token.parameter) : "") + ")";
        break;
      case RtfTokenKind::kControlSymbol: out += "S(" + std::string(token.text) + ")"; break;
      case RtfTokenKind::kHexByte: out += "H(" + std::to_string(token.parameter) + ")"; break;
      case RtfTokenKind::kText: out += "T(" + std::string(token.text) + ")"; break;
      case RtfTokenKind::kEnd: break;
    }
  }
  return out;
}

TEST(RtfTokenizerTest, Tokens) {
  const struct {
    const char* rtf;
    const char* tokens;
  } cases[] = {
      {R"({\b0 x})", "{ W(b,0) T(x) }"},
      {R"(\par\pard  x)", "W(par) W(pard) T( x)"},  // one blank belongs to the word
      {R"(\u-123?)", "W(u,-123) T(?)"},
      {R"(\li-x)", "W(li) T(-x)"},
      {R"(\'e0\'E0\'zz)", "H(224) H(224) S(') T(zz)"},
      {R"(\'e)", "S(') T(e)"},
      {R"(\\\{\}\~)", "S(\\) S({) S(}) S(~)"},
      {"a\r\nb\\\r\n", "T(a) T(b) S(\r)"},
      {R"(\fs99999999999999 x)", "W(fs,1000000000) T(x)"},
      {R"(\fs-99999999999999)", "W(fs,-1000000000)"},
      {"\\bin3 abcdef", "W(bin,3) T(def)"},
      {"\\bin99 ab", "W(bin,99)"},
      {"\\bin-5 ab", "W(bin,-5) T(ab)"},
      {"x\\", "T(x)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.rtf), c.tokens) << c.rtf;
  // A word longer than 32 letters is cut to 32; the extra letters are dropped, not turned into
  // text, and the parameter is still read.
  EXPECT_EQ(Tokens("\\" + std::string(40, 'a') + "1"), "W(" + std::string(32, 'a') + ",1)");
}

}  // namespace
}  // namespace talum
