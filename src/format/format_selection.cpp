/*
 * Reads a database's format-selection table from its lines and uses it to pick a format name for
 * each record. ReadFormatSelectionTable builds the table once. ChooseFormatByTable then gets the
 * record's selecting value from FormatSelectingValue, in the single-byte code page, and tests each
 * choice's pattern against it with FormatPatternMatches; the first match wins. Patterns are kept
 * as UTF-8 and converted back before matching, so both sides are compared in the same code page.
 */
#include "format/format_selection.h"

#include <algorithm>

#include "format/format_engine.h"
#include "records/code_page.h"
#include "records/numbers.h"
#include "records/record.h"
#include "records/text_functions.h"

namespace talum {
namespace {

// Upper-cases single-byte text by way of UTF-8, where the case mapping works; a byte that does not
// survive the round trip can change the length, which FormatPatternMatches checks for.
std::string UpperAnsi(std::string_view ansi) { return Utf8ToAnsi(Utf8UpperCase(AnsiToUtf8(ansi))); }

}  // namespace

FormatSelectionTable ReadFormatSelectionTable(const AnswerList& ansi_lines) {
  FormatSelectionTable table;
  // The two header lines and at least one choice line are needed; fewer lines give the empty
  // table.
  if (ansi_lines.size() < 3) return table;
  const std::string first = AnsiToUtf8(TrimEnd(ansi_lines[0].text));
  const auto tag = ParseInt(first);
  // Only a positive integer names a field, so "200" gives tag 200, while "0" or "@SEL" is kept as
  // the expression.
  if (tag && *tag >= 1) {
    table.tag = *tag;
  } else {
    table.expression = first;
  }
  // A negative or unreadable width becomes 0.
  table.width = std::max(0, StrToIntDef(TrimEnd(ansi_lines[1].text), 0));
  for (size_t i = 2; i < ansi_lines.size(); ++i) {
    const std::string_view line = ansi_lines[i].text;
    const size_t blank = line.find(' ');
    // A line without any blank, or starting with "*", ends the choices, and the lines after it are
    // ignored.
    if (blank == std::string_view::npos || line.starts_with('*')) break;
    // The value ends at the first blank and the format starts one past the width: with width 5,
    // "ABC   BOOK" gives value "ABC" and the format from index 6, "BOOK".
    const size_t format_at = static_cast<size_t>(table.width) + 1;
    // A line too short to reach the format column gives an empty format name.
    const std::string_view format = format_at < line.size() ? TrimEnd(line.substr(format_at)) : "";
    table.choices.emplace_back(AnsiToUtf8(line.substr(0, blank)), Utf8UpperCase(AnsiToUtf8(format)));
  }
  // Resetting the whole table also drops the tag or expression, so a table without choices is
  // fully empty.
  if (table.choices.empty()) table = {};
  return table;
}

bool FormatPatternMatches(std::string_view pattern_ansi, std::string_view value_ansi) {
  // A pattern shorter than the value can never match, so this is tested before any conversion.
  if (pattern_ansi.size() < value_ansi.size()) return false;
  const std::string pattern = UpperAnsi(pattern_ansi);
  const std::string value = UpperAnsi(value_ansi);
  // If upper-casing changed either length, the positions no longer line up, so the match fails.
  if (pattern.size() != pattern_ansi.size() || value.size() != value_ansi.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // "+" matches any value character and also the positions past the value's end, so "AB++"
    // matches "AB", "ABC" and "ab12".
    if (pattern[i] == '+') continue;
    // Any other pattern character past the value's end fails, so the pattern may go on beyond the
    // value only with "+".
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
  // The cut counts bytes of the single-byte code page, one byte per character; width 0 leaves an
  // empty value.
  if (ansi.size() > static_cast<size_t>(table.width)) ansi.resize(static_cast<size_t>(table.width));
  return ansi;
}

std::string ChooseFormatByTable(const FormatSelectionTable& table, AnswerList& record, std::string_view database,
                                FormatEngine& engine) {
  // Without a table, the database's own name serves as the format name.
  if (table.empty()) return std::string(database);
  const std::string value = FormatSelectingValue(table, record, database, engine);
  for (const auto& [pattern, format] : table.choices) {
    // Patterns are tried in file order, so a later duplicate pattern never applies.
    if (FormatPatternMatches(Utf8ToAnsi(pattern), value)) return format;
  }
  return {};
}

}  // namespace talum
