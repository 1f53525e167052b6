#pragma once
// What the export does to each record before writing it: reshaping by a field
// selection table, the MARC preparation and the code page of the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/format_engine.h"
#include "output/fst_table.h"
#include "records/answer_list.h"
#include "records/code_page.h"

namespace talum {

enum class ExportCoding { kUtf8, kWindows, kDos };

constexpr int kMarcLeaderTag = 999;

// Replaces `record` by a new record with the same header lines, built from the
// table: for each entry with a tag above 0, the old record is formatted with the
// entry's format and every output line becomes a field with the entry's tag, in
// order. Returns 0, or the result code of the first format that failed (the
// output it wrote up to the failure is kept). `scratch` is reused between calls.
int ReshapeByFst(FormatEngine& engine, std::string_view database, const std::vector<FstEntry>& entries,
                 AnswerList& record, AnswerList& scratch);

// MARC preparation: every "^" of the fields becomes byte 31; the first field 999
// is removed and its text returned as the leader data ("" when there is none).
std::string TakeMarcLeaderData(AnswerList& record);

// Converts the field texts from UTF-8 to the file's code page: "Windows" is the
// single-byte page of the workstation (Windows-1251 unless configured), "DOS" the
// DOS Cyrillic page (CP866). Characters the page lacks become '?'.
class ExportEncoder {
 public:
  // Throws std::runtime_error when iconv lacks the DOS page.
  explicit ExportEncoder(ExportCoding coding);
  ExportCoding coding() const { return coding_; }
  void Encode(AnswerList& record) const;

 private:
  ExportCoding coding_;
  std::optional<SingleByteCodePage> dos_;
};

}  // namespace talum
