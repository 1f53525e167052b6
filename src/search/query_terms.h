#pragma once
// The rows of the query term grid and what is done to them before a search:
// endings removed, duplicates cleared, the words to highlight in found records.

#include <string>
#include <string_view>
#include <vector>

namespace talum {

// One row of the term grid (rows 1 on; row 0 is the header).
struct QueryTerm {
  std::string text;    // the term as shown, or "#" and the number of an earlier query
  std::string prefix;  // dictionary prefix of the search kind current when it was entered
  int qualifier = -1;  // index of the keyword qualifier current then; -1 none

  bool Empty() const { return text.empty(); }
  bool IsReference() const { return text.starts_with('#'); }
};

enum class TermCleaning {
  kRemoveEndingsThenByPrefix,  // keyword endings cut, then duplicates by prefix
  kExact,                      // exact search: equal terms
  kByPrefix,                   // a term another one begins with is enough
};

// Clears duplicate terms in place (references are never touched). Rows are
// compared upper-cased, each against every later one. Exact: a later equal
// row is cleared. By prefix: a later row that begins with the earlier one is
// cleared; when instead the earlier one begins with the later one, the earlier
// row is cleared and is compared no further. Rows of different dictionary
// prefixes are different terms even when their texts are alike.
void CleanTerms(std::vector<QueryTerm>& rows, TermCleaning cleaning);

// The upper-cased terms, in row order, of the rows that are not references and
// hold at least `min_length` characters.
std::vector<std::string> HighlightWords(const std::vector<QueryTerm>& rows, int min_length);

}  // namespace talum
