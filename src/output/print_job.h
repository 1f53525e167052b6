#pragma once
// The collection behind the print dialog's run button, once the range is checked:
// the records of the chosen mode of the current result, formatted by the server
// with the chosen format, become the print document (print_run.h). The marked
// records come in one request; the other modes run the current query again from
// the next hit on, one portion at a time, unless the brief list is sorted: then
// the records come in its order, in one request.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/exchange_engine.h"
#include "output/export_dialog_rules.h"
#include "output/export_run.h"
#include "output/export_sources.h"
#include "output/print_run.h"
#include "station/result_selection.h"

namespace talum {

// The MFNs of a sorted result that a mode keeps, in the sorted order: all of
// them, those not marked, or those within the range.
std::vector<int32_t> SortedMfnsOfMode(const ResultSelection& result, ExportMode mode, MfnRange range);

// The source of the records to print, asking for `format_spec`.
std::unique_ptr<ServerExportSource> MakePrintResultSource(ExchangeEngine& engine, const ResultSelection& result,
                                                          ExportMode mode, MfnRange range,
                                                          const std::string& format_spec);

// The whole collection and the document: `formats` runs the summary.
PrintOutcome RunPrintJob(ExchangeEngine& engine, FormatEngine& formats, const ResultSelection& result,
                         ExportMode mode, MfnRange range, const std::string& format_spec,
                         const PrintSettings& settings, const ExportProgress& progress);

}  // namespace talum
