/*
 * Picks the format name for a full display, either the reader's choice or, for "*", the table's
 * choice for the record. A blank record can also be formatted and its output dropped, so formats
 * are ready early.
 */
#include "display/display_format_choice.h"

#include "format/format_engine.h"
#include "records/record.h"

namespace talum {

std::string ChooseDisplayFormat(std::string_view choice, const FormatSelectionTable& table, AnswerList& record,
                                std::string_view database, FormatEngine& engine) {
  if (choice != kFormatPerRecordChoice) return std::string(choice);
  return ChooseFormatByTable(table, record, database, engine);
}

void FormatBlankRecord(FormatEngine& engine, std::string_view database, const FormatSelectionTable& table,
                       std::string_view choice) {
  AnswerList record;
  RecNew(record);
  RecInsertField(record, 1, 0, " ");
  const std::string format = ChooseDisplayFormat(choice, table, record, database, engine);
  // An empty name means no table pair matched, and nothing is formatted.
  if (format.empty()) return;
  AnswerList output;
  engine.FormatRecordByName(record, database, format, output);
}

}  // namespace talum
