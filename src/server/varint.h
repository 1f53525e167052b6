#pragma once
// Numbers in 7-bit groups, low group first, the high bit set on every group but the
// last; signed numbers zigzag-coded first (0, -1, 1, -2 ... become 0, 1, 2, 3 ...),
// so that small differences of either sign take one byte.

#include <cstdint>
#include <string>

namespace talum {

inline void PutVarint(uint64_t value, std::string& out) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

inline void PutSignedVarint(int64_t value, std::string& out) {
  PutVarint((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63), out);
}

// Reads one number at `at` and moves past it; false when the bytes end inside it.
inline bool GetVarint(const unsigned char*& at, const unsigned char* end, uint64_t& value) {
  if (at < end && *at < 0x80) {  // most numbers: one byte
    value = *at++;
    return true;
  }
  value = 0;
  for (int shift = 0; at < end && shift < 64; shift += 7) {
    const unsigned char byte = *at++;
    value |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return true;
  }
  return false;
}

inline bool GetSignedVarint(const unsigned char*& at, const unsigned char* end, int64_t& value) {
  uint64_t raw;
  if (!GetVarint(at, end, raw)) return false;
  value = static_cast<int64_t>(raw >> 1) ^ -static_cast<int64_t>(raw & 1);
  return true;
}

}  // namespace talum
