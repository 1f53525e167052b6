// Worksheets: the field worksheet skips its pages, the element worksheet
// reads no more blocks than it declares or holds, and a short last block
// leaves its missing lines empty.
#include "records/worksheet.h"

#include <gtest/gtest.h>

#include "records/record.h"

namespace talum {
namespace {

// Blocks of four lines: key, name, (unused), help topic.
constexpr int kBlock = 4;

TEST(WorksheetTest, FieldWorksheetSkipsItsPages) {
  const AnswerList lines = SplitLines(
      "1\r\nPage\r\n24\r\n"
      "10\r\nISBN\r\n\r\n5301\r\n"
      "200\r\nTitle\r\n\r\n5301\r\n"
      "700\r\nAuthor");
  const std::vector<WorksheetEntry> fields = ReadFieldWorksheet(lines, kBlock);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].key, "10");
  EXPECT_EQ(fields[1].name, "Title");
  EXPECT_EQ(fields[1].help_topic, "5301");
  EXPECT_EQ(fields[2].key, "700");
  EXPECT_EQ(fields[2].help_topic, "") << "the last block is short";
  EXPECT_TRUE(ReadFieldWorksheet(SplitLines("9\r\na\r\nb"), kBlock).empty()) << "pages past the end";
}

TEST(WorksheetTest, ElementWorksheetReadsTheBlocksItDeclaresAndHolds) {
  struct Case {
    const char* text;
    size_t count;
  };
  const Case cases[] = {
      {"2\r\na\r\nMain\r\n\r\n1\r\ne\r\nOther\r\n\r\n1\r\nx\r\nBeyond", 2},  // a third block not declared
      {"99\r\na\r\nMain", 1},                                               // declared beyond the file
      {"-3\r\na\r\nMain", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadElementWorksheet(SplitLines(c.text), kBlock).size(), c.count) << c.text;
  const auto elements = ReadElementWorksheet(SplitLines(cases[0].text), kBlock);
  EXPECT_EQ(elements[1].key, "e");
  EXPECT_EQ(elements[1].name, "Other");
}

}  // namespace
}  // namespace talum
