/*
 * Reads and writes the text form of records one line at a time. ReadTextFormLine appends each
 * field line to the caller's record and reports the kind of line it saw, so the caller decides
 * what to do at a record end.
 */
#include "records/text_export_form.h"

#include "records/numbers.h"
#include "records/record.h"

namespace talum {

TextFormLine ReadTextFormLine(std::string_view line, AnswerList& record) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return TextFormLine::kBlank;
  if (line == kTextFormRecordEnd) return TextFormLine::kRecordEnd;
  if (line.front() != '#') return TextFormLine::kMalformed;
  const size_t colon = line.find(':');
  // A colon at offset 1 means "#:" with no tag digits.
  if (colon == std::string_view::npos || colon == 1) return TextFormLine::kMalformed;
  const std::string_view digits = line.substr(1, colon - 1);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return TextFormLine::kMalformed;
  const auto tag = ParseInt(digits);
  if (!tag) return TextFormLine::kMalformed;
  std::string_view value = line.substr(colon + 1);
  if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  if (record.size() < kRecordHeaderLines) RecNew(record);
  record.push_back({std::string(value), *tag});
  return TextFormLine::kField;
}

void WriteTextForm(const AnswerList& record, std::string& out) {
  // Only the fields are written; the header lines holding the status and the MFN are not.
  for (size_t i = kRecordHeaderLines; i < record.size(); ++i) {
    out += '#';
    out += std::to_string(record[i].tag);
    out += ": ";
    out += record[i].text;
    out += "\r\n";
  }
  out += kTextFormRecordEnd;
  out += "\r\n";
}

}  // namespace talum
