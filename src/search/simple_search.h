#pragma once
// The simple search's rules: the whole line as a full-text search, the words
// it is made of, and the word hint's word under the caret and the taking of a
// hint term into the line. Lines are UTF-16 as the window holds them;
// positions count UTF-16 units.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/word_split.h"

namespace talum {

// The 1-based position where the word under the caret begins: after the last
// blank or double quote before the caret (`caret` characters precede it); 1
// when there is none.
int HintWordStart(std::u16string_view line, int caret);

struct HintTaken {
  std::u16string line;
  int caret = 0;  // characters before the caret
};

// Takes the hint term `term` (UTF-8) into the line at the caret. When the
// characters typed from `word_start` up to the caret are the term's beginning
// (letter case ignored) they are replaced; the term goes in lower case,
// followed by one blank, and the caret after the blank.
HintTaken TakeHintTerm(std::u16string_view line, int caret, int word_start, std::string_view term);

struct SimpleQuery {
  std::string expression;                  // "!" and the line exactly as typed
  std::string description;                 // the line, " (", the window's caption, ")"
  std::vector<std::string> words;          // the line's words, upper case, stop words left out
  std::vector<std::string> highlight_words;  // the words of at least `min_highlight_length` bytes
};

// The search of the line `line` (UTF-8): its words are those SplitWords finds
// in the upper-cased line with the database's stop words, endings cut when
// `deflect`; no word means nothing is to be searched.
SimpleQuery BuildSimpleQuery(std::string_view line, std::span<const std::string> stop_words, bool deflect,
                             const LetterSet* letters, int min_highlight_length, std::string_view caption);

}  // namespace talum
