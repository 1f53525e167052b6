#pragma once
// The in-memory INI store behind the local configuration file and the workstation
// profile. Both come as text in the single-byte code page: the local file from
// disk, the profile from the log-in answer. Values are kept exactly as read
// (bytes of the code page); section and key names are compared without regard
// to case, so "Main", "MAIN" and "main" are one section.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace talum {

class IniStore {
 public:
  IniStore() = default;

  // Reads INI text. Lines end in CR LF, LF or a lone CR; blanks around lines,
  // names and values are dropped. "[name]" opens a section; "key=value" lines
  // (split at the first "=") belong to the section above them. Lines before the
  // first section, lines without "=" or with an empty key, and lines beginning
  // with ";" are skipped. A section that appears twice is one section; within a
  // section the first value of a key counts and later repeats are ignored.
  static IniStore Parse(std::string_view ansi_text);
  // Parse of a file's contents; empty when the file cannot be read.
  static std::optional<IniStore> LoadFile(const std::string& path);

  bool empty() const { return values_.empty(); }
  size_t size() const { return values_.size(); }

  // The value as read, in the code page; nullptr when the key is absent. The
  // names are UTF-8 (in practice ASCII).
  const std::string* Find(std::string_view section, std::string_view key) const;

  // The value converted to UTF-8; `fallback` when the key is absent. A key that
  // is present with an empty value reads as empty.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // The value as read, without conversion (for callers that convert themselves).
  std::string ReadAnsiString(std::string_view section, std::string_view key,
                             std::string_view fallback) const;
  // The value as a decimal integer; `fallback` when absent or not a number.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  // An integer (non-zero is true) or one of true/false, yes/no, on/off in any
  // letter case; `fallback` when absent or anything else.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // Sets the key to the UTF-8 value (kept in the code page), replacing what it held.
  void WriteString(std::string_view section, std::string_view key, std::string_view utf8_value);

 private:
  // Upper-cased "SECTION" + '\n' + "KEY"; a name never holds a line break, so the
  // pair is unambiguous.
  std::unordered_map<std::string, std::string> values_;
};

}  // namespace talum
