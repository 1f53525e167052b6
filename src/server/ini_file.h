#pragma once
// The server's own INI files (users, workstations): "[section]" lines, "key=value"
// lines, ";" comments. Section and key names are compared without regard to case.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace talum {

class IniFile {
 public:
  // Reads the text (records/ini_text.h); the first of a repeated key counts.
  void Parse(std::string_view text);
  // Reads a file; false (and an empty store) when it cannot be read.
  bool Load(const std::string& path);
  bool HasSection(std::string_view section) const;
  std::string Get(std::string_view section, std::string_view key,
                  std::string_view fallback = {}) const;

 private:
  static std::string Key(std::string_view section, std::string_view key);
  std::map<std::string, std::string> values_;  // "SECTION\nKEY" -> value
  std::map<std::string, bool> sections_;
};

// The INI text with key=value set in the section: the first line of the key in
// the section (the one read) gets the new value, or a line is added at the section's end; every other
// line stays as it is (the text's line ends are kept). Empty optional when the
// text has no such section.
std::optional<std::string> SetIniValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value);

// Reads a whole file; "" (and *ok false) when it cannot be opened.
std::string ReadWholeFile(const std::string& path, bool* ok = nullptr);

}  // namespace talum
