/*
 * Chooses the display format for a record and formats a blank record with it. The selection table
 * either names a field tag, whose first occurrence gives the selecting value, or holds an
 * expression that the format engine evaluates on the record. That value is uppercased, converted
 * to the single-byte code page, cut to the table's width and compared with each pattern in order.
 * A fixed choice bypasses the table, and an empty table selects the database's name.
 */
#include "app/format_choice.h"

#include "records/code_page.h"
#include "records/record.h"

namespace talum {
namespace {

// The value that selects the record's format, in the single-byte code page.
std::string SelectingValue(FormatEngine& engine, std::string_view database, const FormatSelectionTable& table,
                           AnswerList& record) {
  std::string value;
  // A missing field gives an empty value, which still goes through the patterns.
  if (table.tag > 0) {
    value = RecFieldValue(record, RecFindField(record, table.tag, 1));
  } else {
    // "@NAME" is the file NAME.PFT of the database; any other line a format
    // text, which the table reader has made UTF-8.
    const bool named = !table.expression.empty() && table.expression.front() == '@';
    // "@NAME" becomes the line "@NAME.PFT", and any other expression is prefixed with "!".
    AnswerList lines{{named ? table.expression + ".PFT" : "!" + table.expression, 0}};
    AnswerList output;
    engine.FormatRecordByLines(record, database, lines, output);
    // Several output lines are joined with "\n".
    for (size_t i = 0; i < output.size(); ++i) value += (i ? "\n" : "") + output[i].text;
  }
  std::string ansi = Utf8ToAnsi(Utf8UpperCase(value));
  // A negative width keeps the whole value; a width of 3 cuts "ABCDE" to "ABC".
  if (table.width >= 0 && ansi.size() > static_cast<size_t>(table.width)) ansi.resize(static_cast<size_t>(table.width));
  return ansi;
}

}  // namespace

// The pattern may not be shorter than the value, and '+' matches any byte, or none past the
// value's end. For example, "AB++" matches "AB" and "ABXY" but not "A", "ABXYZ" or "AC".
bool FormatPatternMatches(std::string_view pattern, std::string_view value) {
  if (pattern.size() < value.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '+') continue;
    if (i >= value.size() || pattern[i] != value[i]) return false;
  }
  return true;
}

// Patterns are converted the same way as the value, and the first pattern that matches wins. No
// match returns an empty string.
std::string ChooseDisplayFormat(FormatEngine& engine, std::string_view database, const FormatSelectionTable& table,
                                std::string_view choice, AnswerList& record) {
  if (choice != kFormatPerRecord) return std::string(choice);
  if (table.empty()) return std::string(database);
  const std::string value = SelectingValue(engine, database, table, record);
  for (const auto& [pattern, format] : table.choices)
    if (FormatPatternMatches(Utf8ToAnsi(Utf8UpperCase(pattern)), value)) return format;
  return {};
}

// The record gets field 1 holding a single space. An empty choice result skips the formatting, and
// the formatted lines are not returned.
void FormatBlankRecord(FormatEngine& engine, std::string_view database, const FormatSelectionTable& table,
                       std::string_view choice) {
  AnswerList record;
  RecNew(record);
  RecInsertField(record, 1, 0, " ");
  const std::string format = ChooseDisplayFormat(engine, database, table, choice, record);
  if (format.empty()) return;
  AnswerList output;
  engine.FormatRecordByName(record, database, format, output);
}

}  // namespace talum
