/*
 * Fills the engine's upper-case table and alphabet from the given tables, or from the Latin
 * defaults where none is given.
 */
#include "format/format_tables.h"

#include <algorithm>

namespace talum {

FormatTables::FormatTables() { Set({}, nullptr); }

void FormatTables::Set(std::string_view upper_table, const std::bitset<256>* alphabet) {
  // The defaults are rebuilt on every call, so a short table overrides only the bytes it covers.
  for (int c = 0; c < 256; ++c) upper[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  const size_t given = std::min<size_t>(upper_table.size(), 255);
  // Text entry i is byte i + 1, hence at most 255 entries; byte 0 keeps mapping to itself.
  for (size_t i = 0; i < given; ++i) upper[i + 1] = static_cast<unsigned char>(upper_table[i]);
  if (alphabet) {
    letters = *alphabet;
    return;
  }
  letters.reset();
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128) letters.set(c);
  }
}

}  // namespace talum
