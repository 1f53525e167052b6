/*
 * Matches menu and format masks against texts, and compares or trims terms, working on the
 * caller's views without copying them. MatchPlusMask steps through both texts one UTF-8 character
 * at a time with NextChar and compares those characters with SameChar. The other functions work on
 * single bytes.
 */
#include "records/term_match.h"

namespace talum {
namespace {

// The UTF-8 character at `i` (a lead byte and its continuation bytes); advances `i`.
std::string_view NextChar(std::string_view s, size_t& i) {
  // The caller must keep i below s.size(). The lead byte is taken whatever it is, then every byte
  // of the form 10xxxxxx that follows it.
  const size_t start = i++;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return s.substr(start, i - start);
}

char LatinUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameChar(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (LatinUpper(a[k]) != LatinUpper(b[k])) return false;
  }
  return true;
}

}  // namespace

int MatchPlusMask(std::string_view mask, std::string_view text) {
  size_t m = 0, t = 0;
  while (m < mask.size()) {
    const std::string_view mask_char = NextChar(mask, m);
    // Once the text is used up, each remaining "+" matches nothing and any other mask character
    // fails: AB++ against AB skips both pluses and succeeds.
    if (t == text.size()) {
      if (mask_char != "+") return 1;
      continue;
    }
    const std::string_view text_char = NextChar(text, t);
    if (mask_char != "+" && !SameChar(mask_char, text_char)) return 1;
  }
  return t == text.size() ? 0 : 1;  // a mask shorter than the text never matches
}

bool MatchWildcardPrefix(std::string_view pattern, std::string_view text) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return true;
    if (i >= text.size()) return false;
    if (pattern[i] != '?' && pattern[i] != text[i]) return false;
  }
  return true;
}

int CompareBytes(std::string_view a, std::string_view b, size_t n) {
  const int order = a.substr(0, n).compare(b.substr(0, n));  // char_traits<char> compares unsigned
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string_view TrimRight(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

}  // namespace talum
