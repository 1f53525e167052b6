// Text utilities of the "+" family: the start of a title (++A), escapes (+3+,
// +3D, +3E, +3H, +\), parts of file paths (+91 to +94), characters and
// substrings (+95 to +98, +9F, +9H), words (+9G), replacements (+9I), thinning
// (+H), RTF links (+I), text before the last point (+R), angle-bracketed parts
// (+S) and the OEM code page (+Z0, +Z1).

#include <algorithm>
#include <array>
#include <unordered_map>

#include "format/format_text.h"
#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/escapes.h"
#include "records/numbers.h"
#include "records/text_functions.h"

namespace talum {
namespace {

constexpr int kMaxReplacements = 101;
constexpr std::string_view kOemCodePage = "CP866";

// Letters of the single-byte code page: ASCII ones, and the Cyrillic ones with
// Ё and ё.
bool IsAsciiLetter(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool IsOtherLetter(unsigned char b) { return b >= 0xC0 || b == 0xA8 || b == 0xB8; }
bool IsCapital(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF) || b == 0xA8; }
// 1 ASCII letter, 2 another letter, 0 no letter.
int LetterKind(unsigned char b) { return IsAsciiLetter(b) ? 1 : IsOtherLetter(b) ? 2 : 0; }

// Whether four letters of one kind start at `at`, a single blank between two of
// them passed over.
bool FourLetterRun(std::string_view text, size_t at) {
  const int kind = LetterKind(static_cast<unsigned char>(text[at]));
  int letters = 1;
  size_t i = at + 1;
  while (letters < 4 && i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (LetterKind(b) == kind) {
      ++letters;
      ++i;
    } else if (b == ' ' && i + 1 < text.size() && LetterKind(static_cast<unsigned char>(text[i + 1])) == kind) {
      ++i;
    } else {
      break;
    }
  }
  return letters == 4;
}

// The text with every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); !from.empty() && at != std::string_view::npos; at = text.find(from, start)) {
    out += text.substr(start, at - start);
    out += to;
    start = at + from.size();
  }
  out += text.substr(start);
  return out;
}

// The OEM page's bytes for code points, and back.
struct OemTable {
  std::array<char32_t, 256> to_unicode{};
  std::unordered_map<char32_t, char> from_unicode;
};

const OemTable* Oem() {
  static const std::optional<OemTable> table = []() -> std::optional<OemTable> {
    const auto characters = CodePageCharacters(kOemCodePage);
    if (!characters) return std::nullopt;
    OemTable t;
    for (int b = 0; b < 256; ++b) {
      t.to_unicode[b] = (*characters)[b] != 0 ? (*characters)[b] : static_cast<char32_t>(b);
      t.from_unicode.emplace(t.to_unicode[b], static_cast<char>(b));
    }
    return t;
  }();
  return table ? &*table : nullptr;
}

}  // namespace

// "++A" text: from the first capital that begins four letters of one kind (all
// ASCII, or all other letters of the single-byte code page); nothing when none does.
int TitleStart(KeyCall& k) {
  const std::string text = Utf8ToAnsi(k.arg);
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsCapital(static_cast<unsigned char>(text[i])) && FourLetterRun(text, i)) {
      k.result += AnsiToUtf8(std::string_view(text).substr(i));
      return 0;
    }
  }
  return 0;
}

// "+3+" text: every '+' as "%2B".
int EscapePlus(KeyCall& k) {
  k.result += ReplaceAll(k.arg, "+", "%2B");
  return 0;
}

int UrlDecodeKey(KeyCall& k) {
  k.result += UrlDecode(k.arg);
  return 0;
}

int UrlEncodeKey(KeyCall& k) {
  k.result += UrlEncode(k.arg);
  return 0;
}

int HtmlEscapeKey(KeyCall& k) {
  k.result += HtmlEscape(k.arg);
  return 0;
}

// "+91" to "+94" path: its file name, folder (with the final separator),
// extension (with the point) or drive ("C:" or "\\server\share"). Both slashes
// separate folders.
int FilePathPart(KeyCall& k, char which) {
  const std::string_view path = k.arg;
  const size_t last = path.find_last_of("/\\:");
  const size_t name_start = last == std::string_view::npos ? 0 : last + 1;
  switch (which) {
    case '1': k.result += path.substr(name_start); break;
    case '2': k.result += path.substr(0, name_start); break;
    case '3': {
      const size_t dot = path.rfind('.');
      if (dot != std::string_view::npos && dot >= name_start) k.result += path.substr(dot);
      break;
    }
    default:
      if (path.size() >= 2 && path[1] == ':') {
        k.result += path.substr(0, 2);
      } else if (path.size() > 2 && (path.substr(0, 2) == "\\\\" || path.substr(0, 2) == "//")) {
        const size_t server_end = path.find_first_of("/\\", 2);
        const size_t share_end =
            server_end == std::string_view::npos ? server_end : path.find_first_of("/\\", server_end + 1);
        k.result += path.substr(0, share_end);
      }
      break;
  }
  return 0;
}

