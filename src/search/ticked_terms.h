#pragma once
// What the reader ticked in the multi-source search: the ticked headings (the
// display texts of an authority source) and, at the same index, the terms that
// go into the search; the thesaurus and the tree tick terms only. The run puts
// every ticked term into one expression joined by one operator.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_source.h"

namespace talum {

class TickedTerms {
 public:
  void Clear();
  // The index of the heading or the term, -1 when it is not ticked.
  int IndexOfHeading(std::string_view heading) const;
  int IndexOfTerm(std::string_view term) const;
  // Ticks an authority heading with its term.
  void Add(std::string heading, std::string term);
  // Unticks entry `index` of both lists (nothing for an index out of range).
  void RemoveAt(int index);
  // Ticks the term when it is not ticked, unticks it otherwise; true when it is
  // ticked afterwards.
  bool ToggleTerm(std::string_view term);

  const std::vector<std::string>& headings() const { return headings_; }
  const std::vector<std::string>& terms() const { return terms_; }
  int size() const { return static_cast<int>(terms_.size()); }

 private:
  std::vector<std::string> headings_;
  std::vector<std::string> terms_;
};

struct SourceSearch {
  std::string expression;
  std::string description;
  std::vector<std::string> highlight_words;  // upper case
};

// The search for every ticked term: each a double quote, the source's prefix,
// the term (on a tree page cut before the separator), "$" and a double quote,
// joined by operator `op` (0 "+", 1 "*", 2 "^"). The description shows the
// terms joined by the operator's word (`words`, the texts of the three
// operators) and ends with the source's name in parentheses. The highlight
// words are the terms of at least `min_highlight_length` characters.
SourceSearch ComposeSourceSearch(const std::vector<std::string>& terms, int op, const SearchSource& source,
                                 std::string_view separator, const std::array<std::string, 3>& words,
                                 int min_highlight_length);

}  // namespace talum
