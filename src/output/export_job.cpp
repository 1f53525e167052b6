/*
 * Carries out one export: it fetches the field selection table and the mapping table from the
 * database settings, builds an ExportRun, creates the file and feeds it records from a source made
 * for the chosen mode. Every check that can fail comes before the file is opened, so a missing
 * table, an empty mapping or an unavailable code page leaves any existing file untouched. Write
 * errors found on close are reported in the summary, not as a failure.
 */
#include "output/export_job.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "format/format_engine.h"
#include "format/format_loader.h"
#include "net/server_format_host.h"

namespace talum {
std::unique_ptr<ServerExportSource> MakeResultSource(ExchangeEngine& engine, const ResultSelection& result,
                                                     ExportMode mode, MfnRange range) {
  // A portion below 1 is raised to 1, so a search source always asks for at least one hit.
  const int portion = std::max(result.portion, 1);
  switch (mode) {
    case ExportMode::kMarked:
      // All marked records in one request.
      return std::make_unique<MfnListExportSource>(engine, result.database, result.marked,
                                                   std::max<int>(static_cast<int>(result.marked.size()), 1));
    case ExportMode::kWithoutMarked:
      return std::make_unique<SearchExportSource>(engine, result.database, result.expression, portion,
                                                  result.marked);
    case ExportMode::kMfnRange:
      return std::make_unique<SearchExportSource>(engine, result.database, result.expression, portion,
                                                  std::vector<int32_t>(), range);
    // The whole result leaves the switch and takes the plain search source at the end, as would
    // any value the switch does not list.
    case ExportMode::kWholeResult:
      break;
  }
  return std::make_unique<SearchExportSource>(engine, result.database, result.expression, portion);
}

// For example, 11 rows and a MaxBriefPortion of 20 give 10 x 20 = 200; a single row gives 0,
// raised to 1.
int ExportPortion(int brief_rows, int max_brief_portion) { return std::max((brief_rows - 1) * max_brief_portion, 1); }

std::vector<std::string> ExportJob::FstMenu(const std::string& database, const std::string& menu_name) {
  AnswerList lines;
  resources_.GetServerText(kDatabaseSettings, database, menu_name, lines);
  return ReadFstMenu(lines);
}

ExportJobResult ExportJob::Run(const ResultSelection& result, const ExportChoices& choices, const std::string& path,
                               const ExportProgress& progress) {
  ExportJobResult outcome;
  ServerFormatHost host(engine_, resources_);
  FormatEngine formats(host);
  ExportSettings settings = choices.settings;
  std::optional<FstTable> fst;
  if (!choices.fst.empty()) {
    // The loader fetches each named file from the database settings with ".FST" appended.
    fst = LoadFstTable(choices.fst, [&](std::string_view name) {
      return std::string(host.GetServerText(kDatabaseSettings, result.database, std::string(name) + ".FST"));
    });
    // An empty table would turn every record into an empty one.
    if (fst->entries.empty()) {
      outcome.failure = ExportJobFailure::kFstMissing;
      return outcome;
    }
    settings.marc = IsMarcTable(choices.fst, choices.marc_tables);
    outcome.skipped_includes = fst->skipped_includes;
  }
  std::optional<ExportMapping> mapping;
  if (UsesExportMapping(settings.form)) {
    mapping = ParseExportMapping(host.GetServerText(kDatabaseSettings, result.database, kExportMappingFile));
    if (mapping->entries.empty()) {
      outcome.failure = ExportJobFailure::kMappingMissing;
      return outcome;
    }
  }
  std::optional<ExportRun> run;
  try {
    // fst and mapping are declared before run in this scope, so the pointers handed to the run
    // outlive it. A std::runtime_error while building the run is reported as an unavailable code
    // page.
    run.emplace(formats, result.database, settings, fst ? &*fst : nullptr, mapping ? &*mapping : nullptr);
  } catch (const std::runtime_error&) {
    outcome.failure = ExportJobFailure::kCodePage;
    return outcome;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    outcome.failure = ExportJobFailure::kFile;
    return outcome;
  }
  const std::unique_ptr<ExportSource> source = MakeResultSource(engine_, result, choices.mode, choices.range);
  outcome.summary = run->Run(*source, file, progress);
  file.close();
  // Closing flushes the stream, and an error found then marks the summary without discarding it.
  if (!file) outcome.summary.write_failed = true;
  return outcome;
}

}  // namespace talum
