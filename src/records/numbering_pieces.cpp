#include "records/numbering_pieces.h"

#include <algorithm>

#include "records/code_page.h"
#include "records/numbers.h"
#include "records/term_match.h"

namespace talum {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t FindDigit(std::string_view text, size_t from = 0) {
  while (from < text.size() && !IsDigit(text[from])) ++from;
  return from;
}

size_t SkipDigits(std::string_view text, size_t from) {
  while (from < text.size() && IsDigit(text[from])) ++from;
  return from;
}

std::string_view TrimLeft(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string_view() : text.substr(begin);
}

// The shape of one side of a range: "A" when it begins with a non-digit, then "9"
// when a digit follows, then "A" when a non-digit follows that digit; or "9" when it
// begins with a digit, then "A" when a non-digit follows. On the right side the
// search for that last non-digit ends at the first blank after the digit, so that
// words after a range ("1-3 доп.") do not change its shape.
std::string_view SideShape(std::string_view side, bool right) {
  if (side.empty()) return {};
  const bool starts_with_digit = IsDigit(side[0]);
  const size_t digit = starts_with_digit ? 0 : FindDigit(side);
  if (digit == side.size()) return "A";
  for (size_t i = digit + 1; i < side.size(); ++i) {
    if (right && side[i] == ' ') break;
    if (!IsDigit(side[i])) return starts_with_digit ? "9A" : "A9A";
  }
  return starts_with_digit ? "9" : "A9";
}

// Splits a right side at the first blank after its number: the letters that go
// with the number and the trailing text (which begins with that blank).
void SplitTrailing(std::string_view rest, std::string_view& letters, std::string_view& trailing) {
  const size_t blank = std::min(rest.find(' '), rest.size());
  letters = rest.substr(0, blank);
  trailing = rest.substr(blank);
}

NumberingPiece Verbatim(std::string_view piece) {
  NumberingPiece result;
  result.text = piece;
  return result;
}

NumberingPiece Single(std::string_view piece) {
  const size_t begin = FindDigit(piece);
  const size_t end = SkipDigits(piece, begin);
  const auto number = ParseInt(piece.substr(begin, end - begin));
  if (!number) return Verbatim(piece);
  NumberingPiece result;
  result.kind = NumberingKind::kSingle;
  result.prefix = piece.substr(0, begin);
  result.first = result.last = *number;
  result.suffix = piece.substr(end);
  return result;
}

// "9-9", "A9-9", "9-9A": the number ending right before the "-" and the one right
// after it (blanks next to the "-" do not count); the texts around them belong to both.
NumberingPiece NumericRange(std::string_view piece, std::string_view before, std::string_view after) {
  size_t first_begin = before.size();
  while (first_begin > 0 && IsDigit(before[first_begin - 1])) --first_begin;
  const size_t last_end = SkipDigits(after, 0);
  const auto first = ParseInt(before.substr(first_begin));
  const auto last = ParseInt(after.substr(0, last_end));
  if (!first || !last) return Verbatim(piece);
  NumberingPiece result;
  result.kind = NumberingKind::kNumericRange;
  result.prefix = result.last_prefix = before.substr(0, first_begin);
  result.suffix = result.last_suffix = after.substr(last_end);
  result.first = *first;
  result.last = *last;
  return result;
}

// "9A-9A", "A9-A9", "A9A-A9A": each side has its own letters around its number.
NumberingPiece LetteredRange(std::string_view piece, NumberingKind kind, std::string_view lead,
                             std::string_view left, std::string_view right) {
  const size_t first_begin = FindDigit(left);
  const size_t first_end = SkipDigits(left, first_begin);
  const size_t last_begin = FindDigit(right);
  const size_t last_end = SkipDigits(right, last_begin);
  const auto first = ParseInt(left.substr(first_begin, first_end - first_begin));
  const auto last = ParseInt(right.substr(last_begin, last_end - last_begin));
  if (!first || !last) return Verbatim(piece);
  NumberingPiece result;
  result.kind = kind;
  result.lead = lead;
  result.prefix = left.substr(0, first_begin);
  result.suffix = left.substr(first_end);
  result.last_prefix = right.substr(0, last_begin);
  SplitTrailing(right.substr(last_end), result.last_suffix, result.trailing);
  result.first = *first;
  result.last = *last;
  return result;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) { return TrimRight(TrimLeft(text)); }

NumberingPiece ClassifyNumberingPiece(std::string_view piece, bool letter_ranges) {
  piece = TrimBlanks(piece);
  const size_t dash = piece.find('-');
  if (dash == std::string_view::npos) {
    return FindDigit(piece) == piece.size() ? Verbatim(piece) : Single(piece);
  }
  if (piece.find('-', dash + 1) != std::string_view::npos) return Verbatim(piece);

  const std::string_view before = TrimRight(piece.substr(0, dash));
  const std::string_view after = TrimLeft(piece.substr(dash + 1));
  // Words before a blank on the left side are not part of its shape: they are
  // written once in front of the range.
  const size_t blank = before.find(' ');
  const std::string_view lead = blank == std::string_view::npos ? std::string_view() : before.substr(0, blank + 1);
  const std::string_view left = before.substr(lead.size());

  const std::string_view left_shape = SideShape(left, false);
  const std::string_view right_shape = SideShape(after, true);
  if ((left_shape == "9" || left_shape == "A9") && right_shape == "9") return NumericRange(piece, before, after);
  if (left_shape == "9" && right_shape == "9A") return NumericRange(piece, before, after);
  if (left_shape == "9A" && right_shape == "9A") {
    return LetteredRange(piece, NumberingKind::kLetterSuffixRange, lead, left, after);
  }
  if (left_shape == "A9" && right_shape == "A9") {
    return LetteredRange(piece, NumberingKind::kLetterPrefixRange, lead, left, after);
  }
  if (left_shape == "A9A" && right_shape == "A9A") {
    return LetteredRange(piece, NumberingKind::kFramedRange, lead, left, after);
  }
  if (letter_ranges && left_shape == "A" && right_shape == "A") {
    NumberingPiece result;
    result.kind = NumberingKind::kLetterRange;
    result.text = before;
    result.last_text = after;
    return result;
  }
  return Verbatim(piece);
}

std::string NumberingTextKey(std::string_view text) {
  text = TrimBlanks(text);
  std::string collapsed;
  collapsed.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && text[i - 1] == ' ') continue;  // i > 0: text does not begin with a blank
    collapsed += text[i];
  }
  return Utf8UpperCase(collapsed);
}

}  // namespace talum
