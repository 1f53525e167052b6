#pragma once
// The run behind the export dialog's run button, once the range is checked and
// the file named: the chosen field selection table fetched, the file created,
// and the records of the chosen mode fetched and written portion by portion.

#include <memory>
#include <string>
#include <vector>

#include "net/exchange_engine.h"
#include "net/server_resources.h"
#include "output/export_dialog_rules.h"
#include "output/export_run.h"
#include "output/export_sources.h"
#include "station/result_selection.h"

namespace talum {

struct ExportChoices {
  ExportMode mode = ExportMode::kWholeResult;  // as EffectiveMode gives it
  MfnRange range;                              // the checked range of kMfnRange
  std::string fst;                             // the table's name (FstNameOfEntry); empty for none
  std::string marc_tables;                     // PRMARCFORMAT of the profile
  ExportSettings settings;                     // form, coding, delimiters
};

enum class ExportJobFailure {
  kNone,
  kFstMissing,  // the chosen table is missing or holds no lines: nothing is written
  kMappingMissing,  // RIS, BibTeX, CSV: the mapping table is missing or maps nothing
  kCodePage,    // the code page is not available: nothing is written
  kFile,        // the file cannot be created
};

struct ExportJobResult {
  ExportJobFailure failure = ExportJobFailure::kNone;
  ExportSummary summary;
  std::vector<std::string> skipped_includes;  // of the table (FstTable::skipped_includes)
};

// The records per request of the modes that run the query again: (brief-list
// rows - 1) x MaxBriefPortion, at least 1.
int ExportPortion(int brief_rows, int max_brief_portion);

// The records of a mode of the result: the marked records in one request, the
// other modes by running the current query again from the next hit on,
// `result.portion` hits at a time (stopping at its hit count).
std::unique_ptr<ServerExportSource> MakeResultSource(ExchangeEngine& engine, const ResultSelection& result,
                                                     ExportMode mode, MfnRange range);

class ExportJob {
 public:
  ExportJob(ExchangeEngine& engine, ServerResources& resources) : engine_(engine), resources_(resources) {}

  // The entries of the menu `menu_name` of the database (ReadFstMenu); none when
  // the file is missing.
  std::vector<std::string> FstMenu(const std::string& database, const std::string& menu_name);

  // Writes the records of `result` chosen by `choices` to `path` (an existing file
  // is overwritten). The marked records come in one request, the other modes run
  // the current query again from the next hit on, `result.portion` hits at a
  // time. `progress` is called after each record; false ends the run there.
  ExportJobResult Run(const ResultSelection& result, const ExportChoices& choices, const std::string& path,
                      const ExportProgress& progress);

 private:
  ExchangeEngine& engine_;
  ServerResources& resources_;
};

}  // namespace talum
