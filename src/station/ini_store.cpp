/*
 * Keeps every INI value in one hash map whose key is the folded section name, a line break, and
 * the folded key name. Parse feeds each triple from ReadIniText into the map, folding names that
 * arrive in the code page. Lookups and writes fold names given in UTF-8, so both sides meet as
 * upper-cased UTF-8. Every typed reader goes through Find and differs only in how it turns the
 * stored bytes into a result.
 */
#include "station/ini_store.h"

#include "records/code_page.h"
#include "records/ini_text.h"
#include "records/numbers.h"
#include "station/read_file.h"

namespace talum {
namespace {

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Names are folded to upper case: ASCII directly, anything else through Unicode
// upper-casing, so Cyrillic names compare without regard to case as well.
std::string FoldUtf8(std::string_view name) {
  // Non-ASCII names go through Unicode upper-casing; ASCII names take the cheaper loop below, with
  // the same result.
  if (!IsAscii(name)) return Utf8UpperCase(name);
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return folded;
}

std::string FoldAnsi(std::string_view name) {
  // Code-page names become UTF-8 before folding, so a name read from the file and the same name
  // asked for in UTF-8 map to one string.
  return IsAscii(name) ? FoldUtf8(name) : Utf8UpperCase(AnsiToUtf8(name));
}

std::string MapKey(std::string folded_section, std::string_view folded_key) {
  folded_section += '\n';
  folded_section += folded_key;
  return folded_section;
}

// `lower_word` must already be lower case; only ASCII letters of `text` are lowered, so a length
// mismatch rejects at once.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_word[i]) return false;
  }
  return true;
}

}  // namespace

IniStore IniStore::Parse(std::string_view text) {
  IniStore store;
  ReadIniText(text, [&store](std::string_view section, std::string_view key, std::string_view value) {
    // try_emplace keeps the first value: "Port=1" then "port=2" in one section leaves "1", because
    // both fold to the same map key.
    store.values_.try_emplace(MapKey(FoldAnsi(section), FoldAnsi(key)), value);
  });
  return store;
}

std::optional<IniStore> IniStore::LoadFile(const std::string& path) {
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return Parse(*bytes);
}

const std::string* IniStore::Find(std::string_view section, std::string_view key) const {
  const auto it = values_.find(MapKey(FoldUtf8(section), FoldUtf8(key)));
  return it == values_.end() ? nullptr : &it->second;
}

std::string IniStore::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  const std::string* value = Find(section, key);
  // Only a stored value is converted to UTF-8; the fallback is returned as given.
  return value ? AnsiToUtf8(*value) : std::string(fallback);
}

void IniStore::WriteString(std::string_view section, std::string_view key, std::string_view utf8_value) {
  // Unlike Parse, a write replaces any value already stored under the folded names.
  values_.insert_or_assign(MapKey(FoldUtf8(section), FoldUtf8(key)), Utf8ToAnsi(utf8_value));
}

std::string IniStore::ReadAnsiString(std::string_view section, std::string_view key,
                                     std::string_view fallback) const {
  const std::string* value = Find(section, key);
  return value ? *value : std::string(fallback);
}

int32_t IniStore::ReadInteger(std::string_view section, std::string_view key,
                              int32_t fallback) const {
  const std::string* value = Find(section, key);
  return value ? StrToIntDef(*value, fallback) : fallback;
}

bool IniStore::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  const std::string* value = Find(section, key);
  if (!value) return fallback;
  // A number is tried first, so "0" is false and "2" is true; only text that is not a number is
  // matched against the words.
  if (const auto number = ParseInt(*value)) return *number != 0;
  for (std::string_view word : {"true", "yes", "on"})
    if (EqualsIgnoringCase(*value, word)) return true;
  for (std::string_view word : {"false", "no", "off"})
    if (EqualsIgnoringCase(*value, word)) return false;
  return fallback;
}

}  // namespace talum
