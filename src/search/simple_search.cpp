/*
 * Helpers for the simple search window: finding the word under the caret, inserting a chosen hint
 * term there, and turning the typed line into a full-text expression with its word lists.
 */
#include "search/simple_search.h"

#include <algorithm>

#include "records/code_page.h"

namespace talum {

int HintWordStart(std::u16string_view line, int caret) {
  // The caret is capped at the line length and the scan back stops after a blank or double quote;
  // the +1 makes the result 1-based, e.g. caret 7 in "ab cdef" gives 4.
  int position = std::min<int>(caret, static_cast<int>(line.size()));
  while (position > 0 && line[position - 1] != u' ' && line[position - 1] != u'"') --position;
  return position + 1;
}

HintTaken TakeHintTerm(std::u16string_view line, int caret, int word_start, std::string_view term) {
  caret = std::clamp(caret, 0, static_cast<int>(line.size()));
  std::u16string text(line);
  // When the word start lies past the caret, nothing is replaced and the term is only inserted.
  // Both sides are upper-cased and the term is cut to as many UTF-16 units as were typed, so the
  // typed "hi" matches "HISTORY".
  if (word_start >= 1 && word_start - 1 <= caret) {
    const size_t from = static_cast<size_t>(word_start - 1);
    const std::string typed = Utf8UpperCase(WideToUtf8(text.substr(from, static_cast<size_t>(caret) - from)));
    const std::u16string wide_term = Utf8ToWide(Utf8UpperCase(term));
    const std::string term_start = WideToUtf8(wide_term.substr(0, static_cast<size_t>(caret) - from));
    if (typed == term_start) {
      text.erase(from, static_cast<size_t>(caret) - from);
      caret = static_cast<int>(from);
    }
  }
  const std::u16string inserted = Utf8ToWide(Utf8LowerCase(term)) + u" ";
  text.insert(static_cast<size_t>(caret), inserted);
  return {std::move(text), caret + static_cast<int>(inserted.size())};
}

SimpleQuery BuildSimpleQuery(std::string_view line, std::span<const std::string> stop_words, bool deflect,
                             const LetterSet* letters, int min_highlight_length, std::string_view caption) {
  SimpleQuery query;
  query.expression = "!" + std::string(line);
  query.description = std::string(line) + " (" + std::string(caption) + ")";
  for (const TaggedLine& word : SplitWords(Utf8UpperCase(line), stop_words, deflect, letters)) {
    query.words.push_back(word.text);
    // A negative minimum counts as zero, so then every word is highlighted; the lengths are UTF-8
    // bytes of the upper-cased word.
    if (word.text.size() >= static_cast<size_t>(std::max(min_highlight_length, 0)))
      query.highlight_words.push_back(word.text);
  }
  return query;
}

}  // namespace talum
