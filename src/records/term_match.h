#pragma once
// Small comparisons on codes and terms: the two masks that menus and formats use,
// a byte comparison and blank trimming.

#include <string_view>

namespace talum {

// 0 when the UTF-8 text matches the mask, 1 otherwise. A "+" in the mask stands for
// any one character, including none at the end: the mask AB++ matches AB, ABX and
// abxy (Latin letters compare without regard to case) but not ABXYZ.
int MatchPlusMask(std::string_view mask, std::string_view text);

// True when the text matches the pattern byte by byte: "?" matches any byte, "*"
// (or the end of the pattern) accepts whatever follows, so A?C matches ABC and
// ABCD but not AB. Letter case counts. The format language passes single-byte text.
bool MatchWildcardPrefix(std::string_view pattern, std::string_view text);

// Compares the first n bytes of a and b (fewer when a text is shorter, the shorter
// one first) as unsigned bytes: -1, 0 or 1.
int CompareBytes(std::string_view a, std::string_view b, size_t n);

// The text without trailing blanks: a view into `text`.
std::string_view TrimRight(std::string_view text);

}  // namespace talum
