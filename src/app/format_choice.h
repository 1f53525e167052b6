#pragma once
// Which display format a record gets. A chosen format is used as it is; the
// per-record choice ("*", the last item of the format selector) asks the
// database's format-selection table: a field's value, or what a format gives
// for the record, is matched against the table's value patterns.

#include <string>
#include <string_view>

#include "app/database_menus.h"
#include "format/format_engine.h"
#include "records/answer_list.h"

namespace talum {

inline constexpr std::string_view kFormatPerRecord = "*";

// True when `pattern` is at least as long as `value` and, position by position,
// each of its characters is "+" or the value's character; positions past the
// value's end must be "+". Both in the single-byte code page, upper-cased by
// the caller (the choice ignores letter case).
bool FormatPatternMatches(std::string_view pattern, std::string_view value);

// The format name for the record: `choice` itself unless it is "*"; else the
// name of the first table entry whose pattern matches the record's selecting
// value (cut to the table's width), "" when none does; without a table, the
// database's name.
std::string ChooseDisplayFormat(FormatEngine& engine, std::string_view database,
                                const FormatSelectionTable& table, std::string_view choice,
                                AnswerList& record);

// Formats a blank record (MFN 0, field 1 holding one blank) with the choice and
// drops the output: the formats a database shows first are then at hand before
// the reader's first record.
void FormatBlankRecord(FormatEngine& engine, std::string_view database, const FormatSelectionTable& table,
                       std::string_view choice);

}  // namespace talum
