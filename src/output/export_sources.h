#pragma once
// The record sources of an export over the command catalogue: the search result
// (all of it, without the marked records, or within an MFN range), a list of MFNs
// (the marked records), and an MFN range of the database. Each asks the server for
// one portion at a time, so memory stays bounded whatever the number of records.
// Lines with a negative tag and records the server could not give (deleted or
// missing: an empty text) are left out, unless AskWith keeps the empty ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/exchange_engine.h"
#include "output/export_source.h"

namespace talum {

constexpr int kDefaultExportPortion = 1000;

struct MfnRange {
  int32_t from = 1;
  int32_t to = 0;
};

class ServerExportSource : public ExportSource {
 public:
  int64_t Fetched() const override { return fetched_; }
  int64_t Expected() const override { return expected_; }
  const std::optional<SourceFailure>& Failure() const override { return failure_; }

  // The print run asks for the records formatted by a display format instead of
  // as text, and keeps those whose text is empty: they count in its summary.
  void AskWith(std::string format, bool keep_empty_texts);

 protected:
  ServerExportSource(ExchangeEngine& engine, std::string database, int portion_size);

  // Whether the command succeeded with a return code of 0 or more in line 0;
  // records the failure otherwise.
  bool Succeeded(int result, std::string request);
  // Appends the lines of answer_ from `first` that hold a record.
  void TakeRecords(size_t first, AnswerList& portion);

  ExchangeEngine& engine_;
  std::string database_;
  int portion_size_;
  std::string format_{kExportRecordFormat};
  bool keep_empty_ = false;
  AnswerList answer_;
  int64_t fetched_ = 0;
  int64_t expected_ = 0;
  std::optional<SourceFailure> failure_;
};

// The search result of a query (a plain, "?" sequential or "!" full-text query, as
// RunSearchQuery runs it), asked for again for each portion from the next hit on.
// `skip` leaves out those MFNs (the marked records); `range` keeps only records
// within it, the first one above it ending the export.
class SearchExportSource : public ServerExportSource {
 public:
  SearchExportSource(ExchangeEngine& engine, std::string database, std::string query,
                     int portion_size = kDefaultExportPortion, std::vector<int32_t> skip = {},
                     std::optional<MfnRange> range = std::nullopt);
  bool NextPortion(AnswerList& portion) override;

 private:
  std::string query_;
  std::vector<int32_t> skip_;  // sorted
  std::optional<MfnRange> range_;
  bool done_ = false;
};

// The records of a list of MFNs, in the list's order (command G with the MFNs).
class MfnListExportSource : public ServerExportSource {
 public:
  MfnListExportSource(ExchangeEngine& engine, std::string database, std::vector<int32_t> mfns,
                      int portion_size = kDefaultExportPortion);
  bool NextPortion(AnswerList& portion) override;

 private:
  std::vector<int32_t> mfns_;
  AnswerList request_;
};

// The records of an MFN range of the database (command G with a range). The caller
// caps the range at the highest MFN.
class MfnRangeExportSource : public ServerExportSource {
 public:
  MfnRangeExportSource(ExchangeEngine& engine, std::string database, MfnRange range,
                       int portion_size = kDefaultExportPortion);
  bool NextPortion(AnswerList& portion) override;

 private:
  MfnRange range_;
  AnswerList request_;
};

// The highest MFN of a database from the answer of GetMaxMfn: line 0 less one; 0
// when line 0 is missing, not a number or below 1.
int32_t HighestMfn(const AnswerList& max_mfn_answer);

}  // namespace talum
