#pragma once
// Numbering statements: the free-form lists of issue, volume or part numbers of serial
// holdings ("1-5,7,8,9,т.1,т.2,№4-6,а-в"). Compression merges numbers into ranges and
// ranges with each other; expansion writes every range out as its single numbers.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace talum {

// Expansion writes out at most this many numbers per statement; a range that would go
// past the limit stays a range, so that "1-2000000000" cannot exhaust memory or time.
inline constexpr int64_t kMaxExpandedNumbers = 100000;

// Compresses (`compress`) or expands `statement` and writes it back: first the groups
// of numbers that share their texts around them ("т.1-3" and "5" are different
// groups, never merged), each group in ascending order; then, with an alphabet, the
// letter ranges and letters; then the pieces kept as written; then ranges with letters
// on each side ("т.1-т.3", "1а-3а"). Pieces are separated by ",".
// `alphabet` lists the letters (UTF-8) in their order; empty means no alphabet, and
// then letters are kept as written.
std::string ConvertNumbering(std::span<const std::string> alphabet, std::string_view statement, bool compress);

}  // namespace talum
