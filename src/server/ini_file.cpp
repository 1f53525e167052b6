#include "server/ini_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace talum {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  if (ok) *ok = static_cast<bool>(in);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string IniFile::Key(std::string_view section, std::string_view key) {
  return Upper(Trim(section)) + '\n' + Upper(Trim(key));
}

void IniFile::Parse(std::string_view text) {
  std::string section;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = Upper(Trim(line.substr(1, line.size() - 2)));
      sections_[section] = true;
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    values_[Key(section, line.substr(0, eq))] = std::string(Trim(line.substr(eq + 1)));
  }
}

bool IniFile::Load(const std::string& path) {
  values_.clear();
  sections_.clear();
  bool ok = false;
  const std::string text = ReadWholeFile(path, &ok);
  Parse(text);
  return ok;
}

bool IniFile::HasSection(std::string_view section) const {
  return sections_.count(Upper(Trim(section))) > 0;
}

std::string IniFile::Get(std::string_view section, std::string_view key,
                         std::string_view fallback) const {
  const auto it = values_.find(Key(section, key));
  return it == values_.end() ? std::string(fallback) : it->second;
}

}  // namespace talum
