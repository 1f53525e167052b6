#pragma once
// The rules of the character picker: which single-byte code pages it offers,
// which page it shows, and which character each cell of its grid holds. The
// grid has 32 columns and 7 rows for the byte values 32 to 255 of the page; the
// cell of row r and column c holds byte 32 + 32r + c.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace talum {

struct PickerCodePage {
  std::string_view caption;  // as the list shows it
  int code_page;
};

// The list "Язык", in its order.
inline constexpr std::array<PickerCodePage, 7> kPickerCodePages{{
    {"Русский", 1251},
    {"Западная Европа", 1252},
    {"Центральная Европа", 1250},
    {"Прибалтийские", 1257},
    {"Греческий", 1253},
    {"Иврит", 1255},
    {"Арабский", 1256},
}};

// The code page the grid shows: with "По клавиатуре" ticked, the keyboard's
// page when it is one of the list; otherwise (or when the keyboard's language has
// no page in the list) the chosen list entry, the first when none is chosen
// (`chosen_index` -1) or the index is out of range.
int ShownCodePage(bool follow_keyboard, std::optional<int> keyboard_code_page, int chosen_index);

// The code page of the list that a keyboard language uses ("ru", "de_CH",
// "el-GR" ...: the language part counts); empty for languages whose page the list
// lacks.
std::optional<int> CodePageOfLanguage(std::string_view locale_name);

class CharacterTable {
 public:
  static constexpr int kColumns = 32;
  static constexpr int kRows = 7;
  static constexpr int kFirstByte = 32;

  struct Cell {
    int row;
    int column;
  };

  static int ByteAt(int row, int column) { return kFirstByte + kColumns * row + column; }
  // The cell of a byte; empty below 32 or above 255.
  static std::optional<Cell> CellOf(int byte);

  // Fills the table from Windows code page `code_page` (1250 ...). False, and the
  // table unchanged, when the platform lacks the page.
  bool Load(int code_page);
  int code_page() const { return code_page_; }

  // The character of a cell, 0 when the page leaves its byte undefined or maps
  // it to a control character, or the cell is outside the grid.
  char32_t At(int row, int column) const;
  // The same as UTF-8 text, empty for no character.
  std::string TextAt(int row, int column) const;

 private:
  int code_page_ = 0;
  std::array<char32_t, 256> characters_{};
};

}  // namespace talum
