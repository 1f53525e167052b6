#pragma once
// Russian letters spelt in Latin ones, for texts that must stay ASCII-friendly
// (the transliteration key of the format language, BibTeX keys).

#include <string>
#include <string_view>

namespace talum {

// Appends `utf8` to `out` with the Cyrillic letters а to я and А to Я spelt in
// Latin letters (a capital gives its spelling with the first letter upper-cased);
// every other character is appended as it stands.
void AppendLatinSpelling(std::string_view utf8, std::string& out);

}  // namespace talum
