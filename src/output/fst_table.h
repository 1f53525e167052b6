#pragma once
// Field selection tables (".FST" files of a database) as the export reads them:
// one line per new field, "tag method format"; a line "@NAME" stands for the
// lines of the table NAME.FST, which may include others in turn.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace talum {

struct FstEntry {
  int tag = 0;         // 0 (or a tag that is not a number): the line makes no field
  std::string method;  // the second word; the export does not use it
  std::string format;  // format-language text, as the file holds it

  bool operator==(const FstEntry&) const = default;
};

// Bounds on includes, so that a table including itself (directly or through
// others) or a tree of includes that doubles at every level cannot run away.
constexpr int kMaxFstIncludeDepth = 16;
constexpr int kMaxFstIncludes = 1000;
constexpr size_t kMaxFstLines = 20000;

// The text of the table NAME.FST ("" when it is missing).
using FstFetch = std::function<std::string(std::string_view name)>;

struct FstTable {
  std::vector<FstEntry> entries;
  // Include lines that were not expanded, as written ("@NAME"): the table is
  // already being expanded on the way there (a cycle), the nesting or the number
  // of includes passed its bound, or the table is missing or empty.
  std::vector<std::string> skipped_includes;
  bool truncated = false;  // lines past kMaxFstLines were dropped
};

// "tag method format": the words are separated by blanks; the format is the rest
// of the line. A line without a format gives an empty one.
FstEntry ParseFstLine(std::string_view line);

// Fetches the table NAME.FST and reads it (lines ended by CR LF or LF; blank
// lines skipped), expanding include lines; the inserted lines are read again, so
// includes nest. A missing table gives no entries.
FstTable LoadFstTable(std::string_view name, const FstFetch& fetch);

// Whether the export with this table is a MARC export: the table name occurs in
// the list of MARC tables (workstation profile, PRMARCFORMAT; "MARC" by default).
bool IsMarcTable(std::string_view name, std::string_view marc_tables);

}  // namespace talum
