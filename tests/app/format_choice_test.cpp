// The per-record format choice: the format-selection table's patterns against
// a field's value or a format's output.
#include "app/format_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "format/folder_format_host.h"
#include "records/record.h"

namespace talum {
namespace {

// '+' stands for any character or for the end of the value, so "+++++" matches the empty value;
// the match starts at the first character ("J++++" fails on "NJ"), and characters past the pattern
// fail it ("AB" on "ABC").
TEST(FormatPatternTest, PlusMatchesAnyCharacterAndTheEndOfTheValue) {
  struct Case {
    const char* pattern;
    const char* value;
    bool matches;
  };
  const Case cases[] = {
      {"PAZK+", "PAZK", true},   {"PAZK+", "PAZKX", true}, {"+++++", "", true},
      {"PAZK+", "", false},      {"J++++", "NJ", false},   {"NJ+++", "NJ", true},
      {"AB", "ABC", false},      {"A+C", "ABC", true},     {"A+C", "ABD", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatPatternMatches(c.pattern, c.value), c.matches) << c.pattern << " / " << c.value;
}

// A tag of 0 or less leaves the new record without any field.
AnswerList Record(int tag, const std::string& value) {
  AnswerList record;
  RecNew(record);
  if (tag > 0) RecInsertField(record, tag, 0, value);
  return record;
}

class FormatChoiceTest : public ::testing::Test {
 protected:
  // Writes the selecting format SEL.PFT into a folder of its own for each test, removed again by
  // the destructor.
  FormatChoiceTest() {
    std::filesystem::create_directories(folder_);
    // The selecting format: field 920, or "DOC" when there is none.
    std::ofstream(folder_ / "SEL.PFT") << "if p(v920) then v920 else 'DOC' fi";
  }
  ~FormatChoiceTest() override { std::filesystem::remove_all(folder_); }

  // The test name in the folder keeps tests from sharing or removing each other's files.
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() /
      ("talum-choice-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  FolderFormatHost host_{folder_};
  FormatEngine engine_{host_};
};

TEST_F(FormatChoiceTest, TableByTagByFormatAndWithoutTable) {
  FormatSelectionTable by_tag;
  by_tag.tag = 920;
  by_tag.width = 5;
  by_tag.choices = {{"PAZK+", "FULLH"}, {"J++++", "FULLR"}, {"NJ+++", "FULLR"}, {"ДИС++", "DISS"}};
  // With tag -1 the value to match comes from formatting the record with @SEL, so a record without
  // 920 yields "DOC" and matches the extra "DOC++" choice.
  FormatSelectionTable by_format = by_tag;
  by_format.tag = -1;
  by_format.expression = "@SEL";
  by_format.choices.push_back({"DOC++", "PLAIN"});

  struct Case {
    const FormatSelectionTable* table;
    int tag;
    const char* value;
    const char* format;
  };
  // An empty table makes the database's name, "CAT", the format.
  const FormatSelectionTable none;
  const Case cases[] = {
      {&by_tag, 920, "PAZK", "FULLH"},     {&by_tag, 920, "pazk", "FULLH"},  // letter case ignored
      {&by_tag, 920, "NJ", "FULLR"},       {&by_tag, 920, "дис", "DISS"},    // Cyrillic compared in the code page
      {&by_tag, 920, "PAZKXYZ", "FULLH"},  // cut to the width
      {&by_tag, 920, "ASP", ""},           {&by_tag, 0, "", ""},
      {&by_format, 920, "J", "FULLR"},     {&by_format, 0, "", "PLAIN"},
      {&none, 920, "J", "CAT"},
  };
  for (const Case& c : cases) {
    AnswerList record = Record(c.tag, c.value);
    EXPECT_EQ(ChooseDisplayFormat(engine_, "CAT", *c.table, kFormatPerRecord, record), c.format)
        << c.value << (c.table == &by_format ? " (by format)" : "");
  }
  AnswerList record = Record(920, "PAZK");
  // Any format other than kFormatPerRecord is returned as given, whatever the table says.
  EXPECT_EQ(ChooseDisplayFormat(engine_, "CAT", by_tag, "FIELDS", record), "FIELDS") << "a chosen format";
}

}  // namespace
}  // namespace talum
