#include "display/display_format_choice.h"

#include "format/format_engine.h"
#include "records/code_page.h"
#include "records/record.h"

namespace talum {
namespace {

std::string UpperAnsi(std::string_view ansi) { return Utf8ToAnsi(Utf8UpperCase(AnsiToUtf8(ansi))); }

}  // namespace

bool FormatPatternMatches(std::string_view pattern_ansi, std::string_view value_ansi) {
  if (pattern_ansi.size() < value_ansi.size()) return false;
  const std::string pattern = UpperAnsi(pattern_ansi);
  const std::string value = UpperAnsi(value_ansi);
  if (pattern.size() != pattern_ansi.size() || value.size() != value_ansi.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '+') continue;
    if (i >= value.size() || pattern[i] != value[i]) return false;
  }
  return true;
}

std::string FormatSelectingValue(const FormatSelectionTable& table, AnswerList& record, std::string_view database,
                                 FormatEngine& engine) {
  std::string value;
  if (table.tag > 0) {
    value = RecFieldValue(record, RecFindField(record, table.tag, 1));
  } else if (table.expression.starts_with('@')) {
    engine.FormatNamed(record, database, table.expression.substr(1) + ".PFT", value);
  } else if (!table.expression.empty()) {
    // The table was read into UTF-8: "!" tells the engine so.
    engine.FormatText(record, database, "!" + table.expression, value);
  }
  std::string ansi = Utf8ToAnsi(value);
  if (ansi.size() > static_cast<size_t>(table.width)) ansi.resize(static_cast<size_t>(table.width));
  return ansi;
}

std::string ChooseDisplayFormat(std::string_view choice, const FormatSelectionTable& table, AnswerList& record,
                                std::string_view database, FormatEngine& engine) {
  if (choice != kFormatPerRecordChoice) return std::string(choice);
  if (table.empty()) return std::string(database);
  const std::string value = FormatSelectingValue(table, record, database, engine);
  for (const auto& [pattern, format] : table.choices) {
    if (FormatPatternMatches(Utf8ToAnsi(pattern), value)) return format;
  }
  return {};
}

void FormatBlankRecord(FormatEngine& engine, std::string_view database, const FormatSelectionTable& table,
                       std::string_view choice) {
  AnswerList record;
  RecNew(record);
  RecInsertField(record, 1, 0, " ");
  const std::string format = ChooseDisplayFormat(choice, table, record, database, engine);
  if (format.empty()) return;
  AnswerList output;
  engine.FormatRecordByName(record, database, format, output);
}

}  // namespace talum