// "+95" text: its length in characters.
int CharacterCount(KeyCall& k) {
  k.result += std::to_string(Utf8CharacterCount(k.arg));
  return 0;
}

// "+96" direction, "*" offset, "." length, "#", text: a substring in characters;
// direction "0" counts the offset from the start, any other from the end (the
// substring then starts that many characters before the end). Without "#" the
// argument after the direction.
int Substring(KeyCall& k) {
  if (k.arg.empty()) return 0;
  const bool from_start = k.arg.front() == '0';
  const std::string_view rest = k.arg.substr(1);
  const size_t hash = rest.find('#');
  if (hash == std::string_view::npos) {
    k.result += rest;
    return 0;
  }
  const std::string_view marks = rest.substr(0, hash);
  std::string_view text = rest.substr(hash + 1);
  size_t offset = 0;
  size_t length = 0;
  for (size_t i = 0; i < marks.size();) {
    const char mark = marks[i++];
    size_t end = i;
    while (end < marks.size() && marks[end] >= '0' && marks[end] <= '9') ++end;
    const std::optional<int32_t> n = ReadIndex(marks.substr(i, end - i));
    if ((mark != '*' && mark != '.') || !n) return 0;
    (mark == '*' ? offset : length) = static_cast<size_t>(*n);
    i = end;
  }
  if (!from_start) {
    const size_t characters = Utf8CharacterCount(text);
    offset = offset >= characters ? 0 : characters - offset;
  }
  text.remove_prefix(Utf8Advance(text, offset));
  if (length > 0) text = text.substr(0, Utf8Advance(text, length));
  k.result += text;
  return 0;
}

// "+97" text: upper case.
int UpperCase(KeyCall& k) {
  k.result += Utf8UpperCase(k.arg);
  return 0;
}

// "+98" x y text: every character x replaced by y.
int ReplaceCharacter(KeyCall& k) {
  const size_t x_end = CharEnd(k.arg, 0);
  const size_t y_end = CharEnd(k.arg, x_end);
  if (y_end == x_end) return 0;
  k.result += ReplaceAll(k.arg.substr(y_end), k.arg.substr(0, x_end), k.arg.substr(x_end, y_end - x_end));
  return 0;
}

// "+9F" n: the character with single-byte code n (63, "?", when n is no code).
int CharacterOfCode(KeyCall& k) {
  const std::optional<int32_t> n = ParseInt(k.arg);
  const char byte = static_cast<char>(n && *n >= 1 && *n <= 255 ? *n : '?');
  k.result += AnsiToUtf8(std::string_view(&byte, 1));
  return 0;
}

