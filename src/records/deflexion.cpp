#include "records/deflexion.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "records/code_page.h"

// The word lists, kept in src/records/data/ as UTF-8 text, one word a line, and
// compiled in by the build.
namespace talum::deflexion_words {
extern const char kStemEndings[];
extern const char kExceptionWords[];
}  // namespace talum::deflexion_words

namespace talum {
namespace {

constexpr unsigned char kCapitalA = 0xC0;  // "А" in Windows-1251; "Я" is 0xDF
constexpr unsigned char kSmallA = 0xE0;    // "а"; "я" is 0xFF

// The rules and tables hold Russian capitals only, U+0410 to U+042F, which
// Windows-1251 keeps in the same order from byte 192. Anything else becomes '?',
// which no word that can be cut contains.
std::string CapitalsToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() / 2);
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char lead = utf8[i];
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      continue;
    }
    const unsigned char next = i + 1 < utf8.size() ? utf8[i + 1] : 0;
    out += (lead == 0xD0 && next >= 0x90 && next <= 0xAF) ? static_cast<char>(kCapitalA + (next - 0x90)) : '?';
    while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
  }
  return out;
}

// One word a line; sorted by byte value for the binary searches.
std::vector<std::string> LoadWords(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) words.push_back(CapitalsToCp1251(line));
    start = end + 1;
  }
  std::sort(words.begin(), words.end());  // std::string compares as unsigned bytes
  return words;
}

// Every text of the rules, in Windows-1251. In a group text each ending is
// preceded by "~".
struct Rules {
  std::string four = CapitalsToCp1251("~ЬЕГО~ЬЯМИ~ЬЕМУ~ЬИМИ");
  std::string three_plain = CapitalsToCp1251("~ЫМИ~УМЯ~ЬМЯ~ЬЕЙ~ЬЯХ~ЬЯМ~ЬИМ");
  std::string three_conditional = CapitalsToCp1251("~ОГО~АМИ~ЕГО~ЯМИ~ИМИ~ОМУ~ЕМЯ~ЕМУ~ЕМИ");
  std::string three_soft = CapitalsToCp1251("~ЬЕВ~ЬЕМ~ЬИХ");
  std::string two_plain = CapitalsToCp1251("~ЬЮ~ЬЕ~ЬЯ~ЬИ~ЮЮ");
  std::string two_adjectival = CapitalsToCp1251("~ИЕ~ОЙ~ЫЕ~ИЙ~АЯ~ЕЙ~ОЕ~ЫЙ~ЕЕ~УЮ~ЯЯ~ОЮ~ЕЮ");
  std::string two_stem_subset = CapitalsToCp1251("~ИЕ~ИЙ~ЕЕ");
  std::string two_other = CapitalsToCp1251("~ЫХ~ОВ~ОМ~ИХ~ЕМ~АХ~ЫМ~ЯХ~ИМ~АМ~ЯМ~УХ~ЕВ~ЕХ~УМ");
  std::string one = CapitalsToCp1251("~И~Я~Е~А~Й~О~Ы~Ь~Ю~У");
  std::string reflexive = CapitalsToCp1251("СЯ");
  std::string soft_emu = CapitalsToCp1251("ЬЕМУ");
  std::string emu = CapitalsToCp1251("ЕМУ");
  std::string ev = CapitalsToCp1251("ЕВ");
  std::string short_i = CapitalsToCp1251("Й");
  std::vector<std::string> exception_words = LoadWords(deflexion_words::kExceptionWords);
  std::vector<std::string> stem_endings = LoadWords(deflexion_words::kStemEndings);
};

const Rules& TheRules() {
  static const Rules rules;
  return rules;
}

// An ending belongs to a group when "~" followed by the ending occurs in the group text.
bool InGroup(std::string_view group, std::string_view ending) {
  for (size_t p = group.find('~'); p != std::string_view::npos; p = group.find('~', p + 1)) {
    if (group.compare(p + 1, ending.size(), ending) == 0) return true;
  }
  return false;
}

bool InTable(const std::vector<std::string>& table, std::string_view word) {
  return std::binary_search(table.begin(), table.end(), word, std::less<std::string_view>());
}

}  // namespace

bool IsExceptionWord(std::string_view ansi_upper_word) {
  return InTable(TheRules().exception_words, ansi_upper_word);
}

bool HasStemEnding(std::string_view ansi_upper_word) {
  const std::vector<std::string>& table = TheRules().stem_endings;
  const size_t size = ansi_upper_word.size();
  for (size_t n = std::min<size_t>(size, 10); n >= 3; --n) {
    if (InTable(table, ansi_upper_word.substr(size - n))) return true;
  }
  return false;
}

int DeflexCount(std::string_view ansi_word) {
  if (ansi_word.size() < 4) return 0;
  std::string upper(ansi_word);
  for (char& c : upper) {
    const unsigned char b = c;
    if (b >= kSmallA) {
      c = static_cast<char>(b - (kSmallA - kCapitalA));
    } else if (b < kCapitalA && c != '-') {
      return 0;
    }
  }
  const Rules& rules = TheRules();
  std::string_view w = upper;
  int n = 0;
  if (w.ends_with(rules.reflexive)) {
    n = 2;
    w.remove_suffix(2);
  }
  const size_t length = w.size();

  // The longest ending first; the first group that holds the ending decides.
  if (length >= 5) {
    const std::string_view end = w.substr(length - 4);
    if (InGroup(rules.four, end)) return n + (end == rules.soft_emu && IsExceptionWord(w) ? 1 : 4);
  }
  if (length >= 4) {
    const std::string_view end = w.substr(length - 3);
    if (InGroup(rules.three_plain, end)) return n + 3;
    if (InGroup(rules.three_conditional, end)) {
      if (IsExceptionWord(w)) return n + 1;
      if (end != rules.emu) return n + 3;
      return n + (HasStemEnding(w) ? 1 : 3);
    }
    if (InGroup(rules.three_soft, end)) return IsExceptionWord(w) ? n : n + 3;
  }
  if (length >= 3) {
    const std::string_view end = w.substr(length - 2);
    if (InGroup(rules.two_plain, end)) return n + 2;
    if (InGroup(rules.two_adjectival, end)) {
      if (IsExceptionWord(w)) return n + 1;
      return n + (InGroup(rules.two_stem_subset, end) && HasStemEnding(w) ? 1 : 2);
    }
    if (InGroup(rules.two_other, end)) {
      if (!IsExceptionWord(w)) return n + 2;
      // An exception in "ЕВ" keeps its letters only when its stem says so.
      return n + (end == rules.ev && !HasStemEnding(w) ? 2 : 0);
    }
    const std::string_view last = w.substr(length - 1);
    if (InGroup(rules.one, last) && !(last == rules.short_i && IsExceptionWord(w))) return n + 1;
  }
  return n;
}

std::string RemoveEnding(std::string_view utf8_word) {
  const std::string ansi = Utf8ToAnsi(utf8_word);
  const int cut = DeflexCount(ansi);
  if (cut == 0) return std::string(utf8_word);
  // The count is of characters (one byte each in the single-byte form): as many
  // whole characters leave the UTF-8 word, whatever their byte lengths, and the
  // letters kept are the word's own, also those the code page cannot hold.
  size_t end = utf8_word.size();
  for (int left = cut; left > 0 && end > 0; --left) {
    --end;
    while (end > 0 && (static_cast<unsigned char>(utf8_word[end]) & 0xC0) == 0x80) --end;
  }
  return std::string(utf8_word.substr(0, end));
}

}  // namespace talum
