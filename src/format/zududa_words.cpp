// Keys on words and text: initials (,), word key (B), first words (E), after
// words (F), split at a separator (G), thinned angle stretches (H),
// transliteration (T), angle stretches removed (X), quotes removed (9), lower
// case (Q), wildcard test (=), list membership (W).

#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/range_list.h"
#include "records/term_match.h"
#include "records/transliteration.h"

namespace talum {
namespace {

constexpr size_t kMaxKeyCharacters = 64;

bool IsLetter(const KeyCall& k, char c) { return k.tables().letters.test(static_cast<unsigned char>(c)); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Words as runs of bytes that pass the test.
template <typename Test>
std::vector<std::string_view> Words(std::string_view text, Test in_word) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !in_word(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && in_word(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Position of the n-th blank (from 1), or npos.
size_t NthBlank(std::string_view text, int n) {
  size_t at = std::string_view::npos;
  for (int i = 0; i < n; ++i) {
    at = text.find(' ', at == std::string_view::npos ? 0 : at + 1);
    if (at == std::string_view::npos) return at;
  }
  return at;
}

}  // namespace

// "," text: the first letters of its words, at most 64.
int Initials(KeyCall& k) {
  size_t taken = 0;
  for (std::string_view word : Words(k.arg, [&](char c) { return IsLetter(k, c); })) {
    if (taken++ == kMaxKeyCharacters) break;
    k.result += word.substr(0, CharEnd(word, 0));
  }
  return 0;
}

// "B" text: the first characters of the words from the last word to the first,
// then their second characters, and so on; at most 64 characters.
int WordKey(KeyCall& k) {
  std::vector<std::string_view> words = Words(k.arg, [&](char c) { return IsLetter(k, c) || IsDigit(c); });
  size_t taken = 0;
  bool any = true;
  while (any && taken < kMaxKeyCharacters) {
    any = false;
    for (auto word = words.rbegin(); word != words.rend() && taken < kMaxKeyCharacters; ++word) {
      if (word->empty()) continue;
      const size_t end = CharEnd(*word, 0);
      k.result += word->substr(0, end);
      word->remove_prefix(end);
      ++taken;
      any = true;
    }
  }
  return 0;
}

// "E" digit text: the text up to its n-th blank.
int FirstWords(KeyCall& k) {
  if (k.arg.empty() || !IsDigit(k.arg.front())) return 0;
  const std::string_view text = k.arg.substr(1);
  const int n = k.arg.front() - '0';
  if (n > 0) k.result += text.substr(0, NthBlank(text, n));
  return 0;
}

// "F" digit text: the text after its n-th blank; nothing when it has fewer.
int AfterWords(KeyCall& k) {
  if (k.arg.empty() || !IsDigit(k.arg.front())) return 0;
  const std::string_view text = k.arg.substr(1);
  const int n = k.arg.front() - '0';
  if (n == 0) {
    k.result += text;
    return 0;
  }
  const size_t at = NthBlank(text, n);
  if (at != std::string_view::npos) k.result += text.substr(at + 1);
  return 0;
}

// "G" mode separator text. The separator "#" is the first digit, "$" the first
// letter, any other character itself. Modes 0 and A: the text before it; 1 and B:
// from it on; 2 and C: after it. Not found: 0 to 2 give the whole text, A to C
// nothing.
int SplitAtSeparator(KeyCall& k) {
  if (k.arg.size() < 2) return 0;
  const char mode = k.tables().Upper(k.arg.front());
  const size_t separator_end = CharEnd(k.arg, 1);
  const std::string_view separator = k.arg.substr(1, separator_end - 1);
  const std::string_view text = k.arg.substr(separator_end);
  size_t at = std::string_view::npos;
  if (separator == "#") {
    for (size_t i = 0; i < text.size() && at == std::string_view::npos; ++i) {
      if (IsDigit(text[i])) at = i;
    }
  } else if (separator == "$") {
    for (size_t i = 0; i < text.size() && at == std::string_view::npos; ++i) {
      if (IsLetter(k, text[i])) at = i;
    }
  } else {
    at = text.find(separator);
  }
  const std::string_view modes = "012ABC";
  const size_t m = modes.find(mode);
  if (m == std::string_view::npos) return 0;
  if (at == std::string_view::npos) {
    if (m < 3) k.result += text;
    return 0;
  }
  switch (m % 3) {
    case 0: k.result += text.substr(0, at); break;
    case 1: k.result += text.substr(at); break;
    default: k.result += text.substr(CharEnd(text, at)); break;
  }
  return 0;
}

// "H" text: each stretch between '<' and '>' without every fourth character,
// wrapped again in "<" and ">"; the stretches joined, the rest dropped.
int ThinAngles(KeyCall& k) {
  const std::string_view text = k.arg;
  for (size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
    const size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    k.result += '<';
    size_t count = 0;
    for (size_t i = 0; i < inside.size();) {
      const size_t end = CharEnd(inside, i);
      if (++count % 4 != 0) k.result += inside.substr(i, end - i);
      i = end;
    }
    k.result += '>';
    open = close;
  }
  return 0;
}

// "T" one character, then the text: Cyrillic letters а to я and А to Я spelt in
// Latin letters, '"' dropped, every other character as it stands.
int Transliterate(KeyCall& k) {
  std::string text(k.arg.substr(CharEnd(k.arg, 0)));
  std::erase(text, '"');
  AppendLatinSpelling(text, k.result);
  return 0;
}

// "X" text: every stretch from '<' to the next '>' removed.
int DropAngles(KeyCall& k) {
  const std::string_view text = k.arg;
  size_t from = 0;
  for (size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', from)) {
    const size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) break;
    k.result += text.substr(from, open - from);
    from = close + 1;
  }
  k.result += text.substr(from);
  return 0;
}

// "9" text: every '"' removed.
int DropQuotes(KeyCall& k) {
  for (char c : k.arg) {
    if (c != '"') k.result += c;
  }
  return 0;
}

// "Q" text: lower case.
int LowerCase(KeyCall& k) {
  k.result += Utf8LowerCase(k.arg);
  return 0;
}

// "=" d pattern d text: "1" when the text matches the pattern ('?' any one
// character, '*' the rest), both as single-byte text; else "0".
int WildcardTest(KeyCall& k) {
  if (k.arg.empty()) return 0;
  const size_t close = k.arg.find(k.arg.front(), 1);
  if (close == std::string_view::npos) return 0;
  const std::string pattern = Utf8ToAnsi(k.arg.substr(1, close - 1));
  const std::string text = Utf8ToAnsi(k.arg.substr(close + 1));
  k.result += MatchWildcardPrefix(pattern, text) ? '1' : '0';
  return 0;
}

// "W" value "," list: "1" when the value is an item of the list with its ranges
// expanded (A1-A3 stands for A1,A2,A3), all upper-cased by the table; else "0".
int InList(KeyCall& k) {
  std::string upper(k.arg);
  for (char& c : upper) c = k.tables().Upper(c);
  const size_t comma = upper.find(',');
  if (comma == std::string::npos) {
    k.result += '0';
    return 0;
  }
  const std::string_view value = std::string_view(upper).substr(0, comma);
  const std::string list = ExpandRangeList(std::string_view(upper).substr(comma + 1));
  bool found = false;
  for (size_t start = 0; start <= list.size() && !found;) {
    const size_t end = std::min(list.find(',', start), list.size());
    found = std::string_view(list).substr(start, end - start) == value;
    start = end + 1;
  }
  k.result += found ? '1' : '0';
  return 0;
}

}  // namespace talum
