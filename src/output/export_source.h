#pragma once
// Where the records of an export come from: portions of records, each an answer
// line tagged with its MFN whose text is the record in the stored one-line form
// (the answer of the server to the format "mpl,&ZUDUDA('+0')"). Sources over the
// command catalogue are in export_sources.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/answer_list.h"

namespace talum {

// The format the server answers with each record as text.
constexpr std::string_view kExportRecordFormat = "mpl,&ZUDUDA('+0')";

// A request for records that failed and ended the export.
struct SourceFailure {
  int exchange = 0;      // the command's result (1 when the exchange worked)
  int return_code = 0;   // the answer's return code when the server answered
  std::string request;   // what was asked, for the message ("records 1001 on")
};

class ExportSource {
 public:
  virtual ~ExportSource() = default;

  // Fills `portion` with the next records to export (none skipped by the source
  // is left in it). False when there are none left: the records are exhausted, or
  // a request failed (Failure() then says which).
  virtual bool NextPortion(AnswerList& portion) = 0;

  // Records fetched so far and the number expected in all (marked records, hits,
  // the size of the range; 0 while unknown), for the progress.
  virtual int64_t Fetched() const = 0;
  virtual int64_t Expected() const = 0;

  virtual const std::optional<SourceFailure>& Failure() const = 0;
};

}  // namespace talum
