// Drives ConvertNumbering both ways on any bytes, and again on its own output. The
// first byte chooses the alphabet: none, a Russian one, a Latin one with a letter of
// two characters, or an odd one (an empty letter, letters equal but for case, a
// letter ending in ".").

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/numbering.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> kAlphabets[] = {
      {}, {"А", "Б", "В", "Г", "Д"}, {"a", "b", "c", "ch", "d"}, {"", "x", "X", "y.", "я"}};
  if (size == 0) return 0;
  const std::vector<std::string>& alphabet = kAlphabets[data[0] % 4];
  const std::string_view statement(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string compressed = talum::ConvertNumbering(alphabet, statement, true);
  const std::string expanded = talum::ConvertNumbering(alphabet, statement, false);
  // Outputs are statements too. Long ones (a range written out to the limit) are not
  // converted again: that only slows the fuzzer down without reaching new code.
  constexpr size_t kMaxRoundTrip = 1 << 16;
  if (compressed.size() <= kMaxRoundTrip) talum::ConvertNumbering(alphabet, compressed, false);
  if (expanded.size() <= kMaxRoundTrip) talum::ConvertNumbering(alphabet, expanded, true);
  return 0;
}
