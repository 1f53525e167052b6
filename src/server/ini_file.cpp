/*
 * Reads INI text into a case-insensitive lookup, and changes one value inside INI text. Parse
 * stores each value that ReadIniText finds under the upper-cased, trimmed section and key joined
 * by a newline, and records each section name. Get and HasSection look up keys of the same shape.
 * SetIniValue works on the raw text line by line, so the rest of the file and its line endings
 * stay as they were.
 */
#include "server/ini_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "records/ini_text.h"
#include "records/text_functions.h"

namespace talum {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  // Each byte goes to toupper as an unsigned char, so bytes above 127 are never passed as negative
  // values.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  // ok only tells whether the file opened; a file that does not open gives empty text.
  if (ok) *ok = static_cast<bool>(in);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string IniFile::Key(std::string_view section, std::string_view key) {
  // (" search ", "Key") becomes "SEARCH\nKEY".
  return Upper(Trim(section)) + '\n' + Upper(Trim(key));
}

void IniFile::Parse(std::string_view text) {
  ReadIniText(
      text,
      [this](std::string_view section, std::string_view key, std::string_view value) {
        // try_emplace keeps the first value of a key that appears more than once.
        values_.try_emplace(Key(section, key), value);
      },
      [this](std::string_view section) { sections_[Upper(section)] = true; });
}

bool IniFile::Load(const std::string& path) {
  // Load replaces what was read before, while Parse alone adds to it.
  values_.clear();
  sections_.clear();
  bool ok = false;
  const std::string text = ReadWholeFile(path, &ok);
  Parse(text);
  return ok;
}

std::optional<std::string> SetIniValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value) {
  const std::string wanted_section = Upper(Trim(section));
  const std::string wanted_key = Upper(Trim(key));
  // New lines use CRLF when the text has any, and LF otherwise.
  const std::string_view line_end = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  bool in_section = false, found = false;
  size_t key_line = std::string_view::npos;     // start of the key's first line there
  size_t key_line_end = std::string_view::npos;
  size_t section_end = std::string_view::npos;  // where a new line goes
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    if (!line.empty() && line.front() == '[' && line.back() == ']') {
      // Only the first matching section is searched; the next header ends it.
      if (in_section) break;
      in_section = Upper(Trim(line.substr(1, line.size() - 2))) == wanted_section;
      found = found || in_section;
      if (in_section) section_end = next;
    } else if (in_section) {
      const size_t eq = line.find('=');
      if (eq != std::string_view::npos && key_line == std::string_view::npos &&
          Upper(Trim(line.substr(0, eq))) == wanted_key) {
        key_line = pos;
        key_line_end = end;
      }
      // section_end follows the section's last non-blank line, so an added key goes before any
      // trailing blank lines.
      if (!line.empty()) section_end = next;
    }
    pos = next;
  }
  // Without the section nothing is changed, and nullopt tells the caller so.
  if (!found) return std::nullopt;
  // The new line uses the caller's key spelling, trimmed, not the spelling in the file.
  const std::string new_line = std::string(Trim(key)) + "=" + std::string(value);
  std::string out(text);
  if (key_line != std::string_view::npos) {
    // The line keeps its own CR, if it had one.
    size_t replace_end = key_line_end;
    if (replace_end > key_line && out[replace_end - 1] == '\r') --replace_end;
    out.replace(key_line, replace_end - key_line, new_line);
    return out;
  }
  std::string insert = new_line + std::string(line_end);
  // When the section's last line is the last line of the text and has no newline, a line end goes
  // before the new line.
  if (section_end > 0 && out[section_end - 1] != '\n') insert = std::string(line_end) + insert;
  out.insert(section_end, insert);
  return out;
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
