#pragma once
// The alphabet that lets letters take part in numbering statements: the letters in
// their order (positions count from 0), and which letter a text such as "б" or "Б."
// stands for.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talum {

class NumberingAlphabet {
 public:
  // `letters` (UTF-8) must outlive this object; empty means no alphabet.
  explicit NumberingAlphabet(std::span<const std::string> letters) : letters_(letters) {}

  bool Empty() const { return letters_.empty(); }
  int Size() const { return static_cast<int>(letters_.size()); }
  const std::string& Letter(int position) const { return letters_[position]; }

  // Position of the first (or last) letter that `text` stands for, or -1. Without
  // one trailing ".", the text must equal the letter's first characters (as many as
  // the text has) when compared as NumberingTextKey does. A text with nothing left to
  // compare ("", ".") stands for no letter.
  int FirstMatch(std::string_view text) { return Match(text, false); }
  int LastMatch(std::string_view text) { return Match(text, true); }

 private:
  int Match(std::string_view text, bool last);
  bool Matches(int position, size_t text_chars, const std::string& key) const;

  std::span<const std::string> letters_;
  std::vector<std::string> keys_;         // NumberingTextKey of each letter, made on first use
  std::vector<size_t> letter_chars_;      // characters in each letter
};

}  // namespace talum
