#pragma once
// UTF-8 helpers of the format engine: counting characters for offsets and
// lengths, and upper-casing output in place.

#include <cstddef>
#include <string_view>

namespace talum {

// Byte offset just past the first `characters` characters of the text (its size
// when it has fewer). A character starts at every byte that is not 10xxxxxx.
size_t Utf8Advance(std::string_view text, size_t characters);

// Upper-cases UTF-8 text in place, character by character (Unicode simple case
// mapping). A character whose upper-case form has another byte length, and
// malformed bytes, stay as they are, so the text keeps its length.
void Utf8UpperCaseInPlace(char* text, size_t length);

}  // namespace talum
