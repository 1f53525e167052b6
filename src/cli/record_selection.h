#pragma once
// Which records a command works on, as `talum export`, `talum print` and
// `talum mail` take them: the records a query finds (--query), an MFN range
// (--mfn), or a list of MFNs (--mfns); and the source that fetches them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_connection.h"
#include "output/export_sources.h"

namespace talum {

struct RecordSelection {
  std::optional<std::string> query;
  std::optional<std::pair<int32_t, std::optional<int32_t>>> range;  // to empty: the last
  std::vector<int32_t> mfns;
  bool from_list = false;
};

// Reads one of --query, --mfn and --mfns; returns the complaint, or "".
std::string ReadRecordSelection(const CommandLine& line, RecordSelection& selection);

// The checked range of --mfn: capped at the highest MFN of the database. kExitOk,
// or the exit status after reporting a failed request or an empty range.
int ResolveMfnRange(ClientConnection& connection, CliStreams streams, std::string_view command,
                    const std::string& database, const RecordSelection& selection, MfnRange& range);

// The source of the selected records.
std::unique_ptr<ServerExportSource> MakeSelectionSource(ExchangeEngine& engine, const std::string& database,
                                                        const RecordSelection& selection, MfnRange range);

}  // namespace talum
