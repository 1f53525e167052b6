/*
 * Turns the menu and tool-bar tables into what the window needs: the clickable leaf items, and the
 * bars grouped into rows by their top coordinate.
 */
#include "app/main_window_layout.h"

#include <algorithm>

namespace talum {

std::vector<std::string> LeafMenuItems(std::span<const MenuItemSpec> menu) {
  std::vector<std::string> names;
  for (size_t i = 0; i < menu.size(); ++i) {
    const MenuItemSpec& item = menu[i];
    if (item.level < 2 || item.name.empty()) continue;
    // An item is a leaf when the next entry is no deeper. "DisplayMoveMainMenuItem" (level 2) is
    // followed by level-3 items, so it is skipped.
    const bool has_children = i + 1 < menu.size() && menu[i + 1].level > item.level;
    if (!has_children) names.emplace_back(item.name);
  }
  return names;
}

std::vector<std::vector<ToolBarId>> ToolBarRows(std::span<const ToolBarPlace> places) {
  std::vector<ToolBarPlace> sorted(places.begin(), places.end());
  // Bars with the same top form one row. The default places give the rows {Menu, Database},
  // {Search, Display, Service} and {Lists}.
  std::stable_sort(sorted.begin(), sorted.end(), [](const ToolBarPlace& a, const ToolBarPlace& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  std::vector<std::vector<ToolBarId>> rows;
  int row_top = 0;
  for (const ToolBarPlace& place : sorted) {
    if (rows.empty() || place.top != row_top) {
      rows.emplace_back();
      row_top = place.top;
    }
    rows.back().push_back(place.bar);
  }
  return rows;
}

}  // namespace talum
