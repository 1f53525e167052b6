/*
 * Keeps the rows of a picker menu and finds rows by their code or by a typed prefix. Sorting
 * orders the rows by the collation key of the chosen column, and because the sort is stable, rows
 * with equal keys keep their menu order. RowForKey compares the collation key of the typed text
 * with the key of each row's sort text, cut to the same number of characters.
 */
#include "reader/picker_menu.h"

#include <algorithm>
#include <string>

#include "records/code_page.h"
#include "records/text_collation.h"

namespace talum {
namespace {

// The first `length` characters of `text`.
std::string Cut(std::string_view text, size_t length) {
  const std::u16string wide = Utf8ToWide(text);
  // The cut counts UTF-16 units, so a character outside the basic plane counts as two.
  return WideToUtf8(std::u16string_view(wide).substr(0, length));
}

}  // namespace

PickerMenu::PickerMenu(std::vector<MenuEntry> entries, int sort_column) : rows_(std::move(entries)) {
  if (sort_column == kCodeColumn || sort_column == kTextColumn) SortBy(sort_column);
}

const std::string& PickerMenu::SortText(const MenuEntry& entry) const {
  return sort_column_ == kCodeColumn ? entry.code : entry.text;
}

void PickerMenu::SortBy(int column) {
  if (column != kCodeColumn && column != kTextColumn) return;
  sort_column_ = column;
  std::vector<std::pair<std::string, MenuEntry>> keyed;
  keyed.reserve(rows_.size());
  // The key is computed before the pair is built, so SortText reads the row before it is moved.
  for (MenuEntry& entry : rows_) keyed.emplace_back(CollationKey(SortText(entry)), std::move(entry));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  rows_.clear();
  for (auto& [key, entry] : keyed) rows_.push_back(std::move(entry));
}

int PickerMenu::RowOfCode(std::string_view code) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].code == code) return static_cast<int>(i);
  return -1;
}

int PickerMenu::RowForKey(std::string_view typed) const {
  if (rows_.empty()) return -1;
  const std::string wanted = CollationKey(typed);
  const size_t length = Utf8ToWide(typed).size();
  for (size_t i = 0; i < rows_.size(); ++i)
    if (CollationKey(Cut(SortText(rows_[i]), length)) >= wanted) return static_cast<int>(i);
  // When every row sorts before the typed key, the last row is returned.
  return static_cast<int>(rows_.size()) - 1;
}

}  // namespace talum
