#pragma once
// Breaking a free text into words, for highlighting found words and for searches
// built from what a reader typed.

#include <bitset>
#include <span>
#include <string>
#include <string_view>

#include "records/answer_list.h"

namespace talum {

// The bytes that count as letters (an alphabet table: bit b set for byte b).
using LetterSet = std::bitset<256>;

// The words of a UTF-8 text in text order, each tagged with its number counted
// from 1 (stop words are counted, though not returned). A word is a run of
// letters: with `letters` (an alphabet table of single-byte Windows-1251 codes)
// the characters whose single-byte code is in the set, and those the code page
// lacks; without a set the bytes 'A'-'Z', 'a'-'z' and every byte from 128 up. With `deflect`, a word longer than 4 bytes loses the ending
// that DeflexCount finds in its single-byte form. A word is left out when it is a
// stop word, as written or after its ending is cut (letter case ignored).
AnswerList SplitWords(std::string_view text, std::span<const std::string> stop_words, bool deflect,
                      const LetterSet* letters = nullptr);

}  // namespace talum
