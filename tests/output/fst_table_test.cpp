// Field selection tables: their lines, nested includes and the bounds that keep
// an include cycle from running away.
#include "output/fst_table.h"

#include <gtest/gtest.h>

#include <map>

namespace talum {
namespace {

// Tables in memory, by upper-cased name; counts the fetches.
class Tables {
 public:
  explicit Tables(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}

  FstTable Load(std::string_view name) {
    return LoadFstTable(name, [this](std::string_view table) {
      // Every fetch is counted, including the top table and each include, so the bound test can
      // check how many were made.
      ++fetches;
      // The key is the asked name plus ".FST", upper-cased, so "@Part" finds PART.FST. An unknown
      // name gets empty text.
      std::string key = std::string(table) + ".FST";
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const auto it = texts_.find(key);
      return it == texts_.end() ? std::string() : it->second;
    });
  }

  int fetches = 0;

 private:
  std::map<std::string, std::string> texts_;
};

std::vector<int> Tags(const FstTable& table) {
  std::vector<int> tags;
  for (const FstEntry& entry : table.entries) tags.push_back(entry.tag);
  return tags;
}

TEST(FstTableTest, LineIsTagMethodAndFormat) {
  struct Case {
    std::string line;
    FstEntry entry;
  };
  // A line splits at its first two runs of spaces or tabs into tag, method and format; the format
  // keeps its inner spaces. A tag that is no number becomes 0, and missing parts are left empty.
  const Case cases[] = {
      {"200 0 v200^a", {200, "0", "v200^a"}},
      {"245 0 '10^a'v200^a,| :^b|v200^e", {245, "0", "'10^a'v200^a,| :^b|v200^e"}},
      {"  700   4  v700^a, ' ' v701", {700, "4", "v700^a, ' ' v701"}},
      {"0 0 'nothing'", {0, "0", "'nothing'"}},
      {"K= 0 v200", {0, "0", "v200"}},  // a tag that is not a number makes no field
      {"20", {20, "", ""}},
      {"20\t0\tv20", {20, "0", "v20"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFstLine(c.line), c.entry) << c.line;
}

TEST(FstTableTest, NestedIncludesKeepTheOrderOfLines) {
  // Lines starting with "@" include another table in place of the line. CRLF endings and blank
  // lines are accepted.
  Tables tables({{"MAIN.FST", "1 0 v1\r\n@Part\r\n\r\n4 0 v4\r\n"},
                 {"PART.FST", "2 0 v2\n@inner\n"},
                 {"INNER.FST", "3 0 v3"}});
  const FstTable table = tables.Load("MAIN");
  ASSERT_EQ(Tags(table), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(table.entries[2].format, "v3");
  EXPECT_TRUE(table.skipped_includes.empty());
  EXPECT_FALSE(table.truncated);
}

TEST(FstTableTest, MissingTableAndMissingInclude) {
  // OTHER does not exist and gives no entries. The unknown "@NOSUCH" and the nameless "@ " are
  // kept as written in skipped_includes, and loading goes on after them.
  Tables tables(std::map<std::string, std::string>{{"MAIN.FST", "1 0 v1\n@NOSUCH\n@ \n2 0 v2\n"}});
  EXPECT_TRUE(tables.Load("OTHER").entries.empty());
  const FstTable table = tables.Load("MAIN");
  EXPECT_EQ(Tags(table), (std::vector<int>{1, 2}));
  EXPECT_EQ(table.skipped_includes, (std::vector<std::string>{"@NOSUCH", "@ "}));
}

TEST(FstTableTest, IncludeCyclesEnd) {
  // A table including itself, and two including each other (names in any case).
  Tables tables({{"SELF.FST", "1 0 v1\n@self\n2 0 v2\n"},
                 {"A.FST", "1 0 va\n@B\n"},
                 {"B.FST", "2 0 vb\n@a\n"}});
  FstTable table = tables.Load("SELF");
  EXPECT_EQ(Tags(table), (std::vector<int>{1, 2}));
  EXPECT_EQ(table.skipped_includes, (std::vector<std::string>{"@self"}));

  table = tables.Load("A");
  EXPECT_EQ(Tags(table), (std::vector<int>{1, 2}));
  EXPECT_EQ(table.skipped_includes, (std::vector<std::string>{"@a"}));
}

TEST(FstTableTest, IncludesThatDoubleAtEveryLevelAreBounded) {
  // L0 includes L1 twice, L1 includes L2 twice ... : 2^40 lines unbounded.
  std::map<std::string, std::string> texts;
  // Level n holds one entry tagged n + 1 and includes level n + 1 twice.
  for (int level = 0; level < 40; ++level) {
    const std::string next = "@L" + std::to_string(level + 1) + "\n";
    texts["L" + std::to_string(level) + ".FST"] = std::to_string(level + 1) + " 0 v1\n" + next + next;
  }
  texts["L40.FST"] = "999 0 v999\n";
  Tables tables(std::move(texts));
  const FstTable table = tables.Load("L0");
  // Fetches stay within kMaxFstIncludes includes plus the top table.
  EXPECT_LE(tables.fetches, kMaxFstIncludes + 1);
  EXPECT_LE(table.entries.size(), kMaxFstLines);
  EXPECT_FALSE(table.skipped_includes.empty());
  // Nothing deeper than the depth bound was expanded.
  for (const FstEntry& entry : table.entries) EXPECT_LE(entry.tag, kMaxFstIncludeDepth + 1);
}

TEST(FstTableTest, LinesPastTheBoundAreDropped) {
  std::string text;
  // Five lines past kMaxFstLines, in a table that includes nothing.
  for (size_t i = 0; i < kMaxFstLines + 5; ++i) text += "1 0 v1\n";
  Tables tables(std::map<std::string, std::string>{{"BIG.FST", text}});
  const FstTable table = tables.Load("BIG");
  EXPECT_EQ(table.entries.size(), kMaxFstLines);
  EXPECT_TRUE(table.truncated);
}

TEST(FstTableTest, MarcTablesByName) {
  struct Case {
    std::string name;
    std::string list;
    bool marc;
  };
  // The name is looked up in the comma-separated list without regard to case. An empty name or an
  // empty list never counts as MARC.
  const Case cases[] = {
      {"MARC", "MARC", true},       {"marc", "MARC", true},      {"USMARC", "MARC,USMARC", true},
      {"BRIEFEXP", "MARC", false},  {"", "MARC", false},         {"MARC", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsMarcTable(c.name, c.list), c.marc) << c.name << " in " << c.list;
}

}  // namespace
}  // namespace talum
