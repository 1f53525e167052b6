/*
 * Reads a field selection table into entries, expanding "@NAME" include lines recursively through
 * FstExpander. The fetch callback supplies each table's text. The path of upper-cased table names
 * being expanded catches cycles. Bounds on depth, on the number of includes and on the number of
 * entries stop runaway trees, and any include that is not expanded is recorded in
 * skipped_includes.
 */
#include "output/fst_table.h"

#include <algorithm>

#include "records/numbers.h"
#include "records/text_functions.h"

namespace talum {
namespace {

constexpr std::string_view kBlanks = " \t";

// Only ASCII letters change, so table names compare case-insensitively only in ASCII.
std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The word at the start of `rest` (after leading blanks); `rest` keeps what follows
// it, without the blanks after it.
std::string_view TakeWord(std::string_view& rest) {
  // For "  200 0 v200" the word is "200" and `rest` becomes "0 v200". std::min turns npos,
  // returned when no blank is found, into the end of the text.
  rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(kBlanks)));
  const size_t end = std::min(rest.size(), rest.find_first_of(kBlanks));
  const std::string_view word = rest.substr(0, end);
  rest = rest.substr(end);
  rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(kBlanks)));
  return word;
}

class FstExpander {
 public:
  FstExpander(const FstFetch& fetch, FstTable& table) : fetch_(fetch), table_(table) {}

  // Reads the lines of `text`; `path` holds the (upper-cased) tables being
  // expanded on the way here, the last one being the table of `text`.
  void Expand(std::string_view text, std::vector<std::string>& path) {
    size_t start = 0;
    while (start < text.size() && !table_.truncated) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      // A CR before the LF is dropped, so CR LF and LF files read alike.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (Trim(line).empty()) continue;
      // The '@' must be the line's first character; a blank before it makes the line an ordinary
      // entry.
      if (line.front() == '@') {
        Include(line, path);
      } else if (table_.entries.size() >= kMaxFstLines) {
        table_.truncated = true;
      } else {
        table_.entries.push_back(ParseFstLine(line));
      }
    }
  }

 private:
  void Include(std::string_view line, std::vector<std::string>& path) {
    const std::string_view name = Trim(line.substr(1));
    std::string key = AsciiUpper(name);
    // Names are compared upper-cased, so "@Marc" inside MARC.FST counts as a cycle.
    const bool cycle = std::find(path.begin(), path.end(), key) != path.end();
    // The path also holds the root table, so the depth counts it.
    if (name.empty() || cycle || static_cast<int>(path.size()) > kMaxFstIncludeDepth ||
        includes_ >= kMaxFstIncludes) {
      table_.skipped_includes.emplace_back(line);
      return;
    }
    // The include is counted before the fetch, so a missing table still uses up one of
    // kMaxFstIncludes.
    ++includes_;
    const std::string text = fetch_(name);
    if (text.empty()) {
      table_.skipped_includes.emplace_back(line);
      return;
    }
    // The name stays on the path only while its lines are read, so a table included twice side by
    // side is not a cycle.
    path.push_back(std::move(key));
    Expand(text, path);
    path.pop_back();
  }

  const FstFetch& fetch_;
  FstTable& table_;
  int includes_ = 0;
};

}  // namespace

FstEntry ParseFstLine(std::string_view line) {
  FstEntry entry;
  std::string_view rest = line;
  entry.tag = StrToIntDef(TakeWord(rest), 0);
  entry.method = std::string(TakeWord(rest));
  entry.format = std::string(rest);
  return entry;
}

FstTable LoadFstTable(std::string_view name, const FstFetch& fetch) {
  FstTable table;
  // The root's name starts the path, so a table that includes itself is caught.
  std::vector<std::string> path{AsciiUpper(Trim(name))};
  FstExpander(fetch, table).Expand(fetch(name), path);
  return table;
}

bool IsMarcTable(std::string_view name, std::string_view marc_tables) {
  // A substring test that ignores ASCII case: "marc" is found in "MARC,UNIMARC".
  return !name.empty() && AsciiUpper(marc_tables).find(AsciiUpper(name)) != std::string::npos;
}

}  // namespace talum
