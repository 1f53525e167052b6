#pragma once
// The menu page of the worksheet's value picker: the rows of a menu (code and
// text), kept in menu order or sorted by one column, letter case ignored; the
// row of a code and the row a typed key leads to.

#include <string_view>
#include <vector>

#include "records/menu.h"

namespace talum {

class PickerMenu {
 public:
  static constexpr int kCodeColumn = 1;
  static constexpr int kTextColumn = 2;

  // `sort_column` kCodeColumn or kTextColumn sorts; anything else keeps the
  // menu order.
  PickerMenu(std::vector<MenuEntry> entries, int sort_column);

  // Sorts by `column` (kCodeColumn or kTextColumn); ignored without sorting.
  void SortBy(int column);
  int sortColumn() const { return sort_column_; }
  bool sorted() const { return sort_column_ != 0; }
  const std::vector<MenuEntry>& rows() const { return rows_; }

  // The row whose code is `code`; -1 when none.
  int RowOfCode(std::string_view code) const;
  // The first row whose sort-column text, cut to the length of `typed`, is
  // not less than `typed`, letter case ignored; the last row when none is;
  // -1 for an empty menu.
  int RowForKey(std::string_view typed) const;

 private:
  const std::string& SortText(const MenuEntry& entry) const;

  std::vector<MenuEntry> rows_;
  int sort_column_ = 0;
};

}  // namespace talum
