#pragma once
// Corrections a reader applies to typed text: re-reading text typed with the wrong
// keyboard layout (US English <-> Russian) and inverting letter case. Both take and
// give UTF-8 and work on the characters of the single-byte code page (Windows-1251
// unless the local configuration names another); characters the page lacks are left
// as they are. A "^" and the character after it (a subfield code) are never changed.

#include <string>
#include <string_view>

namespace talum {

// Every Latin letter becomes the Russian letter on the same key and the other way
// round, with the punctuation of those keys. Double quote, comma, full stop, slash,
// colon, semicolon, question mark and "№" sit on different keys in the two layouts;
// they follow the direction of the last letter before them, and at the start of the
// text the active layout decides: pass true when it is US English (the text is then
// read as Latin typed for Russian). Control characters become "?".
std::string SwitchLayoutText(std::string_view utf8, bool us_english_layout_active);

// Every letter changes case: Latin, "А" to "я", and Ё Є Ѕ І Ї Ј Ў Ґ; the letters
// Ђ Ѓ Љ Њ Ќ Ћ Џ keep theirs; control characters become "?".
std::string InvertCase(std::string_view utf8);

}  // namespace talum
