#include "records/worksheet.h"

#include <algorithm>

#include "records/numbers.h"

namespace talum {
namespace {

std::vector<WorksheetEntry> ReadBlocks(const AnswerList& lines, size_t first, size_t count, int block_lines) {
  std::vector<WorksheetEntry> entries;
  // A block size below 1 is taken as 1, so the walk always moves forward. It stops at `count`
  // entries or at the end of the lines.
  const size_t size = static_cast<size_t>(std::max(block_lines, 1));
  for (size_t block = first; entries.size() < count && block < lines.size(); block += size) {
    // Only the block's own lines: a short block leaves the later parts empty.
    auto line = [&](size_t offset) -> std::string {
      return offset < size && block + offset < lines.size() ? lines[block + offset].text : std::string();
    };
    entries.push_back({line(0), line(1), line(3), line(4), line(5), line(7)});
  }
  return entries;
}

size_t CountLine(const AnswerList& lines) {
  // A missing, unreadable or negative count reads as 0.
  return lines.empty() ? 0 : static_cast<size_t>(std::max(StrToIntDef(lines[0].text, 0), 0));
}

}  // namespace

std::vector<WorksheetEntry> ReadFieldWorksheet(const AnswerList& lines, int block_lines) {
  const size_t pages = CountLine(lines);
  if (pages >= lines.size()) return {};
  return ReadBlocks(lines, 2 * pages + 1, lines.size(), block_lines);
}

std::vector<WorksheetEntry> ReadElementWorksheet(const AnswerList& lines, int block_lines) {
  return ReadBlocks(lines, 1, CountLine(lines), block_lines);
}

}  // namespace talum
