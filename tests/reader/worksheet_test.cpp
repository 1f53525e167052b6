// The worksheet of the retro-fund order and the rules of its elements: reading
// the file, the references of the mode parameters, the field value composed from
// the elements and a picked value spread over them.
#include "reader/worksheet.h"

#include <gtest/gtest.h>

#include "records/record.h"

namespace talum {
namespace {

AnswerList Lines(std::initializer_list<const char*> texts) {
  AnswerList lines;
  for (const char* text : texts) lines.push_back({text, 0});
  return lines;
}

TEST(WorksheetTest, ReadsBlocksOfTenLines) {
  const std::optional<std::vector<WorksheetElement>> elements = ReadWorksheet(Lines({
      "3",
      "A", "Шифр", "", "5302", "0", "", "", "Шифр издания", "", "",
      "B", "Автор", "", "x", "!2", "CAT,A=,", "", "", "", "",
      "*", "Текст",  // a block cut short at the end of the file
  }));
  ASSERT_TRUE(elements);
  ASSERT_EQ(elements->size(), 3u);
  EXPECT_EQ((*elements)[0].code, 'A');
  EXPECT_EQ((*elements)[0].help_topic, 5302);
  EXPECT_EQ((*elements)[0].help, "Шифр издания");
  EXPECT_EQ((*elements)[1].help_topic, kDefaultHelpTopic);
  EXPECT_TRUE((*elements)[1].picker_only);
  EXPECT_EQ((*elements)[1].mode, kModeDictionary);
  EXPECT_EQ((*elements)[2].code, '*');
  EXPECT_EQ((*elements)[2].name, "Текст");
  EXPECT_FALSE(ReadWorksheet({}));
  EXPECT_EQ(ReadWorksheet(Lines({"1000000", "A"}))->size(), 1u) << "no more elements than blocks";
  EXPECT_TRUE(ReadWorksheet(Lines({"-3", "A"}))->empty());
}

TEST(WorksheetTest, ReferencesOfTheModeParameters) {
  const FileReference menu = ReadFileReference("gorod.mnu\\\\1");
  EXPECT_EQ(menu.file, "gorod.mnu");
  EXPECT_FALSE(menu.common);
  EXPECT_EQ(menu.sort_column, 1);
  const FileReference tree = ReadFileReference("bbk.tre\\sys\\ —");
  EXPECT_TRUE(tree.common);
  EXPECT_EQ(tree.separator, " —");
  EXPECT_EQ(ReadFileReference("vidret.mnu").file, "vidret.mnu");
  const DictionaryReference dictionary = ReadDictionaryReference("cat,A=,v200^a,' ',v210", "RDR");
  EXPECT_EQ(dictionary.database, "CAT");
  EXPECT_EQ(dictionary.prefix, "A=");
  EXPECT_EQ(dictionary.format, "v200^a,' ',v210");
  EXPECT_EQ(ReadDictionaryReference(",K=", "rdr").database, "RDR");
  const std::vector<Option> options = ReadOptions("К\x1F\x1EКнига\x1F\x1EЖ\x1F\x1E\x1F\x1E*****\x1F\x1EX\x1F\x1EY");
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[1].caption, "Ж") << "the code stands for an empty text";
}

TEST(WorksheetTest, FieldValueFromTheElements) {
  const std::vector<WorksheetElement> elements = *ReadWorksheet(Lines({
      "3", "*", "", "", "", "", "", "", "", "", "", "a", "", "", "", "", "", "", "", "", "", "B", "", "", "", "", "", "",
      "", "", ""}));
  AnswerList record;
  RecNew(record);
  RecInsertField(record, 200, 0, "Текст^aЗаглавие^bАвтор");
  std::vector<std::string> values = ElementValues(record, 200, 1, elements);
  EXPECT_EQ(values, (std::vector<std::string>{"Текст", "Заглавие", "Автор"}));
  values[0].clear();
  EXPECT_EQ(ComposeFieldValue(elements, values), "^aЗаглавие^BАвтор");
  StoreFieldValue(record, 200, 1, ComposeFieldValue(elements, values));
  EXPECT_EQ(RecFieldValue(record, RecFindField(record, 200, 1)), "^aЗаглавие^BАвтор");
  StoreFieldValue(record, 200, 1, ComposeFieldValue(elements, {"", "", ""}));
  EXPECT_EQ(RecTagCount(record, 200), 0) << "all values empty delete the occurrence";
  StoreFieldValue(record, 200, 1, "Новое");
  EXPECT_EQ(RecTagCount(record, 200), 1);

  // A picked value with subfields of other elements fills those; the rest stays here.
  std::vector<std::string> picked(3);
  DistributePickedValue(elements, picked, 0, "остаток^AЗаглавие^bАвтор");
  EXPECT_EQ(picked, (std::vector<std::string>{"остаток", "Заглавие", "Автор"}));
}

// The number between "#" marks comes from the server: a line that is not
// there is never read.
TEST(WorksheetTest, FormattedTermValueReadsOnlyLinesThatExist) {
  auto answer = [](const std::string& text) { return AnswerList{{"0", 0}, {text, 1}}; };
  EXPECT_EQ(FormattedTermValue(answer("t#x#1#\x1F\x1Eone\x1F\x1Etwo")), "two");
  EXPECT_EQ(FormattedTermValue(answer("t#x#0#\x1F\x1Eone\x1F\x1Etwo")), "one");
  EXPECT_EQ(FormattedTermValue(answer("t#x#7#\x1F\x1Eone\x1F\x1Etwo")), "two") << "past the lines: line 2";
  EXPECT_EQ(FormattedTermValue(answer("t#x#-9#\x1F\x1Eone\x1F\x1Etwo")), "two") << "below them: line 2";
  EXPECT_EQ(FormattedTermValue(answer("t#x#1#\x1F\x1Eone")), "");
  EXPECT_EQ(FormattedTermValue({{"0", 0}}), "");
}

}  // namespace
}  // namespace talum
