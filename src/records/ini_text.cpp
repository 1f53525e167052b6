/*
 * Splits the text into lines, trims each one and hands section headers and key-value pairs to the
 * callbacks, as views into the text.
 */
#include "records/ini_text.h"

#include <optional>

#include "records/text_functions.h"

namespace talum {

void ReadIniText(std::string_view text, const IniEntry& entry,
                 const std::function<void(std::string_view section)>& section_opened) {
  std::optional<std::string_view> section;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    // A CR LF pair is skipped as one break; on the last line `end` equals the size, the tail is
    // empty and `pos` passes the size, which ends the loop.
    pos = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = Trim(line.substr(1, line.size() - 2));
      if (section_opened) section_opened(*section);
      continue;
    }
    const size_t eq = line.find('=');
    // An empty optional means no header has been read yet, so values before the first section are
    // dropped.
    if (!section || eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    if (!key.empty()) entry(*section, key, Trim(line.substr(eq + 1)));
  }
}

}  // namespace talum
