#pragma once
// Which format shows a record in full: the one the reader chose in the format
// selector, or, for the per-record choice "*", the one the database's
// format-selection table gives for the record's selecting value.

#include <string>
#include <string_view>

#include "format/format_selection.h"
#include "records/answer_list.h"
#include "station/database_menus.h"

namespace talum {

class FormatEngine;

// The format selector's choice of the per-record item.
inline constexpr std::string_view kFormatPerRecordChoice = "*";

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
