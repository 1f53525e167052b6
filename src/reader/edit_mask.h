#pragma once
// The edit mask of a masked worksheet element (mode 9): "mask;save;blank" with
// 0 a digit, 9 an optional digit, # an optional digit or sign, L and l a letter,
// A and a a letter or digit, C and c any character (the lower-case ones
// optional), > and < upper and lower case for what follows, <> neither, \ the
// next character as it stands, _ a blank, ! blanks leading; other characters
// stand for themselves. It is written in the notation of Qt's input masks for
// the editor, which then tells whether a text is complete.

#include <string>
#include <string_view>

namespace talum {

// The Qt input mask of `mask` (empty for an empty mask). The blank character
// is the mask's third part, "_" by default.
std::string QtInputMask(std::string_view mask);

}  // namespace talum
