// Drives the field selection table reader with arbitrary tables, as a server
// might serve them: the input is split at NUL bytes into the tables A, B, C ...
// (at most 8), and table A is loaded, its include lines ("@B", "@a" ...) served
// from the others. Checks the bounds that keep includes from running away and
// the shape of what comes out. Table A is also read as the menu of tables that
// the export dialog offers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "output/export_dialog_rules.h"
#include "output/fst_table.h"
#include "records/record.h"
#include "records/text_functions.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr size_t kMaxTables = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> tables;
  size_t start = 0;
  while (tables.size() < kMaxTables) {
    const size_t end = input.find('\0', start);
    tables.push_back(input.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }

  int fetches = 0;
  const FstTable table = LoadFstTable("A", [&](std::string_view name) {
    ++fetches;
    if (name.size() != 1) return std::string();
    const char letter = static_cast<char>(name[0] & ~0x20);  // either case
    const size_t index = static_cast<size_t>(letter - 'A');
    return letter >= 'A' && index < tables.size() ? std::string(tables[index]) : std::string();
  });

  Check(fetches <= kMaxFstIncludes + 1);
  Check(table.entries.size() <= kMaxFstLines);
  Check(!table.truncated || table.entries.size() == kMaxFstLines);
  for (const FstEntry& entry : table.entries) {
    // One line each: no line break survives, and the method is one word.
    Check(entry.format.find('\n') == std::string::npos);
    Check(entry.method.find_first_of(" \t\n") == std::string::npos);
  }
  for (const std::string& include : table.skipped_includes) Check(!include.empty() && include[0] == '@');

  // The first line of table A, when it is an entry, reads the same on its own. A
  // line of blanks and control bytes only is blank to the loader, and no entry.
  std::string_view first = tables[0].substr(0, std::min(tables[0].find('\n'), tables[0].size()));
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  if (!Trim(first).empty() && first.front() != '@') {
    Check(!table.entries.empty() && table.entries.front() == ParseFstLine(first));
  }
  (void)IsMarcTable(first, "MARC,USMARC");

  const AnswerList lines = SplitLines(tables[0]);
  const std::vector<std::string> menu = ReadFstMenu(lines);
  Check(menu.size() <= lines.size() / 2 + 1);
  for (const std::string& entry : menu) {
    Check(entry.find(" - ") != std::string::npos);
    Check(FstNameOfEntry(entry).find(' ') == std::string::npos);
  }
  return 0;
}
