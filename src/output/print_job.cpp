/*
 * Picks the records a print takes from the current result and runs the print over them. Unless the
 * mode is the marked records or the brief list is unsorted, the MFNs are filtered here in the
 * sorted order and fetched as one list. Otherwise the result source of export_job.h chooses them.
 * Either way, the source is then set to ask for the print format before RunPrint reads it.
 */
#include "output/print_job.h"

#include <algorithm>

#include "output/export_job.h"

namespace talum {

std::vector<int32_t> SortedMfnsOfMode(const ResultSelection& result, ExportMode mode, MfnRange range) {
  std::vector<int32_t> kept;
  for (const int32_t mfn : result.sorted) {
    if (mode == ExportMode::kWithoutMarked &&
        std::find(result.marked.begin(), result.marked.end(), mfn) != result.marked.end())
      continue;
    // The range is inclusive at both ends: from 10 to 12 keeps 10, 11 and 12.
    if (mode == ExportMode::kMfnRange && (mfn < range.from || mfn > range.to)) continue;
    kept.push_back(mfn);
  }
  return kept;
}

std::unique_ptr<ServerExportSource> MakePrintResultSource(ExchangeEngine& engine, const ResultSelection& result,
                                                          ExportMode mode, MfnRange range,
                                                          const std::string& format_spec) {
  std::unique_ptr<ServerExportSource> source;
  if (mode != ExportMode::kMarked && !result.sorted.empty()) {
    std::vector<int32_t> mfns = SortedMfnsOfMode(result, mode, range);
    // An empty list still passes 1 here, so the count handed to the source is never zero.
    const int all = std::max<int>(static_cast<int>(mfns.size()), 1);
    source = std::make_unique<MfnListExportSource>(engine, result.database, std::move(mfns), all);
  } else {
    source = MakeResultSource(engine, result, mode, range);
  }
  MakePrintSource(*source, format_spec);
  return source;
}

PrintOutcome RunPrintJob(ExchangeEngine& engine, FormatEngine& formats, const ResultSelection& result,
                         ExportMode mode, MfnRange range, const std::string& format_spec,
                         const PrintSettings& settings, const ExportProgress& progress) {
  const std::unique_ptr<ServerExportSource> source = MakePrintResultSource(engine, result, mode, range, format_spec);
  return RunPrint(formats, *source, settings, progress);
}

}  // namespace talum