// "+9G" text: its words (runs of letters of the alphabet table), one per line.
int WordLines(KeyCall& k) {
  const std::string_view text = k.arg;
  bool first = true;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && !k.tables().letters.test(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    while (i < text.size() && k.tables().letters.test(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start) break;
    if (!first) k.result += "\r\n";
    k.result += text.substr(start, i - start);
    first = false;
  }
  return 0;
}

// "+9H" x text: the text without its first x, when x stands before its last
// character; otherwise nothing.
int DropFirst(KeyCall& k) {
  const size_t x_end = CharEnd(k.arg, 0);
  const std::string_view x = k.arg.substr(0, x_end);
  const std::string_view text = k.arg.substr(x_end);
  const size_t at = x.empty() ? std::string_view::npos : text.find(x);
  if (at == std::string_view::npos || at + x.size() >= text.size()) return 0;
  k.result += text.substr(0, at);
  k.result += text.substr(at + x.size());
  return 0;
}

// "+9I" d old d e new e text: the first occurrence of the old text (letter case
// aside) replaced by the new one, the search starting again from the beginning,
// at most 101 times. A missing delimiter or an empty old text gives what is left
// of the argument.
int ReplaceText(KeyCall& k) {
  std::string_view rest = k.arg;
  std::string_view parts[2];
  for (std::string_view& part : parts) {
    if (rest.empty()) return 0;
    const size_t d_end = CharEnd(rest, 0);
    const size_t close = rest.find(rest.substr(0, d_end), d_end);
    if (close == std::string_view::npos) {
      k.result += rest.substr(d_end);
      return 0;
    }
    part = rest.substr(d_end, close - d_end);
    rest.remove_prefix(close + d_end);
  }
  const std::string_view old_text = parts[0];
  const std::string_view new_text = parts[1];
  if (old_text.empty()) {
    k.result += rest;
    return 0;
  }
  // Upper-casing that keeps every character's length keeps positions comparable.
  std::string wanted(old_text);
  Utf8UpperCaseInPlace(wanted.data(), wanted.size());
  std::string upper_new(new_text);
  Utf8UpperCaseInPlace(upper_new.data(), upper_new.size());
  std::string text(rest);
  std::string upper(rest);
  Utf8UpperCaseInPlace(upper.data(), upper.size());
  for (int i = 0; i < kMaxReplacements; ++i) {
    const size_t at = upper.find(wanted);
    if (at == std::string::npos) break;
    text.replace(at, wanted.size(), new_text);
    upper.replace(at, wanted.size(), upper_new);
  }
  k.result += text;
  return 0;
}

// "+H" text: characters 1-3, 5-7, 9-11 ..., after the number of groups taken ("0"
// when at most two characters are kept).
int ThinOut(KeyCall& k) {
  std::string kept;
  size_t characters = 0;
  size_t kept_characters = 0;
  for (size_t i = 0; i < k.arg.size();) {
    const size_t end = CharEnd(k.arg, i);
    if (characters++ % 4 != 3) {
      kept += k.arg.substr(i, end - i);
      ++kept_characters;
    }
    i = end;
  }
  const size_t groups = (characters + 3) / 4;
  k.result += kept_characters <= 2 ? std::string("0") : std::to_string(groups);
  k.result += kept;
  return 0;
}

// "+I" d link-data d visible: an RTF link, the data hidden between bytes 26 and
// 27 (backslashes doubled when the data begins with "0" or "3").
int RtfLink(KeyCall& k) {
  if (k.arg.empty()) return 0;
  const size_t d_end = CharEnd(k.arg, 0);
  const std::string_view d = k.arg.substr(0, d_end);
  const size_t close = k.arg.find(d, d_end);
  if (close == std::string_view::npos) return 0;
  const std::string_view data = k.arg.substr(d_end, close - d_end);
  const bool escape = !data.empty() && (data.front() == '0' || data.front() == '3');
  k.result += "{\\v \x1A";
  k.result += d;
  k.result += escape ? EscapeBackslashes(data, 0) : std::string(data);
  k.result += d;
  k.result += '}';
  k.result += k.arg.substr(close + d_end);
  k.result += "{\\v \x1B}";
  return 0;
}

// "+R" text: the text before its last '.'; nothing without one.
int BeforeLastPoint(KeyCall& k) {
  const size_t dot = k.arg.rfind('.');
  if (dot != std::string_view::npos) k.result += k.arg.substr(0, dot);
  return 0;
}

// "+S" mode text: every "<...>" replaced by, in mode 0, its part after '='
// (nothing without one); in mode 1 its part before '=' or, without '=', the part
// between the characters of single-byte codes 136 and 137; in other modes the
// part itself.
int AngleParts(KeyCall& k) {
  if (k.arg.empty()) return 0;
  const char mode = k.arg.front();
  const std::string_view text = k.arg.substr(1);
  size_t from = 0;
  for (size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', from)) {
    const size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) break;
    k.result += text.substr(from, open - from);
    const std::string_view part = text.substr(open + 1, close - open - 1);
    const size_t equals = part.find('=');
    if (mode == '0') {
      if (equals != std::string_view::npos) k.result += part.substr(equals + 1);
    } else if (mode == '1') {
      if (equals != std::string_view::npos) {
        k.result += part.substr(0, equals);
      } else {
        k.result += AnsiToUtf8("\x88");
        k.result += part;
        k.result += AnsiToUtf8("\x89");
      }
    } else {
      k.result += part;
    }
    from = close + 1;
  }
  k.result += text.substr(from);
  return 0;
}

// "+Z0" text: the text in the OEM code page (its bytes); "+Z1" bytes of the OEM
// code page: the text. At least one character.
int OemConversion(KeyCall& k, bool to_oem) {
  const OemTable* oem = Oem();
  if (k.arg.empty() || !oem) return 0;
  if (to_oem) {
    for (char16_t unit : Utf8ToWide(k.arg)) {
      const auto it = oem->from_unicode.find(unit);
      k.result += it == oem->from_unicode.end() ? '?' : it->second;
    }
    return 0;
  }
  std::u16string wide;
  for (unsigned char b : k.arg) wide += static_cast<char16_t>(oem->to_unicode[b]);
  k.result += WideToUtf8(wide);
  return 0;
}

// "+\" mode text: the text through EscapeBackslashes with that mode.
int Backslashes(KeyCall& k) {
  if (k.arg.empty()) return 0;
  const char mode = k.arg.front();
  k.result += EscapeBackslashes(k.arg.substr(1), mode >= '0' && mode <= '9' ? mode - '0' : -1);
  return 0;
}

}  // namespace talum
