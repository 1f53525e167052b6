/*
 * Prepares each record for export: it rebuilds the fields from a field selection table, pulls the
 * MARC leader data out of field 999, and converts the text to the file's code page. Only the DOS
 * coding needs a code page object, and opening it can throw when the encoder is constructed.
 */
#include "output/export_record.h"

#include <algorithm>
#include <stdexcept>

#include "output/iso2709_writer.h"
#include "records/record.h"

namespace talum {

int ReshapeByFst(FormatEngine& engine, std::string_view database, const std::vector<FstEntry>& entries,
                 AnswerList& record, AnswerList& scratch) {
  // The header lines are copied, or a fresh header is made when the record is shorter. The final
  // swap leaves the old record in scratch for the next call.
  scratch.assign(record.begin(), record.begin() + std::min<size_t>(record.size(), kRecordHeaderLines));
  if (scratch.size() < kRecordHeaderLines) RecNew(scratch);
  int first_failure = 0;
  AnswerList lines;
  for (const FstEntry& entry : entries) {
    if (entry.tag <= 0) continue;
    const int code = engine.FormatRecordByText(record, database, entry.format, lines);
    if (code != 0 && first_failure == 0) first_failure = code;
    for (TaggedLine& line : lines) scratch.push_back({std::move(line.text), entry.tag});
  }
  record.swap(scratch);
  return first_failure;
}

std::string TakeMarcLeaderData(AnswerList& record) {
  std::string leader_data;
  bool found = false;
  for (size_t i = kRecordHeaderLines; i < record.size(); ++i) {
    // The replacement happens before the leader test, so the returned leader data also has its "^"
    // replaced.
    std::replace(record[i].text.begin(), record[i].text.end(), '^', kIsoSubfieldDelimiter);
    if (!found && record[i].tag == kMarcLeaderTag) {
      found = true;
      leader_data = std::move(record[i].text);
      record.erase(record.begin() + static_cast<std::ptrdiff_t>(i));
      // After the erase, the next field has moved into index i, so i is stepped back to visit it.
      --i;
    }
  }
  return leader_data;
}

ExportEncoder::ExportEncoder(ExportCoding coding) : coding_(coding) {
  if (coding_ != ExportCoding::kDos) return;
  dos_ = SingleByteCodePage::Open("CP866");
  if (!dos_) throw std::runtime_error("the DOS code page (CP866) is not available");
}

void ExportEncoder::Encode(AnswerList& record) const {
  if (coding_ == ExportCoding::kUtf8) return;
  // The header lines are left unconverted; for UTF-8 nothing changes.
  for (size_t i = kRecordHeaderLines; i < record.size(); ++i) {
    std::string& text = record[i].text;
    text = coding_ == ExportCoding::kDos ? dos_->FromUtf8(text) : Utf8ToAnsi(text);
  }
}

}  // namespace talum
