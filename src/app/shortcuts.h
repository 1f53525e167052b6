#pragma once
// The Alt shortcuts of the main window, configured in section MAIN of the
// profile: "SHORTCUT_" followed by a menu item's component name, and five keys
// that move the focus or start a search. A value's first character, upper-
// cased, is the key; the modifier is always Alt alone, so "n" and "N" both give
// Alt+N and Alt+Shift+N is another shortcut.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "station/ini_store.h"

namespace talum {

enum KeyModifier : int { kShiftModifier = 1, kControlModifier = 2, kAltModifier = 4 };

struct Shortcut {
  char32_t key = 0;  // an upper-case character code; 0 for none
  int modifiers = 0;

  bool empty() const { return key == 0; }
  bool operator==(const Shortcut&) const = default;
};

// The shortcut of "SHORTCUT_" + `name`; empty when the key is absent or empty.
Shortcut ReadShortcut(const IniStore& profile, std::string_view name);

// What a key press with Alt held asks for.
enum class FocusShortcut { kDictionary, kQuery, kBrief, kDocument, kSearch };

class ShortcutTable {
 public:
  // `menu_items`: the component names of the menu's leaf items in menu order.
  ShortcutTable(const IniStore& profile, const std::vector<std::string>& menu_items);

  // The focus actions that match, in the order they are tried (a refused focus
  // change moves on to the next, then to the menu items).
  std::vector<FocusShortcut> FocusActions(Shortcut pressed) const;
  // The index into `menu_items` of the first item with this shortcut.
  std::optional<size_t> MenuItem(Shortcut pressed) const;

  Shortcut ItemShortcut(size_t index) const { return items_[index]; }

 private:
  Shortcut focus_[5];
  std::vector<Shortcut> items_;
};

}  // namespace talum
