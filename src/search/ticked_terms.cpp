/*
 * Keeps the ticked entries as two parallel lists: the heading at index i belongs with the term at
 * index i. Add and ToggleTerm append to both lists, and RemoveAt erases the same index from both.
 * ComposeSourceSearch turns a list of terms into one search expression, a readable description of
 * that search and the words to highlight.
 */
#include "search/ticked_terms.h"

#include <algorithm>

#include "records/code_page.h"
#include "records/text_functions.h"
#include "search/class_tree.h"
#include "station/quoted_term.h"

namespace talum {
namespace {

constexpr std::array<std::string_view, 3> kOperators = {"+", "*", "^"};

int IndexOf(const std::vector<std::string>& list, std::string_view text) {
  const auto found = std::find(list.begin(), list.end(), text);
  // Returns the position of the first equal entry, or -1 when there is none.
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace

void TickedTerms::Clear() {
  headings_.clear();
  terms_.clear();
}

int TickedTerms::IndexOfHeading(std::string_view heading) const { return IndexOf(headings_, heading); }

int TickedTerms::IndexOfTerm(std::string_view term) const { return IndexOf(terms_, term); }

void TickedTerms::Add(std::string heading, std::string term) {
  headings_.push_back(std::move(heading));
  terms_.push_back(std::move(term));
}

void TickedTerms::RemoveAt(int index) {
  // The range is checked against `terms_`, and `headings_` loses the index only when it is that
  // long.
  if (index < 0 || index >= size()) return;
  terms_.erase(terms_.begin() + index);
  if (static_cast<size_t>(index) < headings_.size()) headings_.erase(headings_.begin() + index);
}

bool TickedTerms::ToggleTerm(std::string_view term) {
  if (const int index = IndexOfTerm(term); index >= 0) {
    RemoveAt(index);
    return false;
  }
  // The term serves as its own heading, so the two lists stay the same length.
  Add(std::string(term), std::string(term));
  return true;
}

SourceSearch ComposeSourceSearch(const std::vector<std::string>& terms, int op, const SearchSource& source,
                                 std::string_view separator, const std::array<std::string, 3>& words,
                                 int min_highlight_length) {
  // Out-of-range operators are clamped: op 5 uses "^" with words[2], and -1 uses "+" with
  // words[0].
  const size_t chosen = static_cast<size_t>(std::clamp(op, 0, 2));
  SourceSearch search;
  for (const std::string& ticked : terms) {
    const std::string term = source.type == SourceType::kTree ? TreeSearchTerm(ticked, separator) : ticked;
    // The description is empty only before the first term, so each later term is preceded by the
    // operator. For example, terms A and B with op 1 give the expression with "*" between the two
    // quoted terms, and the description "A$", words[1], "B$" and then the source's name.
    if (!search.description.empty()) {
      search.expression += kOperators[chosen];
      search.description += " " + words[chosen] + " ";
    }
    search.expression += QuotedTerm(source.prefix, term, true);
    search.description += "\"" + term + "$\"";
    // A negative minimum counts as 0, so every term is highlighted. The length is counted in UTF-8
    // characters, not bytes.
    if (Utf8CharacterCount(term) >= static_cast<size_t>(std::max(min_highlight_length, 0)))
      search.highlight_words.push_back(Utf8UpperCase(term));
  }
  // With no terms the description holds only the source's name in parentheses.
  search.description += " (" + source.name + ")";
  return search;
}

}  // namespace talum
