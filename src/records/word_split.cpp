#include "records/word_split.h"

#include <unordered_set>

#include "records/code_page.h"
#include "records/deflexion.h"

namespace talum {
namespace {

// A word longer than this many bytes (two Cyrillic letters) is worth deflecting.
constexpr size_t kMinDeflectBytes = 5;

bool IsDefaultLetter(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 128;
}

// The length of the UTF-8 character at `i` (1 for a stray byte).
size_t CharacterLength(std::string_view text, size_t i) {
  size_t length = 1;
  while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
  return length;
}

// Whether the character is a letter of the single-byte alphabet table; a
// character the code page lacks cannot be looked up there and counts as one.
bool IsTableLetter(const LetterSet& letters, std::string_view character) {
  if (character.size() == 1) return letters.test(static_cast<unsigned char>(character[0]));
  const std::string ansi = Utf8ToAnsi(character);
  if (ansi.size() != 1 || ansi[0] == '?') return true;
  return letters.test(static_cast<unsigned char>(ansi[0]));
}

}  // namespace

AnswerList SplitWords(std::string_view text, std::span<const std::string> stop_words, bool deflect,
                      const LetterSet* letters) {
  std::unordered_set<std::string> stops;
  for (const std::string& stop : stop_words) stops.insert(Utf8UpperCase(stop));
  auto is_stop = [&stops](std::string_view word) { return stops.contains(Utf8UpperCase(word)); };

  AnswerList words;
  int32_t number = 0;
  size_t start = 0;
  bool in_word = false;
  for (size_t i = 0; i <= text.size();) {
    const size_t at = i;
    const size_t length = at < text.size() && letters ? CharacterLength(text, at) : 1;
    const bool letter = at < text.size() && (letters ? IsTableLetter(*letters, text.substr(at, length))
                                                     : IsDefaultLetter(static_cast<unsigned char>(text[at])));
    i += length;
    if (letter) {
      if (!in_word) start = at;
      in_word = true;
      continue;
    }
    if (!in_word) continue;
    in_word = false;
    ++number;
    const std::string_view word = text.substr(start, at - start);
    std::string kept = deflect && word.size() >= kMinDeflectBytes ? RemoveEnding(word) : std::string(word);
    if (!stops.empty() && (is_stop(word) || (kept.size() != word.size() && is_stop(kept)))) continue;
    words.push_back({std::move(kept), number});
  }
  return words;
}

}  // namespace talum
