/*
 * Converts text among UTF-8, UTF-16 and a single-byte code page through look-up tables built from
 * iconv, and changes the case of UTF-8 text. Each page becomes a CodePageTable: 256 code points
 * for its bytes, plus a reverse map that is a direct array below kDirect and a sorted vector above
 * it. One process-wide table, built for CP1251 on first use, serves the Ansi functions;
 * SetAnsiCodePage swaps it under a mutex and keeps the old one alive, while SingleByteCodePage
 * owns a table of its own. Upper-casing tries an ASCII-and-Cyrillic byte rewrite before ICU's root
 * locale.
 */
#include "records/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unicode/unistr.h>
#include <unicode/locid.h>
#include <vector>

namespace talum {

// Converts each of the 256 bytes alone and keeps a result only when exactly one UTF-32LE unit came
// out; bytes that fail or yield nothing stay 0.
std::optional<std::array<char32_t, 256>> CodePageCharacters(std::string_view iconv_name) {
  const std::string name(iconv_name);
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::array<char32_t, 256> characters{};
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8] = {};
    char* in_ptr = &in;
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t in_left = 1, out_left = sizeof out;
    // Resets iconv's state so a byte held back from the previous byte cannot reach this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Some pages (1255, 1258) hold a letter back in case a combining mark follows;
    // the second call flushes it.
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1) &&
        iconv(cd, nullptr, nullptr, &out_ptr, &out_left) != static_cast<size_t>(-1) && out_left == 4) {
      // Of the 8 output bytes, out_left == 4 means exactly 4 were written, and they are joined
      // little-endian into one code point.
      characters[b] = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    }
  }
  iconv_close(cd);
  return characters;
}

// One byte <-> one code point, built once per code page from iconv so that the
// conversions themselves are table look-ups.
struct CodePageTable {
  // Code points below this are looked up directly (every single-byte page keeps
  // its letters, punctuation and box drawing there); others by binary search.
  static constexpr char32_t kDirect = 0x2600;

  std::string name;
  std::array<char32_t, 256> to_unicode{};
  std::vector<std::pair<char32_t, unsigned char>> from_unicode;  // sorted, non-ASCII only
  std::vector<int16_t> direct;  // byte of each code point below kDirect, -1 for none

  // Returns -1 when the page has no byte for the code point. In the vector search, pairing the
  // code point with byte 0 makes lower_bound land on its entry, since each code point appears only
  // once.
  int ByteFor(char32_t cp) const {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp < kDirect) return direct[cp];
    auto it = std::lower_bound(from_unicode.begin(), from_unicode.end(), std::make_pair(cp, (unsigned char)0));
    if (it != from_unicode.end() && it->first == cp) return it->second;
    return -1;
  }
};

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::unique_ptr<CodePageTable> BuildTable(std::string_view iconv_name) {
  const auto characters = CodePageCharacters(iconv_name);
  if (!characters) return nullptr;
  auto table = std::make_unique<CodePageTable>();
  table->name = std::string(iconv_name);
  for (int b = 0; b < 256; ++b) {
    // Bytes the page leaves undefined map to themselves.
    const char32_t cp = (*characters)[b] != 0 ? (*characters)[b] : static_cast<char32_t>(b);
    table->to_unicode[b] = cp;
    // ASCII is answered by ByteFor without the map, so only high bytes go in; an undefined byte
    // such as 0x98 maps to U+0098 and so still round-trips.
    if (b >= 0x80 && cp >= 0x80) table->from_unicode.emplace_back(cp, static_cast<unsigned char>(b));
  }
  // After sorting, unique keeps the first pair of each code point, which is the lowest byte, so a
  // code point shared by two bytes always converts back to the lower one.
  std::sort(table->from_unicode.begin(), table->from_unicode.end());
  table->from_unicode.erase(std::unique(table->from_unicode.begin(), table->from_unicode.end(),
                                        [](auto& a, auto& b) { return a.first == b.first; }),
                            table->from_unicode.end());
  // 0x2600 int16_t entries, -1 for code points the page lacks.
  table->direct.assign(CodePageTable::kDirect, -1);
  for (const auto& [cp, b] : table->from_unicode) {
    if (cp < CodePageTable::kDirect) table->direct[cp] = b;
  }
  return table;
}

