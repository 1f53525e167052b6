// What the links of the full display ask for: rich-text links with their
// delimiter, code and parts, browser URLs by scheme, and the full-text link.
#include "display/display_links.h"

#include <gtest/gtest.h>

#include "records/record.h"

namespace talum {
namespace {

using Kind = RichLinkAction::Kind;

// Expectations for one rich-text link. target is compared with navigator_link for kNavigator and
// with target for kShell, and ignored for other kinds.
struct RichCase {
  const char* link;
  Kind kind;
  int code;
  const char* target;      // navigator link or shell target
  const char* database;
  const char* format;
  const char* expression;
};

class RichLinkTest : public ::testing::TestWithParam<RichCase> {};

// The link's first character is its delimiter, and the link ends at the next occurrence of it.
// Text after that is not read.
TEST_P(RichLinkTest, ReadsTheLinkBetweenItsDelimiters) {
  const RichCase& c = GetParam();
  const RichLinkAction action = ReadRichLink(c.link);
  EXPECT_EQ(action.kind, c.kind);
  EXPECT_EQ(action.code, c.code);
  if (c.kind == Kind::kNavigator) {
    EXPECT_EQ(action.navigator_link, c.target);
  }
  if (c.kind == Kind::kShell) {
    EXPECT_EQ(action.target, c.target);
  }
  EXPECT_EQ(action.database, c.database);
  EXPECT_EQ(action.format, c.format);
  EXPECT_EQ(action.expression, c.expression);
}

// The cases cover search codes 1 and 2, code 0 and non-numeric codes as shell targets, a path code
// as a navigator link, a "?" form, no comma, a negative code and an empty link.
INSTANTIATE_TEST_SUITE_P(
    Links, RichLinkTest,
    ::testing::Values(
        // The visible text after the closing delimiter is not part of the link;
        // the expression keeps its commas.
        RichCase{"|1,,CAT,,A=Пушкин, А. С.|Пушкин, А. С.", Kind::kSearch, 1, "", "CAT", "", "A=Пушкин, А. С."},
        RichCase{"|2,,,BRIEF,K=ПОЭЗИЯ|поэзия", Kind::kSearch, 2, "", "", "BRIEF", "K=ПОЭЗИЯ"},
        // A label (a message number) after "@" is skipped with its comma.
        RichCase{"|2,@82,ATHR,FULLR,T=ГРОЗА|", Kind::kSearch, 2, "", "ATHR", "FULLR", "T=ГРОЗА"},
        RichCase{"|1,,CAT|", Kind::kSearch, 1, "", "CAT", "", ""},
        // Any character delimits, a Cyrillic one too.
        RichCase{"Ж1,,CAT,,K=ЛЕСЖлес", Kind::kSearch, 1, "", "CAT", "", "K=ЛЕС"},
        RichCase{"|0,,http://example.org/a b|", Kind::kShell, 0, "http://example.org/a b", "", "", ""},
        RichCase{"|0,/docs/guide.pdf|", Kind::kShell, 0, "/docs/guide.pdf", "", "", ""},
        RichCase{"|x,guide.pdf|", Kind::kShell, 0, "guide.pdf", "", "", ""},
        RichCase{"|5,10,CAT,page.htm|", Kind::kNavigator, 5, "TALUM:5,10,CAT,page.htm", "", "", ""},
        RichCase{"|?1&2|", Kind::kNavigator, 0, "TALUM:?1&2", "", "", ""},
        RichCase{"|no comma here|", Kind::kIgnore, 0, "", "", "", ""},
        RichCase{"|-1,CAT,,K=X|", Kind::kIgnore, -1, "", "", "", ""},
        RichCase{"", Kind::kIgnore, 0, "", "", "", ""}));

// TALUMFILE: gives the local path without the scheme. "about:blank#…" asks for a new resolution.
// TALUM: with code 3 and no query gives a percent-decoded "path,database,file"; with a query, or
// with code 4, it goes to the navigator. Other TALUM: text is decoded as a rich link.
TEST(BrowserLinkTest, SortsURLsByWhatTheDisplayDoesWithThem) {
  using B = BrowserLinkAction::Kind;
  struct Case {
    const char* url;
    B kind;
    const char* text;
  } cases[] = {
      {"TALUMFILE:/tmp/work/@TALUM_12_CAT_5_1_41.pdf", B::kLocalFile, "/tmp/work/@TALUM_12_CAT_5_1_41.pdf"},
      {"talumfile:/x", B::kLocalFile, "/x"},
      {"about:blank#", B::kResolveAgain, ""},
      {"about:blank#top", B::kResolveAgain, ""},
      {"TALUM:3,10,,blok_noch.htm", B::kServerFile, "10,,blok_noch.htm"},
      {"talum:3,10,,%D0%B0%20b.htm", B::kServerFile, "10,,а b.htm"},
      {"TALUM:3,10,,page.htm?p=2", B::kNavigator, "TALUM:3,10,,page.htm?p=2"},
      {"TALUM:4,anything", B::kNavigator, "TALUM:4,anything"},
      {"talum:%7C1,,CAT,,A=%D0%9F%7C", B::kRichLink, "|1,,CAT,,A=П|"},
      {"TALUM:nothing", B::kRichLink, "nothing"},
      {"http://example.org/?a=1&b=2", B::kOther, "http://example.org/?a=1&b=2"},
  };
  for (const Case& c : cases) {
    const BrowserLinkAction action = ReadBrowserLink(c.url);
    EXPECT_EQ(action.kind, c.kind) << c.url;
    EXPECT_EQ(action.text, c.text) << c.url;
  }
}

// The scheme is matched without regard to case. "TALUMFILE:" is not this scheme, and "talum"
// inside a host name does not count.
TEST(BrowserLinkTest, TalumLinksByTheirScheme) {
  EXPECT_TRUE(IsTalumLink("talum:3,10,,a.htm"));
  EXPECT_TRUE(IsTalumLink("TALUM:"));
  EXPECT_FALSE(IsTalumLink("TALUMFILE:/x"));
  EXPECT_FALSE(IsTalumLink("http://talum.example/"));
}

// Fields are inserted in list order, so a repeated tag gives several occurrences.
AnswerList Record(std::initializer_list<std::pair<int, const char*>> fields) {
  AnswerList record;
  RecNew(record);
  for (const auto& [tag, value] : fields) RecInsertField(record, tag, 0, value);
  return record;
}

TEST(FullTextLinkTest, TakesTheFirstOccurrenceThatGivesALink) {
  struct Case {
    AnswerList record;
    const char* link;
  } cases[] = {
      {Record({{200, "^aГроза"}}), ""},
      {Record({{951, "^Ablok_noch.htm^TНочь"}}), "TALUM:3,10,,blok_noch.htm"},
      {Record({{951, "^TБез файла"}, {951, "^Ihttp://example.org/doc%20one"}}), "http://example.org/doc one"},
      // Subfield I wins over A; parameters of a URL keep their "&".
      {Record({{951, "^Afile.htm^Ihttp://example.org/find?a=1&b=%D0%BB"}}), "http://example.org/find?a=1&b=л"},
      {Record({{951, "^Ia+b"}}), "a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(FullTextLink(c.record, 951), c.link);
}

}  // namespace
}  // namespace talum
