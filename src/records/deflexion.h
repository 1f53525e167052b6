#pragma once
// Ending removal for Russian search terms. A reader types a word in any inflected
// form; before the term is truncated with "$" the caller cuts its inflectional
// ending, so that the truncated stem finds every form in the dictionary.
//
// The rules work on one word in Windows-1251: the capitals "А" to "Я" are bytes
// 192 to 223, the small letters 224 to 255.

#include <string>
#include <string_view>

namespace talum {

// Number of letters to cut from the end of the word (0 when nothing is cut); the
// caller cuts them itself. The word is upper-cased here; a word shorter than four
// letters, or holding anything but Russian letters and "-" (digits, Latin
// letters, "Ё"), is never cut. A final "СЯ" counts towards the result.
int DeflexCount(std::string_view ansi_word);
// The UTF-8 word without the ending DeflexCount finds in its single-byte form.
// A word that keeps its letters keeps its UTF-8 bytes too: characters the code
// page lacks would come back as '?'.
std::string RemoveEnding(std::string_view utf8_word);

// Table look-ups behind DeflexCount, on upper-case Windows-1251 text.
// True when the word is one of the exception words, whose final letters belong to
// the stem although they look like an ending (ДОМ, АГРОНОМ, ЯЧЕЙ ...).
bool IsExceptionWord(std::string_view ansi_upper_word);
// True when the word ends with one of the stem endings (3 to 10 letters).
bool HasStemEnding(std::string_view ansi_upper_word);

}  // namespace talum
