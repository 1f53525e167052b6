/*
 * Tests how format text is loaded: cutting comments outside quotes, joining lines, converting code
 * pages, and expanding named and included files served by a MemoryHost. The host records the key
 * of every fetch, so the tests check both the text produced and which files were requested. The
 * last tests cover the limits on how many inclusions one load will follow.
 */
#include "format/format_loader.h"

#include <gtest/gtest.h>

#include "format/format_errors.h"
#include "memory_host.h"

namespace talum {
namespace {

TEST(FormatLoaderTest, CutCommentOutsideQuotes) {
  const struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"v200 /* title", "v200 "},
      {"'a/*b' v1 /*c", "'a/*b' v1 "},
      {"\"a/*b\"/*c", "\"a/*b\""},
      {"|a/*b|/*c", "|a/*b|"},
      {"`a/*b`", "`a"},              // backquotes do not protect a comment
      {"'open /* never closed", "'open /* never closed"},
      {"v1/", "v1/"},
      {"/*all", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutComment(c.line), c.expected) << c.line;
}

TEST(FormatLoaderTest, StripAndJoinLines) {
  AnswerList lines = {{"v200,/* title", 0}, {"v210 'x/*y'", 0}, {"/* whole line", 0}};
  StripFormatComments(lines);
  // Lines are joined with nothing between them, and a line that was only a comment adds nothing.
  EXPECT_EQ(JoinLines(lines), "v200,v210 'x/*y'");
}

TEST(FormatLoaderTest, CodePageStep) {
  EXPECT_EQ(FormatTextToUtf8("!'\xD0\xB0'"), "'\xD0\xB0'");    // UTF-8 as it is, "!" dropped
  EXPECT_EQ(FormatTextToUtf8("'\xE0'"), "'\xD0\xB0'");          // Windows-1251 small a
  EXPECT_EQ(FormatTextToUtf8("v200"), "v200");
}

TEST(FormatLoaderTest, NamedFormatJoinsLinesAndConverts) {
  MemoryHost host;
  host.AddFile(10, "IBIS", "brief.pft", "v200^a,/* title\r\n'\xE0',\x1Av210\r\n");
  // The CRLF breaks vanish on joining and the Windows-1251 byte becomes two UTF-8 bytes; the
  // expected text also shows the \x1A byte turning into a comma.
  EXPECT_EQ(LoadFormatText(host, "IBIS", "@brief"), "v200^a,'\xD0\xB0',,v210");
  ASSERT_EQ(host.fetches.size(), 1u);
  // A name without a dot gets .pft appended. The whole key is upper-cased with the path code 10 in
  // front.
  EXPECT_EQ(host.fetches[0], "10.IBIS.BRIEF.PFT");
  LoadFormatText(host, "IBIS", "@full.x");  // a name with a dot keeps it
  EXPECT_EQ(host.fetches.back(), "10.IBIS.FULL.X");
}

TEST(FormatLoaderTest, UtfFileKeepsItsBytes) {
  MemoryHost host;
  host.AddFile(10, "DB", "u.pft", "!'\xD0\xB0'\n,v1");
  // A leading ! in the file marks UTF-8: the bytes pass unchanged and only the ! is dropped.
  EXPECT_EQ(LoadFormatText(host, "DB", "@u"), "'\xD0\xB0',v1");
}

TEST(FormatLoaderTest, InlineTextLosesEverythingAfterComment) {
  MemoryHost host;
  // Inline text is not split into lines, so a comment cuts off everything after it, later lines
  // included.
  EXPECT_EQ(LoadFormatText(host, "DB", "v1 /* c\r\nv2"), "v1 ");
  EXPECT_EQ(LoadFormatText(host, "DB", "v1\r\nv2"), "v1\r\nv2");  // CR stays in inline texts
  EXPECT_EQ(LoadFormatText(host, "DB", "!v1"), "v1");
}

TEST(FormatLoaderTest, InclusionsNestAndLoneOpenBecomesComma) {
  MemoryHost host;
  host.AddFile(10, "DB", "sub.pft", "'s'\x1Cinner\x1D/* c");
  host.AddFile(10, "DB", "inner.pft", "'i'");
  host.AddFile(10, "DB", "x.y.pft", "'dot'");
  EXPECT_EQ(LoadFormatText(host, "DB", "v1,\x1Csub\x1D,v2"), "v1,'s''i',v2");
  EXPECT_EQ(LoadFormatText(host, "DB", "\x1Cx.y\x1D"), "'dot'");  // ".pft" is always added
  // An opening inclusion byte without a closing one is replaced by a comma.
  EXPECT_EQ(LoadFormatText(host, "DB", "v1\x1Cv2"), "v1,v2");
  // A missing file expands to nothing instead of failing the load.
  EXPECT_EQ(LoadFormatText(host, "DB", "\x1Cmissing\x1D'a'"), "'a'");
}

TEST(FormatLoaderTest, AtMost101InclusionsPerLevel) {
  MemoryHost host;
  host.AddFile(10, "DB", "a.pft", "x");
  std::string text;
  for (int i = 0; i < 102; ++i) text += "\x1C" "a\x1D";
  const std::string loaded = LoadFormatText(host, "DB", text);
  // After 101 expansions on one level, the 102nd inclusion stays in the text unexpanded.
  EXPECT_EQ(loaded, std::string(101, 'x') + "\x1C" "a\x1D");
}

TEST(FormatLoaderTest, SelfInclusionIsBounded) {
  MemoryHost host;
  std::string self;
  for (int i = 0; i < 101; ++i) self += "\x1C" "loop\x1D";
  host.AddFile(10, "DB", "loop.pft", self + "'x'");
  const std::string loaded = LoadFormatText(host, "DB", "@loop");
  // The fetches are one for @loop plus at most kMaxInclusionsPerLoad inclusions, and the
  // unexpanded remainder stays in the result.
  EXPECT_LE(host.fetches.size(), static_cast<size_t>(kMaxInclusionsPerLoad) + 1);
  EXPECT_NE(loaded.find('\x1C'), std::string::npos);  // what is left goes to the server
}

}  // namespace
}  // namespace talum
