/*
 * Finds the alphabet position a text stands for by comparing NumberingTextKey forms. Match fills
 * keys_ and letter_chars_ on its first call, then walks the letters forward or backward and lets
 * Matches test each one against the text's key and character count.
 */
#include "records/numbering_alphabet.h"

#include "records/numbering_pieces.h"

namespace talum {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters counted by their first bytes, so that malformed UTF-8 counts too.
size_t CharCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += IsContinuation(c) ? 0 : 1;
  return count;
}

std::string_view FirstChars(std::string_view text, size_t chars) {
  size_t i = 0;
  for (size_t seen = 0; i < text.size(); ++i) {
    // The break comes at the first byte of character number `chars` (counting from 0): for "Ch"
    // and 1 it stops at "h", giving "C"; a text with fewer characters is returned whole.
    if (!IsContinuation(text[i]) && seen++ == chars) break;
  }
  return text.substr(0, i);
}

}  // namespace

int NumberingAlphabet::Match(std::string_view text, bool last) {
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  const std::string key = NumberingTextKey(text);
  if (key.empty()) return -1;
  if (keys_.empty()) {
    keys_.reserve(letters_.size());
    letter_chars_.reserve(letters_.size());
    for (const std::string& letter : letters_) {
      keys_.push_back(NumberingTextKey(letter));
      letter_chars_.push_back(CharCount(letter));
    }
  }
  const size_t text_chars = CharCount(text);
  const int count = Size();
  for (int i = 0; i < count; ++i) {
    // With `last`, positions run from Size() - 1 down to 0, so the highest matching letter wins.
    const int position = last ? count - 1 - i : i;
    if (Matches(position, text_chars, key)) return position;
  }
  return -1;
}

bool NumberingAlphabet::Matches(int position, size_t text_chars, const std::string& key) const {
  if (letter_chars_[position] <= text_chars) return keys_[position] == key;
  // A letter of several characters ("Ch") is matched by its beginning ("C").
  return NumberingTextKey(FirstChars(letters_[position], text_chars)) == key;
}

}  // namespace talum
