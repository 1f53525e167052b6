// The display format of a record: the reader's choice, or per record through the
// format-selection table with its "+" patterns and value width.
#include "display/display_format_choice.h"

#include <gtest/gtest.h>

#include <map>

#include "format/format_engine.h"
#include "records/code_page.h"
#include "records/record.h"

namespace talum {
namespace {

// Format files of the database, by upper-cased name.
class FileHost : public FormatHost {
 public:
  std::map<std::string, std::string> files;
  std::string_view GetServerText(int, std::string_view, std::string_view file_name) override {
    const auto found = files.find(Utf8UpperCase(file_name));
    return found == files.end() ? std::string_view() : std::string_view(found->second);
  }
  int FormatVirtualRecord(std::string_view, std::string_view, const AnswerList&, AnswerList& answer) override {
    answer.clear();
    return 2;
  }
};

AnswerList Record(const char* kind) {
  AnswerList record;
  RecNew(record);
  RecInsertField(record, 200, 0, "^aГроза");
  if (*kind) RecInsertField(record, 920, 0, kind);
  return record;
}

FormatSelectionTable ByKind(int width, std::vector<std::pair<std::string, std::string>> choices) {
  FormatSelectionTable table;
  table.tag = 920;
  table.width = width;
  table.choices = std::move(choices);
  return table;
}

class FormatChoiceTest : public ::testing::Test {
 protected:
  std::string Choose(std::string_view choice, const FormatSelectionTable& table, const char* kind) {
    AnswerList record = Record(kind);
    return ChooseDisplayFormat(choice, table, record, "CAT", engine_);
  }

  FileHost host_;
  FormatEngine engine_{host_};
};

TEST_F(FormatChoiceTest, AChosenFormatIsUsedForEveryRecord) {
  EXPECT_EQ(Choose("FULLR", ByKind(3, {{"J+", "FULLH"}}), "J"), "FULLR");
}

TEST_F(FormatChoiceTest, WithoutATableTheFormatIsNamedAfterTheDatabase) {
  EXPECT_EQ(Choose("*", {}, "J"), "CAT");
}

TEST_F(FormatChoiceTest, PatternsMatchValuesUpToTheirLengthWithPlusForAnyCharacter) {
  const FormatSelectionTable table = ByKind(3, {{"J+", "JOURNAL"}, {"ASP", "ARTICLE"}, {"Ж++", "CYRILLIC"}});
  struct Case {
    const char* kind;
    const char* format;
  } cases[] = {
      {"J", "JOURNAL"},  {"JX", "JOURNAL"},  {"jx", "JOURNAL"},   // letter case ignored
      {"JXY", ""},                                                // longer than the pattern
      {"XJ", ""},        {"ASP", "ARTICLE"}, {"AS", ""},          // "P" is no "+"
      {"ж", "CYRILLIC"}, {"Жук", "CYRILLIC"},
      {"ASPX", "ARTICLE"},                                        // cut to the width first
      {"", ""},                                                   // no field: no value
  };
  for (const Case& c : cases) EXPECT_EQ(Choose("*", table, c.kind), c.format) << c.kind;
}

TEST_F(FormatChoiceTest, APatternOfPlusOnlyTakesEveryValueThatFits) {
  const FormatSelectionTable table = ByKind(5, {{"PAZK+", "FULLH"}, {"J++++", "FULLR"}, {"+++++", "OTHER"}});
  EXPECT_EQ(Choose("*", table, "PAZK"), "FULLH");
  EXPECT_EQ(Choose("*", table, "NJP"), "OTHER");
  EXPECT_EQ(Choose("*", table, ""), "OTHER");
}

TEST_F(FormatChoiceTest, AnExpressionOrAFormatFileComputesTheValue) {
  host_.files["KIND.PFT"] = "if p(v920) then 'J' else 'B' fi";
  FormatSelectionTable table = ByKind(2, {{"J", "JOURNAL"}, {"B", "BOOK"}});
  table.tag = -1;
  table.expression = "@KIND";
  EXPECT_EQ(Choose("*", table, "XYZ"), "JOURNAL");
  EXPECT_EQ(Choose("*", table, ""), "BOOK");
  // A format text of the table (read into UTF-8) with a Cyrillic literal.
  table.expression = "'Ж',v920";
  table.choices = {{"ЖJ", "CYRILLIC"}};
  EXPECT_EQ(Choose("*", table, "J"), "CYRILLIC");
}

}  // namespace
}  // namespace talum
