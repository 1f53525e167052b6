/*
 * Expands comma-separated range lists. After every blank is dropped, a piece is written out number
 * by number ("т.1-т.3" becomes "т.1,т.2,т.3") when its two sides share the text before their first
 * digit and end in plain digits. Any other piece is copied as written, as is a descending range or
 * one past kMaxRangeNumbers or kMaxExpandedListBytes.
 */
#include "records/range_list.h"

#include <charconv>
#include <cstdint>

namespace talum {
namespace {

// Numbers of more significant digits than this are not counted out one by one.
constexpr size_t kMaxNumberDigits = 18;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Side {
  std::string_view prefix;  // before the first digit
  std::string_view rest;    // from the first digit on
};

Side SplitSide(std::string_view side) {
  size_t first_digit = 0;
  while (first_digit < side.size() && !IsDigit(side[first_digit])) ++first_digit;
  return {side.substr(0, first_digit), side.substr(first_digit)};
}

bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  // All zeros give an empty view, which CompareNumbers orders below any other number and ToNumber
  // reads as 0.
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// Orders two digit strings without leading zeros by value.
int CompareNumbers(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

uint64_t ToNumber(std::string_view digits) {
  uint64_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<uint64_t>(c - '0');
  return value;
}

// Appends one piece, expanded when it is a range that may be expanded.
void AppendPiece(std::string& out, std::string_view piece) {
  auto as_written = [&] { out += piece; };
  const size_t dash = piece.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == piece.size() ||
      piece.find('-', dash + 1) != std::string_view::npos) {
    return as_written();
  }
  const std::string_view left_text = piece.substr(0, dash);
  const Side left = SplitSide(left_text);
  const Side right = SplitSide(piece.substr(dash + 1));
  // Sides with different texts before their digits, such as "т.1-3", are not expanded.
  if (left.prefix != right.prefix) return as_written();
  // A range with no digits on either side, such as "т-т", is written as its left side.
  if (left.rest.empty() && right.rest.empty()) {
    out += left_text;
    return;
  }
  if (left.rest.empty() || right.rest.empty() || !AllDigits(left.rest) || !AllDigits(right.rest)) {
    return as_written();
  }
  const std::string_view low = WithoutLeadingZeros(left.rest);
  const std::string_view high = WithoutLeadingZeros(right.rest);
  const int order = CompareNumbers(low, high);
  if (order > 0) return as_written();
  // Equal values written differently ("05-5") give just the left side, "05".
  if (order == 0) {
    out += left_text;
    return;
  }
  // At most 18 digits keeps the values within uint64_t, and so within the 24-byte buffer below.
  if (high.size() > kMaxNumberDigits) return as_written();
  const uint64_t first = ToNumber(low), last = ToNumber(high);
  const uint64_t count = last - first + 1;
  // Each item is at most the prefix, the high number's digits and a comma, so count times this
  // bounds what is appended; leading zeros are not written back ("01-03" gives "1,2,3").
  const size_t longest_item = left.prefix.size() + high.size() + 1;
  if (count > kMaxRangeNumbers || out.size() + count * longest_item > kMaxExpandedListBytes) {
    return as_written();
  }
  out.reserve(out.size() + count * longest_item);
  char digits[24];
  for (uint64_t number = first; number <= last; ++number) {
    if (number != first) out += ',';
    out += left.prefix;
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, result.ptr);
  }
}

}  // namespace

std::string ExpandRangeList(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (c != ' ') compact += c;
  }
  std::string out;
  std::string_view rest = compact;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view piece = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    // Empty pieces, as between ",,", are dropped, and a comma goes before every piece after the
    // first one written.
    if (piece.empty()) continue;
    if (!out.empty()) out += ',';
    AppendPiece(out, piece);
  }
  return out;
}

}  // namespace talum
