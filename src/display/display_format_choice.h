#pragma once
// Which format shows a record in full: the one the reader chose in the format
// selector, or, for the per-record choice "*", the one the database's
// format-selection table gives for the record's selecting value.

#include <string>
#include <string_view>

#include "records/answer_list.h"
#include "station/database_menus.h"

namespace talum {

class FormatEngine;

// The format selector's choice of the per-record item.
inline constexpr std::string_view kFormatPerRecordChoice = "*";

// Whether a table pattern matches a value, both in the single-byte code page:
// the pattern is at least as long as the value, every pattern character is "+"
// or the value's character (letter case ignored), and the pattern goes on with
// "+" only beyond the value's end.
bool FormatPatternMatches(std::string_view pattern_ansi, std::string_view value_ansi);

// The value that selects the record's format: the first occurrence of the
// table's field, or the output of its expression ("@NAME" runs the format file
// NAME.PFT of the database, anything else is a format text), in the single-byte
// code page and cut to the table's width.
std::string FormatSelectingValue(const FormatSelectionTable& table, AnswerList& record, std::string_view database,
                                 FormatEngine& engine);

// The format name for the record: `choice` unless it is "*"; the database's name
// when there is no table; else the format of the first pair whose pattern
// matches, or empty when none does.
std::string ChooseDisplayFormat(std::string_view choice, const FormatSelectionTable& table, AnswerList& record,
                                std::string_view database, FormatEngine& engine);

// Formats a blank record (MFN 0, field 1 holding one blank) with the choice and
// drops the output: the formats a database shows first are then at hand before
// the reader's first record.
void FormatBlankRecord(FormatEngine& engine, std::string_view database, const FormatSelectionTable& table,
                       std::string_view choice);

}  // namespace talum
