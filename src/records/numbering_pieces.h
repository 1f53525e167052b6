#pragma once
// The pieces of a numbering statement, the free-form list of issues, volumes or
// parts in serial holdings ("1-5,7,т.1,т.2,№4-6"): splitting at "," and ";" and
// classifying each piece by its shape.

#include <cstdint>
#include <string>
#include <string_view>

namespace talum {

// Shapes below: "9" is a run of digits, "A" text that does not begin with a digit.
enum class NumberingKind {
  kSingle,             // no "-", a digit: "т.5", "12а"
  kNumericRange,       // "9-9", "A9-9", "9-9A": "1-3", "т.1-3", "1-3а"
  kLetterSuffixRange,  // "9A-9A": "1а-3а"
  kLetterPrefixRange,  // "A9-A9": "т.1-т.3"
  kFramedRange,        // "A9A-A9A": "т.1а-т.3а"
  kLetterRange,        // "A-A", only when an alphabet is given: "а-в"
  kVerbatim,           // anything else, kept as written
};

// One classified piece. Texts are views into the statement the piece came from.
// A single or range is written
//   lead prefix first suffix ["-" last_prefix last last_suffix] trailing
// and the parts a kind does not have are empty.
struct NumberingPiece {
  NumberingKind kind = NumberingKind::kVerbatim;
  std::string_view lead;         // leading words, written once in front of a range
  std::string_view prefix;       // text before the (first) number
  std::string_view suffix;       // text after the (first) number
  std::string_view last_prefix;  // text before the last number
  std::string_view last_suffix;  // text after the last number
  std::string_view trailing;     // text written once after a range
  int32_t first = 0;
  int32_t last = 0;
  std::string_view text;         // verbatim: the piece; letter range: its first side
  std::string_view last_text;    // letter range: its second side
};

// `text` without blanks at either end.
std::string_view TrimBlanks(std::string_view text);

// Calls visit(piece) for every piece between the separators "," and ";", trimmed of
// blanks; blank pieces are skipped.
template <typename Visit>
void ForEachNumberingPiece(std::string_view statement, Visit&& visit) {
  size_t start = 0;
  while (start <= statement.size()) {
    size_t end = statement.find_first_of(",;", start);
    if (end == std::string_view::npos) end = statement.size();
    const std::string_view piece = TrimBlanks(statement.substr(start, end - start));
    if (!piece.empty()) visit(piece);
    start = end + 1;
  }
}

// Classifies one trimmed piece. "A-A" becomes a letter range only when
// `letter_ranges` is set (an alphabet is given), otherwise it stays verbatim, as does
// a piece whose number does not fit in 32 bits.
NumberingPiece ClassifyNumberingPiece(std::string_view piece, bool letter_ranges);

// The form in which texts around numbers (and letters) are compared: blanks trimmed,
// each run of blanks made one blank, Unicode upper case.
std::string NumberingTextKey(std::string_view text);

}  // namespace talum
