#pragma once
// The edit mask of a masked worksheet element (mode 9): "mask;save;blank" with
// 0 a digit, 9 an optional digit, # an optional digit or sign, L and l a letter,
// A and a a letter or digit, C and c any character (the lower-case ones
// optional), > and < upper and lower case for what follows, <> neither, \ the
// next character as it stands, _ a blank, ! blanks leading; other characters
// stand for themselves. It is written in the notation of Qt's input masks for
// the editor, which then tells whether a text is complete. The second part says
// whether the value keeps the mask's own characters: "0" keeps only what was
// typed, anything else (or no second part) keeps them too.

#include <string>
#include <string_view>

namespace talum {

struct EditMask {
  std::string qt;              // the Qt input mask; empty for an empty mask
  // Per position of the editor's text: the mask's own character there, or 0 where
  // a character is typed.
  std::u16string positions;
  char blank = '_';            // what an empty position shows
  bool save_literals = true;
};

EditMask ReadEditMask(std::string_view mask);

// The Qt input mask of `mask` (empty for an empty mask). The blank character
// is the mask's third part, "_" by default.
inline std::string QtInputMask(std::string_view mask) { return ReadEditMask(mask).qt; }

// The value of the masked editor whose text as shown is `shown` (UTF-8, one
// character per position, the blank at empty ones): every character typed, in
// order, and the mask's own characters when the mask saves them; never a blank.
std::string MaskedValue(const EditMask& mask, std::string_view shown);

// The editor's text for a value: the value itself when the mask saves its own
// characters; else the value's characters in the typed positions, in order, with
// the mask's own characters between them.
std::string MaskedText(const EditMask& mask, std::string_view value);

}  // namespace talum
