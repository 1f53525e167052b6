#pragma once
// The server's own INI files (users, workstations): "[section]" lines, "key=value"
// lines, ";" comments. Section and key names are compared without regard to case.

#include <map>
#include <string>
#include <string_view>

namespace talum {

class IniFile {
 public:
  // Reads the text; later duplicates of a key win.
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

// Reads a whole file; "" (and *ok false) when it cannot be opened.
std::string ReadWholeFile(const std::string& path, bool* ok = nullptr);

}  // namespace talum