std::mutex table_mutex;
std::unique_ptr<CodePageTable> current_table;
std::vector<std::unique_ptr<CodePageTable>> retired_tables;  // kept: readers may still hold them

// The reference is taken without the lock; it stays valid after a swap because SetAnsiCodePage
// keeps replaced tables.
const CodePageTable& Table() {
  // A function-local static runs its initializer once, even with concurrent first callers.
  static const bool initialised = [] {
    std::lock_guard lock(table_mutex);
    if (!current_table) current_table = BuildTable("CP1251");
    return true;
  }();
  (void)initialised;
  return *current_table;
}

// Decodes one code point from UTF-8 at `i`, advancing it; malformed input yields U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  // Requires i < s.size().
  const unsigned char lead = s[i++];
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  // Leads 0xC0 and 0xC1 would only form overlong two-byte sequences, and leads above 0xF4 would
  // exceed U+10FFFF, so all are rejected here.
  if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; cp = lead & 0x1F; }
  else if (lead >= 0xE0 && lead <= 0xEF) { extra = 2; cp = lead & 0x0F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { extra = 3; cp = lead & 0x07; }
  else return kReplacement;
  for (int k = 0; k < extra; ++k) {
    // On a bad continuation, i stays on that byte, so it is decoded next: "\xC3A" gives U+FFFD,
    // then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, so it is overlong.
  const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// U+1F600 minus 0x10000 is 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// Decodes one code point from UTF-16 at `i`; a lone surrogate yields U+FFFD.
char32_t NextCodePoint(std::u16string_view s, size_t& i) {
  const char16_t unit = s[i++];
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  // A high surrogate needs a low one right after it; a lone low surrogate, or a high one at the
  // end, yields U+FFFD after consuming one unit.
  if (unit <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
    return 0x10000 + ((unit - 0xD800) << 10) + (s[i++] - 0xDC00);
  }
  return kReplacement;
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string TableToUtf8(const CodePageTable& table, std::string_view bytes) {
  // Pure-ASCII input is returned as is, without consulting the table.
  if (IsAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) AppendUtf8(out, table.to_unicode[b]);
  return out;
}

std::string Utf8ToTable(const CodePageTable& table, std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const int b = table.ByteFor(NextCodePoint(utf8, i));
    // Code points the page lacks become '?'; malformed UTF-8 first decodes to U+FFFD, which then
    // goes through the same look-up.
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

}  // namespace

// The new table is built before taking the lock. Calling Table() first makes sure the one-time
// default build has already run, so it cannot run after the swap. The old table is retired, not
// freed, because callers of Table() may still hold it.
bool SetAnsiCodePage(std::string_view iconv_name) {
  auto table = BuildTable(iconv_name);
  if (!table) return false;
  Table();
  std::lock_guard lock(table_mutex);
  retired_tables.push_back(std::move(current_table));
  current_table = std::move(table);
  return true;
}

std::string AnsiCodePageName() { return Table().name; }

std::u16string AnsiToWide(std::string_view ansi) {
  const CodePageTable& table = Table();
  std::u16string out;
  out.reserve(ansi.size());
  // Every byte has a code point in to_unicode, so this direction produces no '?'.
  for (unsigned char b : ansi) AppendUtf16(out, table.to_unicode[b]);
  return out;
}

std::string WideToAnsi(std::u16string_view wide) {
  const CodePageTable& table = Table();
  std::string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size();) {
    const int b = table.ByteFor(NextCodePoint(wide, i));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

std::string AnsiToUtf8(std::string_view ansi) { return TableToUtf8(Table(), ansi); }

std::string Utf8ToAnsi(std::string_view utf8) { return Utf8ToTable(Table(), utf8); }

std::optional<SingleByteCodePage> SingleByteCodePage::Open(std::string_view iconv_name) {
  // The unique_ptr from BuildTable converts to the shared_ptr that copies of the page share.
  std::shared_ptr<const CodePageTable> table = BuildTable(iconv_name);
  if (!table) return std::nullopt;
  return SingleByteCodePage(std::move(table));
}

std::string_view SingleByteCodePage::Name() const { return table_->name; }

std::string SingleByteCodePage::FromUtf8(std::string_view utf8) const { return Utf8ToTable(*table_, utf8); }

// Needs no code page: only the UTF-8 and UTF-16 forms are involved.
std::u16string Utf8ToWide(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) AppendUtf16(out, NextCodePoint(utf8, i));
  return out;
}

std::string WideToUtf8(std::u16string_view wide) {
  std::string out;
  out.reserve(wide.size() * 2);
  for (size_t i = 0; i < wide.size();) AppendUtf8(out, NextCodePoint(wide, i));
  return out;
}

namespace {

// Appends the upper case of text made of ASCII and the basic Cyrillic letters
// U+0400-U+045F, whose upper case is one letter of the same block, without ICU (the
// dictionary and the searches upper-case every word). False, with out as it was,
// for any other text.
bool AppendUpperAsciiCyrillic(std::string_view utf8, std::string& out) {
  const size_t start = out.size();
  // The text is appended first and rewritten in place; on failure resize(start) removes it again.
  out.append(utf8);
  // Through plain pointers: a store through std::string's operator[] would make the
  // compiler read its size and data again after every byte.
  unsigned char* p = reinterpret_cast<unsigned char*>(out.data()) + start;
  unsigned char* const end = p + utf8.size();
  for (; p < end; ++p) {
    const unsigned char c = *p;
    if (c < 0x80) {
      if (c >= 'a' && c <= 'z') *p = static_cast<unsigned char>(c - 32);
      continue;
    }
    const unsigned char next = p + 1 < end ? p[1] : 0;
    // D0 80-BF covers U+0400-U+043F; only D0 B0-BF (а-п) change, to D0 90-9F, e.g. "а" D0 B0
    // becomes "А" D0 90.
    if (c == 0xD0 && next >= 0x80 && next <= 0xBF) {
      if (next >= 0xB0) p[1] = static_cast<unsigned char>(next - 0x20);  // а-п
    } else if (c == 0xD1 && next >= 0x80 && next <= 0x8F) {              // р-я
      p[0] = 0xD0;
      p[1] = static_cast<unsigned char>(next + 0x20);
    } else if (c == 0xD1 && next >= 0x90 && next <= 0x9F) {              // ѐ-џ
      p[0] = 0xD0;
      p[1] = static_cast<unsigned char>(next - 0x10);
    } else {
      // Any other non-ASCII byte pair, or a lead byte at the very end (next is then 0), abandons
      // the fast path for the whole text.
      out.resize(start);
      return false;
    }
    // Steps over the second byte of the pair just handled.
    ++p;
  }
  return true;
}

}  // namespace

void AppendUtf8UpperCase(std::string_view utf8, std::string& out) {
  if (AppendUpperAsciiCyrillic(utf8, out)) return;
  // ICU then upper-cases the whole text, not only the part the fast path could not handle.
  icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(out);
}

std::string Utf8UpperCase(std::string_view utf8) {
  std::string out;
  AppendUtf8UpperCase(utf8, out);
  return out;
}

std::string Utf8LowerCase(std::string_view utf8) {
  // Only A-Z are lowered in the ASCII path; any other text goes through ICU.
  if (IsAscii(utf8)) {
    std::string out(utf8);
    for (char& c : out) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
  }
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

// Both texts pass through the process-wide page, so characters it lacks all become '?' and compare
// equal. Only a-z are folded, so Cyrillic small letters still sort after the capitals. Example:
// "abc" vs "ABD" compares 'C' with 'D' and returns -1; when one text is a prefix of the other, the
// shorter one sorts first.
int Utf8CompareText(std::string_view a, std::string_view b) {
  const std::string x = Utf8ToAnsi(a), y = Utf8ToAnsi(b);
  auto fold = [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? u - 32 : u;
  };
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    const int cx = fold(x[i]), cy = fold(y[i]);
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

}  // namespace talum
