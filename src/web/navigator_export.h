#pragma once
// The export of a navigator page (command 7): which records, and how each is
// written. The text form writes each field as "#", tag, ": ", value and a line
// "*****" after each record; the ISO form writes ISO 2709 records.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"

namespace talum {

// The most records one page exports by an MFN range.
inline constexpr int kMaxExportRange = 1000000;

// The MFNs of an export range: `from` and `to` as the request gives them (0
// when absent; either stands for the other), kept within 1 .. highest MFN and
// at most kMaxExportRange long. Empty when the request names neither or the
// range holds no record.
std::vector<int> ExportRange(int from, int to, int highest_mfn);

// One record in the text form, CR LF line ends.
std::string TextExportRecord(const AnswerList& record);

// The full-text files of a record: the field's subfield I (an address to
// download) or subfield A (a server file of the database's documents).
struct FullTextSource {
  std::string address;      // http or https only
  std::string server_file;  // a bare file name
  std::string local_name;   // the name in the export folder
};
std::vector<FullTextSource> FullTextSources(const AnswerList& record, int tag);

// Downloads an http or https address into `path`; false when it fails.
bool DownloadFile(const std::string& address, const std::string& path);

}  // namespace talum
