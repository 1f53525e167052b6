#pragma once
// The records of the current query held on the client: a window of the
// result, fetched in portions around the part the reader looks at. Each entry
// carries the brief (or sort) text and the record in the server's compact
// form, so that the full display needs no exchange.

#include <string>
#include <vector>

namespace talum {

struct BriefLine {
  std::string text;  // UTF-8
  int mfn = 0;
};

// One answer of the search operation: the hits and the records of the portion asked for.
struct SearchPortion {
  std::vector<BriefLine> brief;
  std::vector<std::string> records;  // compact record lines, same order as `brief`
};

struct ResultCache {
  int query = 0;   // the history row the cache belongs to; 0 none
  int start = -1;  // zero-based result position of the first entry; -1 invalid
  SearchPortion entries;

  bool Valid() const { return start >= 0; }
  int Size() const { return static_cast<int>(entries.brief.size()); }
  // One past the last cached position (zero-based).
  int End() const { return start + Size(); }
  bool Holds(int position) const { return Valid() && position >= start && position < End(); }
  void Invalidate() {
    start = -1;
    entries.brief.clear();
    entries.records.clear();
  }
};

}  // namespace talum
