#include "reader/edit_mask.h"

namespace talum {
namespace {

// Characters that mean something in a Qt input mask, escaped where they stand
// for themselves.
constexpr std::string_view kQtMaskCharacters = "AaNnXx90Dd#HhBb><!\\[]{};";

void AddLiteral(std::string& out, char c) {
  if (kQtMaskCharacters.find(c) != std::string_view::npos) out += '\\';
  out += c;
}

}  // namespace

std::string QtInputMask(std::string_view mask) {
  const size_t first_separator = mask.find(';');
  const std::string_view pattern = mask.substr(0, first_separator);
  char blank = '_';
  if (first_separator != std::string_view::npos) {
    const size_t second = mask.find(';', first_separator + 1);
    if (second != std::string_view::npos && second + 1 < mask.size()) blank = mask[second + 1];
  }
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    switch (c) {
      case '0': out += '9'; break;
      case '9': out += '0'; break;
      case '#': out += '#'; break;
      case 'L': out += 'A'; break;
      case 'l': out += 'a'; break;
      case 'A': out += 'N'; break;
      case 'a': out += 'n'; break;
      case 'C': out += 'X'; break;
      case 'c': out += 'x'; break;
      case '!': break;  // blanks at the start of the text: Qt keeps its blanks anyway
      case '_': out += ' '; break;
      case '>': out += '>'; break;
      case '<':
        if (i + 1 < pattern.size() && pattern[i + 1] == '>') {
          out += '!';
          ++i;
        } else {
          out += '<';
        }
        break;
      case '\\':
        if (i + 1 < pattern.size()) AddLiteral(out, pattern[++i]);
        break;
      default: AddLiteral(out, c); break;
    }
  }
  if (out.empty()) return out;
  out += ';';
  out += blank == ';' || blank == '\0' ? '_' : blank;
  return out;
}

}  // namespace talum
