/*
 * Prepares the term rows for a search: optional ending removal, then duplicate clearing within
 * each dictionary prefix, and the list of words to highlight.
 */
#include "search/query_terms.h"

#include <algorithm>

#include "records/code_page.h"
#include "records/deflexion.h"
#include "records/text_functions.h"

namespace talum {

void CleanTerms(std::vector<QueryTerm>& rows, TermCleaning cleaning) {
  if (cleaning == TermCleaning::kRemoveEndingsThenByPrefix) {
    for (QueryTerm& row : rows)
      if (!row.Empty() && !row.IsReference()) row.text = RemoveEnding(row.text);
  }
  // Comparable keys: the prefix kept apart from the term, both upper-cased.
  std::vector<std::string> keys(rows.size());
  // An empty key marks a row that takes no part: an empty row, a reference, or a row cleared
  // below.
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].Empty() && !rows[i].IsReference()) keys[i] = Utf8UpperCase(rows[i].text);
  auto comparable = [&](size_t i) { return !keys[i].empty(); };
  auto same_kind = [&](size_t i, size_t j) { return Utf8UpperCase(rows[i].prefix) == Utf8UpperCase(rows[j].prefix); };

  for (size_t i = 0; i < rows.size(); ++i) {
    // The loop stops as soon as row i is cleared, because its key becomes empty.
    for (size_t j = i + 1; comparable(i) && j < rows.size(); ++j) {
      if (!comparable(j) || !same_kind(i, j)) continue;
      if (cleaning == TermCleaning::kExact) {
        if (keys[j] == keys[i]) {
          rows[j].text.clear();
          keys[j].clear();
        }
      } else if (keys[j].starts_with(keys[i])) {
        rows[j].text.clear();
        keys[j].clear();
      } else if (keys[i].starts_with(keys[j])) {
        rows[i].text.clear();
        keys[i].clear();
      }
    }
  }
}

std::vector<std::string> HighlightWords(const std::vector<QueryTerm>& rows, int min_length) {
  std::vector<std::string> words;
  for (const QueryTerm& row : rows) {
    if (row.Empty() || row.IsReference()) continue;
    // A negative minimum counts as 0, so every term is taken.
    if (Utf8CharacterCount(row.text) >= static_cast<size_t>(std::max(min_length, 0)))
      words.push_back(Utf8UpperCase(row.text));
  }
  return words;
}

}  // namespace talum
