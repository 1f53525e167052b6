#include "records/transliteration.h"

namespace talum {
namespace {

// The Latin spelling of а to я; the capitals take the same with its first letter
// upper-cased.
constexpr const char* kLatin[32] = {"a", "b", "v",  "g",  "d",  "e",    "zh", "z", "i", "i",  "k",
                                    "l", "m", "n",  "o",  "p",  "r",    "s",  "t", "u", "f",  "kh",
                                    "ts", "ch", "sh", "shch", "''", "y", "'",  "e", "iu", "ia"};

}  // namespace

void AppendLatinSpelling(std::string_view utf8, std::string& out) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c == 0xD0 || c == 0xD1) && i + 1 < utf8.size()) {
      const unsigned char next = static_cast<unsigned char>(utf8[i + 1]);
      const int code = ((c & 0x1F) << 6) | (next & 0x3F);  // U+0410 to U+044F are А to я
      if ((next & 0xC0) == 0x80 && code >= 0x410 && code <= 0x44F) {
        const std::string_view latin = kLatin[(code - 0x410) % 32];
        out += latin;
        if (code < 0x430 && latin.front() >= 'a' && latin.front() <= 'z') {
          out[out.size() - latin.size()] = static_cast<char>(latin.front() - 32);
        }
        ++i;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
}

}  // namespace talum
