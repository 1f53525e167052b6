/*
 * Parses tab-indented tree text into entries with depths, and cuts an entry's search term at a
 * separator.
 */
#include "search/class_tree.h"

#include <algorithm>

#include "records/record.h"
#include "records/text_functions.h"

namespace talum {

std::vector<TreeEntry> ReadClassTree(std::string_view text) {
  std::vector<TreeEntry> entries;
  for (const TaggedLine& line : SplitLines(text)) {
    const std::string_view whole = line.text;
    const size_t tabs = std::min(whole.find_first_not_of('\t'), whole.size());
    const std::string_view entry = Trim(whole.substr(tabs));
    if (entry.empty()) continue;
    // The depth is capped one below the previous entry: three tabs after a top entry give depth 1,
    // and the first entry always gets 0.
    const int deepest = entries.empty() ? 0 : entries.back().depth + 1;
    entries.push_back({static_cast<int>(std::min(tabs, static_cast<size_t>(deepest))), std::string(entry)});
  }
  return entries;
}

std::string TreeSearchTerm(std::string_view text, std::string_view separator) {
  if (separator.empty()) return std::string(text);
  return std::string(text.substr(0, text.find(separator)));
}

}  // namespace talum
