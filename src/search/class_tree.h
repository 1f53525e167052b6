#pragma once
// A classification tree file: one entry per line, its depth given by the
// leading tab characters. The reader ticks entries; the search term of an
// entry is its text up to the source's separator.

#include <string>
#include <string_view>
#include <vector>

namespace talum {

struct TreeEntry {
  int depth = 0;     // 0 for a top entry
  std::string text;  // without the tabs and trailing blanks
};

// The entries of a tree text (lines end at CR LF, CR or LF). Blank lines are
// skipped, and an entry is never deeper than one level below the entry before
// it, so every entry has a parent in the list.
std::vector<TreeEntry> ReadClassTree(std::string_view text);

// The entry's text before the first occurrence of the separator (the whole
// text for an empty separator or one not present).
std::string TreeSearchTerm(std::string_view text, std::string_view separator);

}  // namespace talum
