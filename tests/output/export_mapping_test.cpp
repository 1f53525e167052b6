// The mapping table of the reference exports: reading it, and running it on a
// record.
#include "output/export_mapping.h"

#include <gtest/gtest.h>

#include "format/folder_format_host.h"
#include "memory_source.h"

namespace talum {
namespace {

using E = ExportElement;

// Element names match without regard to case and are split from the format by spaces or tabs, even
// after leading spaces. Trailing spaces leave the format, and a name alone gives an empty format.
// Lines starting with "*" and blank lines are dropped. A line whose name is no element goes,
// whole, to unknown_lines.
TEST(ExportMappingTest, ReadsElementLinesAndPassesOverTheRest) {
  const ExportMapping mapping = ParseExportMapping(
      "* a comment\r\n"
      "\r\n"
      "TITLE   v200^a\r\n"
      "author\t(v700^a/)\n"
      "  author v701^a\n"
      "pages\n"
      "volume  if p(v200^v) then v200^v fi  \n"
      "shelf v903\n");
  EXPECT_EQ(mapping.entries, (std::vector<ExportMappingEntry>{{E::kTitle, "v200^a"},
                                                               {E::kAuthor, "(v700^a/)"},
                                                               {E::kAuthor, "v701^a"},
                                                               {E::kPages, ""},
                                                               {E::kVolume, "if p(v200^v) then v200^v fi"}}));
  EXPECT_EQ(mapping.unknown_lines, std::vector<std::string>{"shelf v903"});
  EXPECT_FALSE(mapping.truncated);

  std::string long_table;
  // The loop runs kMaxMappingLines + 1 times, one line past the bound, so exactly kMaxMappingLines
  // entries are kept and truncated is set.
  for (size_t i = 0; i <= kMaxMappingLines; ++i) long_table += "notes v300\n";
  const ExportMapping cut = ParseExportMapping(long_table);
  EXPECT_EQ(cut.entries.size(), kMaxMappingLines);
  EXPECT_TRUE(cut.truncated);
}

TEST(ExportMappingTest, EveryOutputLineIsAValueInTableOrder) {
  FolderFormatHost host("");
  FormatEngine engine(host);
  // MFN 7 with one 700, two 701, a 200 and a 920 field.
  AnswerList record = ::talum::testing::Record(
      7, {{"^aИльф^bИ.", 700}, {"^aПетров^bЕ.", 701}, {"^aКатаев^bВ.", 701}, {"^aРоман", 200}, {"ASP", 920}});
  const ExportMapping mapping = ParseExportMapping(
      "author v700^a,|, |v700^b\n"
      "author (v701^a,|, |v701^b/)\n"
      "type if v920='ASP' then 'article' fi\n"
      "title '  'v200^a'  '\n"
      "pages v215^a\n"
      "notes if then\n");
  MappedRecord mapped;
  AnswerList lines;
  // The "if then" format cannot run, so MapRecord returns nonzero, yet every other line is still
  // mapped.
  EXPECT_NE(MapRecord(engine, "CAT", mapping, record, mapped, lines), 0);  // the failing notes line
  EXPECT_EQ(mapped.mfn, 7);
  // Author values follow table order: the 700 line first, then one value per output line of the
  // 701 repeat group.
  EXPECT_EQ(mapped[E::kAuthor], (std::vector<std::string>{"Ильф, И.", "Петров, Е.", "Катаев, В."}));
  EXPECT_EQ(mapped[E::kTitle], std::vector<std::string>{"Роман"});
  // v215 is absent, and an empty result adds no value.
  EXPECT_TRUE(mapped[E::kPages].empty());
  // The type line gives 'article' because v920 is 'ASP', and DocumentKindOf reads that back as
  // kArticle.
  EXPECT_EQ(DocumentKindOf(mapped), DocumentKind::kArticle);
}

}  // namespace
}  // namespace talum
