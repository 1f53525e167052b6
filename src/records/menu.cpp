/*
 * Reads a menu as code-text line pairs up to an end marker, and finds entries by code without
 * regard to letter case.
 */
#include "records/menu.h"

#include "records/code_page.h"

namespace talum {

std::vector<MenuEntry> ReadMenu(const AnswerList& lines, bool stop_at_byte26) {
  size_t end = 0;
  while (end < lines.size() && lines[end].text != "*****" &&
         !(stop_at_byte26 && lines[end].text == "\x1A")) {
    ++end;
  }
  std::vector<MenuEntry> menu;
  menu.reserve(end / 2);
  // A last code without its text line before the end is dropped.
  for (size_t i = 0; i + 1 < end; i += 2) menu.push_back({lines[i].text, lines[i + 1].text});
  return menu;
}

const MenuEntry* FindMenuEntry(const std::vector<MenuEntry>& menu, std::string_view code) {
  // The wanted code is upper-cased once; each entry's code is upper-cased at every comparison.
  const std::string wanted = Utf8UpperCase(code);
  for (const MenuEntry& entry : menu) {
    if (Utf8UpperCase(entry.code) == wanted) return &entry;
  }
  return nullptr;
}

}  // namespace talum
