/*
 * Tests the text export form, where each field is a line "#tag: value", a line of five asterisks
 * ends a record, and a CR at the end of a line is ignored. ReadTextFormLine reports the kind of
 * each line and adds a field line to the given list; WriteTextForm writes a record with CR LF
 * breaks.
 */
#include "records/text_export_form.h"

#include <gtest/gtest.h>

#include "records/record.h"

namespace talum {
namespace {

// Only one blank after the colon is dropped, so a second one stays in the value; the tag must be
// digits that fit, and four asterisks do not end a record.
TEST(TextExportFormTest, ReadsLines) {
  const struct {
    const char* line;
    TextFormLine kind;
    int tag;
    const char* value;
  } cases[] = {
      {"#200: ^aTitle", TextFormLine::kField, 200, "^aTitle"},
      {"#200:^aTitle\r", TextFormLine::kField, 200, "^aTitle"},
      {"#10: ", TextFormLine::kField, 10, ""},
      {"#5:  two blanks", TextFormLine::kField, 5, " two blanks"},
      {"#7: a: b", TextFormLine::kField, 7, "a: b"},
      {"*****", TextFormLine::kRecordEnd, 0, ""},
      {"*****\r", TextFormLine::kRecordEnd, 0, ""},
      {"", TextFormLine::kBlank, 0, ""},
      {"\r", TextFormLine::kBlank, 0, ""},
      {"200: x", TextFormLine::kMalformed, 0, ""},
      {"#: x", TextFormLine::kMalformed, 0, ""},
      {"#2a: x", TextFormLine::kMalformed, 0, ""},
      {"#-2: x", TextFormLine::kMalformed, 0, ""},
      {"#99999999999: x", TextFormLine::kMalformed, 0, ""},
      {"#200 x", TextFormLine::kMalformed, 0, ""},
      {"****", TextFormLine::kMalformed, 0, ""},
  };
  for (const auto& c : cases) {
    AnswerList rec;
    EXPECT_EQ(ReadTextFormLine(c.line, rec), c.kind) << c.line;
    if (c.kind != TextFormLine::kField) continue;
    ASSERT_EQ(RecFieldCount(rec), 1) << c.line;
    EXPECT_EQ(RecFieldTag(rec, 1), c.tag);
    EXPECT_EQ(RecFieldValue(rec, 1), c.value);
  }
}

TEST(TextExportFormTest, RoundTrip) {
  AnswerList rec;
  RecNew(rec);
  RecInsertField(rec, 200, 0, "^aT");
  RecInsertField(rec, 700, 0, "");
  RecInsertField(rec, 200, 0, "second");
  std::string text;
  WriteTextForm(rec, text);
  EXPECT_EQ(text, "#200: ^aT\r\n#700: \r\n#200: second\r\n*****\r\n");
  AnswerList back;
  RecNew(back);
  size_t start = 0;
  // The text is cut at each LF, which leaves the CR for ReadTextFormLine to drop; the loop ends
  // because the last LF is the final byte.
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    ReadTextFormLine(std::string_view(text).substr(start, end - start), back);
    start = end + 1;
  }
  // The empty 700 value survives the trip, and the record-end line adds nothing to the list.
  EXPECT_EQ(back, rec);
}

}  // namespace
}  // namespace talum
