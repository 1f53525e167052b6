/*
 * Reads the Alt shortcuts from section MAIN of the profile and finds a pressed key among them. A
 * ShortcutTable is built once from the profile: the five focus keys in kFocusNames order, then one
 * entry per menu item in the order given, so an index from MenuItem points into that same list.
 * Both lookups scan linearly, and an empty pressed shortcut matches nothing, so unset entries
 * never fire.
 */
#include "app/shortcuts.h"

#include "records/code_page.h"

namespace talum {
namespace {

// The first character of UTF-8 text; 0 for empty or malformed text.
char32_t FirstCharacter(std::string_view text) {
  const std::u16string wide = Utf8ToWide(text);
  if (wide.empty()) return 0;
  const char16_t first = wide[0];
  // A high surrogate joins the next unit into one code point: D83D DE00 gives 0x10000 + (0x3D <<
  // 10) + 0x200 = 0x1F600.
  if (first >= 0xD800 && first <= 0xDBFF && wide.size() > 1)
    return 0x10000 + ((first - 0xD800) << 10) + (wide[1] - 0xDC00);
  return first;
}

constexpr std::string_view kFocusNames[] = {"FOCUSTODICTION", "FOCUSTOQUERY", "FOCUSTOBRIEF",
                                            "FOCUSTODOCUMENT", "SEARCH"};

}  // namespace

Shortcut ReadShortcut(const IniStore& profile, std::string_view name) {
  const std::string value = profile.ReadString("MAIN", "SHORTCUT_" + std::string(name), "");
  const char32_t key = FirstCharacter(Utf8UpperCase(value));
  return key == 0 ? Shortcut{} : Shortcut{key, kAltModifier};
}

ShortcutTable::ShortcutTable(const IniStore& profile, const std::vector<std::string>& menu_items) {
  // Slot i of focus_ is read as FocusShortcut value i, so kFocusNames must keep the enum's order.
  for (size_t i = 0; i < std::size(kFocusNames); ++i) focus_[i] = ReadShortcut(profile, kFocusNames[i]);
  items_.reserve(menu_items.size());
  for (const std::string& name : menu_items) items_.push_back(ReadShortcut(profile, name));
}

std::vector<FocusShortcut> ShortcutTable::FocusActions(Shortcut pressed) const {
  std::vector<FocusShortcut> actions;
  if (pressed.empty()) return actions;
  for (size_t i = 0; i < std::size(focus_); ++i)
    if (focus_[i] == pressed) actions.push_back(static_cast<FocusShortcut>(i));
  return actions;
}

std::optional<size_t> ShortcutTable::MenuItem(Shortcut pressed) const {
  if (pressed.empty()) return std::nullopt;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == pressed) return i;
  return std::nullopt;
}

}  // namespace talum
