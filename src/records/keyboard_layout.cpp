#include "records/keyboard_layout.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "records/code_page.h"

namespace talum {
namespace {

using ByteTable = std::array<unsigned char, 256>;

// The tables below are written with the characters they hold and stored as bytes of
// the Windows Cyrillic page; a character outside that page stops the compilation.
constexpr unsigned char Cp1251(char16_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c >= u'А' && c <= u'я') return static_cast<unsigned char>(c - u'А' + 0xC0);
  constexpr std::pair<char16_t, unsigned char> kOthers[] = {
      {u'Ё', 0xA8}, {u'ё', 0xB8}, {u'Є', 0xAA}, {u'є', 0xBA}, {u'Ѕ', 0xBD}, {u'ѕ', 0xBE},
      {u'І', 0xB2}, {u'і', 0xB3}, {u'Ї', 0xAF}, {u'ї', 0xBF}, {u'Ј', 0xA3}, {u'ј', 0xBC},
      {u'Ў', 0xA1}, {u'ў', 0xA2}, {u'Ґ', 0xA5}, {u'ґ', 0xB4}, {u'№', 0xB9}};
  for (const auto& [character, byte] : kOthers) {
    if (character == c) return byte;
  }
  throw std::logic_error("character outside the Windows Cyrillic page");
}

// Maps every character of `from` to the character at the same place in `to`.
constexpr void Pair(ByteTable& table, std::u16string_view from, std::u16string_view to) {
  for (size_t i = 0; i < from.size(); ++i) table[Cp1251(from[i])] = Cp1251(to[i]);
}

constexpr ByteTable Identity() {
  ByteTable table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b < 32 ? '?' : b);
  return table;
}

// Key by key: the US layout and the Russian layout.
constexpr std::u16string_view kUsLetters = u"qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
constexpr std::u16string_view kRuLetters = u"йцукенгшщзфывапролдячсмитьЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ";

constexpr ByteTable kMainTable = [] {
  ByteTable table = Identity();
  Pair(table, kUsLetters, kRuLetters);
  Pair(table, kRuLetters, kUsLetters);
  Pair(table, u"[]{}'<>`~#$@^|", u"хъХЪэБЮёЁ№;\":/");
  Pair(table, u"хъХЪэЭжЖбБюЮ", u"[]{}'\";:,<.>");
  return table;
}();

// Characters that sit on different keys in the two layouts, read Latin to Cyrillic
// (direction 0) or Cyrillic to Latin (direction 1).
constexpr std::u16string_view kAmbiguous = u"\",./:;?№";
constexpr std::array<ByteTable, 2> kAmbiguousTables = [] {
  std::array<ByteTable, 2> tables{Identity(), Identity()};
  Pair(tables[0], kAmbiguous, u"Эбю.Жж,№");
  Pair(tables[1], kAmbiguous, u"@?/|^$&#");
  return tables;
}();

enum CharClass : unsigned char { kOther = 0, kCyrillic = 1, kAmbiguousKey = 2 };

constexpr std::array<CharClass, 256> kClasses = [] {
  std::array<CharClass, 256> classes{};
  for (int b = 0; b < 256; ++b) classes[b] = b >= Cp1251(u'А') ? kCyrillic : kOther;
  for (char16_t c : kAmbiguous) classes[Cp1251(c)] = kAmbiguousKey;
  return classes;
}();

constexpr ByteTable kCaseTable = [] {
  ByteTable table = Identity();
  constexpr std::u16string_view kUpper =
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁЄЅІЇЈЎҐ";
  constexpr std::u16string_view kLower =
      u"abcdefghijklmnopqrstuvwxyzабвгдежзийклмнопрстуфхцчшщъыьэюяёєѕіїјўґ";
  Pair(table, kUpper, kLower);
  Pair(table, kLower, kUpper);
  return table;
}();

// Length of the UTF-8 character at `i`: a lead byte and the continuation bytes after
// it; an ASCII byte or a stray continuation byte stands alone.
size_t CharLength(std::string_view s, size_t i) {
  if (static_cast<unsigned char>(s[i]) < 0xC0) return 1;
  size_t end = i + 1;
  while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
  return end - i;
}

// Walks the characters of `utf8`. A "^" and the character after it are copied; every
// other character of the code page goes through `map(byte)` and comes back converted;
// characters the page lacks (and malformed bytes) are copied as they stand.
template <typename Map>
std::string MapCodePageChars(std::string_view utf8, Map map) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    size_t length = CharLength(utf8, i);
    const std::string_view ch = utf8.substr(i, length);
    if (ch == "^") {
      if (i + 1 < utf8.size()) length += CharLength(utf8, i + 1);
      out.append(utf8.substr(i, length));
    } else if (static_cast<unsigned char>(ch[0]) < 0x80) {
      const unsigned char mapped = map(static_cast<unsigned char>(ch[0]));
      if (mapped < 0x80) out += static_cast<char>(mapped);
      else out += AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(&mapped), 1));
    } else {
      const std::string ansi = Utf8ToAnsi(ch);
      if (ansi.size() == 1 && ansi[0] != '?') {
        const char mapped = static_cast<char>(map(static_cast<unsigned char>(ansi[0])));
        out += AnsiToUtf8(std::string_view(&mapped, 1));
      } else {
        out.append(ch);
      }
    }
    i += length;
  }
  return out;
}

}  // namespace

std::string SwitchLayoutText(std::string_view utf8, bool us_english_layout_active) {
  int direction = us_english_layout_active ? 0 : 1;
  return MapCodePageChars(utf8, [&direction](unsigned char b) {
    const CharClass cls = kClasses[b];
    if (cls == kAmbiguousKey) return kAmbiguousTables[direction][b];
    direction = cls;
    return kMainTable[b];
  });
}

std::string InvertCase(std::string_view utf8) {
  return MapCodePageChars(utf8, [](unsigned char b) { return kCaseTable[b]; });
}

}  // namespace talum
