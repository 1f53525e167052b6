#pragma once
// The character tables of the format engine: the upper-case table that makes
// commands, selectors and subfield codes case-insensitive, and the alphabet that
// the word functions use.

#include <array>
#include <bitset>
#include <string_view>

namespace talum {

struct FormatTables {
  std::array<unsigned char, 256> upper{};  // upper[c] is the upper-case form of byte c
  std::bitset<256> letters;

  // Default upper case: only the Latin letters a-z. Format texts and records are
  // UTF-8 here, and a single-byte code page's upper-casing would change the
  // continuation bytes of multi-byte characters. Default alphabet: A-Z, a-z and
  // every byte from 128 to 255; digits are not letters.
  FormatTables();

  // `upper_table`: entry c-1 is the upper-case form of byte c (byte 0 maps to
  // itself); an empty text keeps the default, a short one replaces only the bytes
  // it covers. A null `alphabet` keeps the default alphabet.
  void Set(std::string_view upper_table, const std::bitset<256>* alphabet);

  unsigned char Upper(unsigned char c) const { return upper[c]; }
  char Upper(char c) const { return static_cast<char>(upper[static_cast<unsigned char>(c)]); }
};

}  // namespace talum
