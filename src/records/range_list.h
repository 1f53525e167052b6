#pragma once
// Number lists such as inventory numbers: "A1-A3, B7" stands for A1,A2,A3,B7.

#include <cstddef>
#include <string>
#include <string_view>

namespace talum {

// A range expands to at most this many numbers; a longer one (A1-A999999999), or
// one whose numbers have more than 18 significant digits, stays as written.
inline constexpr size_t kMaxRangeNumbers = 100'000;
// Expansion stops growing the list beyond this many bytes: a range that would pass
// it stays as written.
inline constexpr size_t kMaxExpandedListBytes = 16u << 20;

// Removes blanks, splits at "," (dropping empty pieces) and expands every range
// "left-right" whose two sides have the same prefix (the characters before the
// first digit) followed by decimal numbers, left not above right: A001-A003 gives
// A1,A2,A3 (numbers without leading zeros). A-A gives A, A007-A007 gives A007;
// any other piece (5-3, A1-B3, 1-2-3) stays as written. Pieces are joined by ",".
std::string ExpandRangeList(std::string_view text);

}  // namespace talum
