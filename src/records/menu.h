#pragma once
// Menus: server text files of line pairs, a code and its text. A menu ends before
// the first line "*****"; an empty text shows the code itself.

#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"

namespace talum {

struct MenuEntry {
  std::string code;
  std::string text;

  const std::string& Shown() const { return text.empty() ? code : text; }
};

// `stop_at_byte26`: a line holding only byte 26 also ends the menu.
std::vector<MenuEntry> ReadMenu(const AnswerList& lines, bool stop_at_byte26 = false);
// The entry whose code equals `code`, letter case ignored; nullptr when none.
const MenuEntry* FindMenuEntry(const std::vector<MenuEntry>& menu, std::string_view code);

}  // namespace talum
