/*
 * Translates a worksheet edit mask into a Qt input mask plus a table of positions, then uses that
 * table to convert between the editor's shown text and the stored value. ReadEditMask builds the
 * EditMask that MaskedValue and MaskedText both take. Its positions hold one entry per editor
 * position: 0 where input goes, the literal character otherwise. Case switches add to the Qt mask
 * but take no position, so the table stays aligned with the shown text.
 */
#include "reader/edit_mask.h"

#include "records/code_page.h"

namespace talum {
namespace {

// Characters that mean something in a Qt input mask, escaped where they stand
// for themselves.
constexpr std::string_view kQtMaskCharacters = "AaNnXx90Dd#HhBb><!\\[]{};";

// Each literal adds exactly one position, and the escaping backslash adds none, so positions stays
// the same length as the editor's text.
void AddLiteral(EditMask& mask, char c) {
  if (kQtMaskCharacters.find(c) != std::string_view::npos) mask.qt += '\\';
  mask.qt += c;
  mask.positions += static_cast<char16_t>(static_cast<unsigned char>(c));
}

void AddInput(EditMask& mask, char qt) {
  mask.qt += qt;
  mask.positions += u'\0';
}

}  // namespace

EditMask ReadEditMask(std::string_view text) {
  EditMask mask;
  // For "00;0;*" the pattern is "00" and the save part is "0", so literals are dropped, and the
  // blank is '*'. With no ';' the whole text is the pattern and save_literals stays true.
  const size_t first_separator = text.find(';');
  const std::string_view pattern = text.substr(0, first_separator);
  if (first_separator != std::string_view::npos) {
    const size_t second = text.find(';', first_separator + 1);
    const std::string_view save = text.substr(first_separator + 1, second - first_separator - 1);
    mask.save_literals = save != "0";
    if (second != std::string_view::npos && second + 1 < text.size()) mask.blank = text[second + 1];
  }
  // A ';' blank would be read by Qt as another separator, and a NUL blank would show nothing, so
  // both fall back to '_'.
  if (mask.blank == ';' || mask.blank == '\0') mask.blank = '_';
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    switch (c) {
      case '0': AddInput(mask, '9'); break;
      case '9': AddInput(mask, '0'); break;
      case '#': AddInput(mask, '#'); break;
      case 'L': AddInput(mask, 'A'); break;
      case 'l': AddInput(mask, 'a'); break;
      case 'A': AddInput(mask, 'N'); break;
      case 'a': AddInput(mask, 'n'); break;
      case 'C': AddInput(mask, 'X'); break;
      case 'c': AddInput(mask, 'x'); break;
      case '!': break;  // blanks at the start of the text: Qt keeps its blanks anyway
      case '_': AddLiteral(mask, ' '); break;
      // Case switches change later input only and take no editor position, so positions gets no
      // entry.
      case '>': mask.qt += '>'; break;
      case '<':
        // "<>" becomes Qt's '!', which turns case conversion off again.
        if (i + 1 < pattern.size() && pattern[i + 1] == '>') {
          mask.qt += '!';
          ++i;
        } else {
          mask.qt += '<';
        }
        break;
      case '\\':
        // A backslash at the very end of the pattern has nothing to escape and is dropped.
        if (i + 1 < pattern.size()) AddLiteral(mask, pattern[++i]);
        break;
      default: AddLiteral(mask, c); break;
    }
  }
  // An empty pattern leaves qt empty, so the editor gets no mask and no ";blank" suffix.
  if (mask.qt.empty()) return mask;
  mask.qt += ';';
  mask.qt += mask.blank;
  return mask;
}

std::string MaskedValue(const EditMask& mask, std::string_view shown) {
  const std::u16string text = Utf8ToWide(shown);
  std::u16string value;
  bool typed = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i < mask.positions.size() && mask.positions[i] != 0) {
      if (mask.save_literals) value += text[i];
    } else if (text[i] != static_cast<unsigned char>(mask.blank)) {
      value += text[i];
      typed = true;
    }
  }
  // Nothing typed is no value, whatever the mask's own characters.
  return typed ? WideToUtf8(value) : std::string();
}

std::string MaskedText(const EditMask& mask, std::string_view value) {
  if (mask.save_literals || mask.qt.empty()) return std::string(value);
  const std::u16string typed = Utf8ToWide(value);
  std::u16string text;
  size_t next = 0;
  for (const char16_t position : mask.positions) {
    // Stops when the value runs out, so no literal follows the last typed character, and typed
    // characters beyond the table are dropped. For example, positions "\0\0-\0\0" with value "123"
    // give "12-3".
    if (next == typed.size()) break;
    text += position != 0 ? position : typed[next++];
  }
  return WideToUtf8(text);
}

}  // namespace talum
