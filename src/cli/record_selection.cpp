/*
 * Turns the --query, --mfn or --mfns option into a RecordSelection and then into the source that
 * fetches those records. ReadRecordSelection runs while the command line is read. ResolveMfnRange
 * needs an open connection and clips an --mfn range to the database's highest MFN.
 * MakeSelectionSource then chooses the source from the selection, and only an --mfn selection uses
 * the resolved range.
 */
#include "cli/record_selection.h"

#include <algorithm>

#include "net/commands.h"
#include "records/numbers.h"
#include "records/range_list.h"

namespace talum {
namespace {

// MFNs start at 1, so 0 and negative numbers are refused.
std::optional<int32_t> ParseMfn(std::string_view text) {
  const auto mfn = ParseInt(text);
  if (!mfn || *mfn < 1) return std::nullopt;
  return mfn;
}

// "FROM-TO", "FROM-" or "N".
std::string ParseRange(const std::string& text, RecordSelection& request) {
  // "5-9" gives 5 to 9, "5-" gives 5 with no upper end, "5" gives 5 to 5; "-3" has an empty FROM
  // and is refused.
  const size_t dash = text.find('-');
  const auto from = ParseMfn(std::string_view(text).substr(0, dash));
  if (!from) return "--mfn takes FROM-TO, not \"" + text + "\"";
  std::optional<int32_t> to = from;
  if (dash != std::string::npos) {
    const std::string_view rest = std::string_view(text).substr(dash + 1);
    to = rest.empty() ? std::nullopt : ParseMfn(rest);
    if (!rest.empty() && !to) return "--mfn takes FROM-TO, not \"" + text + "\"";
  }
  request.range.emplace(*from, to);
  return {};
}

std::string ParseMfnList(const std::string& text, RecordSelection& request) {
  // The loop below reads the expansion as MFNs separated by commas.
  const std::string expanded = ExpandRangeList(text);
  size_t start = 0;
  while (start < expanded.size()) {
    size_t end = expanded.find(',', start);
    if (end == std::string::npos) end = expanded.size();
    const auto mfn = ParseMfn(std::string_view(expanded).substr(start, end - start));
    if (!mfn) return "--mfns takes MFNs and ranges such as 5,7,10-12, not \"" + text + "\"";
    request.mfns.push_back(*mfn);
    start = end + 1;
  }
  // A list that yields no MFN at all is refused rather than selecting nothing.
  if (request.mfns.empty()) return "--mfns names no MFN";
  request.from_list = true;
  return {};
}

}  // namespace

std::string ReadRecordSelection(const CommandLine& line, RecordSelection& selection) {
  const auto value = [&](const char* name) -> const std::string* {
    const auto it = line.values.find(name);
    return it == line.values.end() ? nullptr : &it->second;
  };
  // Each found option counts as 1, so the selection needs exactly one of the three.
  const int sources = !!value("--query") + !!value("--mfn") + !!value("--mfns");
  if (sources != 1) return "give one of --query, --mfn and --mfns";
  if (const std::string* query = value("--query")) selection.query = *query;
  if (const std::string* range = value("--mfn")) {
    if (std::string error = ParseRange(*range, selection); !error.empty()) return error;
  }
  if (const std::string* list = value("--mfns")) {
    if (std::string error = ParseMfnList(*list, selection); !error.empty()) return error;
  }
  return {};
}

int ResolveMfnRange(ClientConnection& connection, CliStreams streams, std::string_view command,
                    const std::string& database, const RecordSelection& selection, MfnRange& range) {
  // Only --mfn needs the server; for the other selections range is left untouched.
  if (!selection.range) return kExitOk;
  AnswerList answer;
  const int result = GetMaxMfn(connection.Engine(), database, answer);
  if (const int status = connection.Check(result, answer); status != kExitOk) return status;
  const int32_t highest = HighestMfn(answer);
  range.from = selection.range->first;
  // With a highest MFN of 120, "5-" gives 5 to 120 and "100-500" gives 100 to 120, while "200-300"
  // (from above 120) and "9-3" (to below from) are reported as empty.
  range.to = std::min(selection.range->second.value_or(highest), highest);
  if (range.from > highest || range.to < range.from) {
    streams.err << "talum " << command << ": no records in the range (the highest MFN of " << database << " is "
                << highest << ")\n";
    return kExitUsage;
  }
  return kExitOk;
}

std::unique_ptr<ServerExportSource> MakeSelectionSource(ExchangeEngine& engine, const std::string& database,
                                                        const RecordSelection& selection, MfnRange range) {
  // A query comes first, then a list, and the range only otherwise.
  if (selection.query) return std::make_unique<SearchExportSource>(engine, database, *selection.query);
  if (selection.from_list) return std::make_unique<MfnListExportSource>(engine, database, selection.mfns);
  return std::make_unique<MfnRangeExportSource>(engine, database, range);
}

}  // namespace talum
