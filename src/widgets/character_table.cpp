/*
 * Keeps the picker's rules in plain functions and one table. ShownCodePage picks a page from the
 * check box, the keyboard's page and the list index. CharacterTable::Load fills 256 characters for
 * that page, and At and TextAt read them per grid cell through ByteAt, which CellOf inverts.
 */
#include "widgets/character_table.h"

#include "records/code_page.h"

namespace talum {

int ShownCodePage(bool follow_keyboard, std::optional<int> keyboard_code_page, int chosen_index) {
  // A keyboard page counts only when it is one of the list; any other value falls through to the
  // chosen entry.
  if (follow_keyboard && keyboard_code_page) {
    for (const PickerCodePage& page : kPickerCodePages)
      if (page.code_page == *keyboard_code_page) return page.code_page;
  }
  // Index 2 gives 1250; -1 or 7 gives entry 0, 1251.
  const bool chosen = chosen_index >= 0 && static_cast<size_t>(chosen_index) < kPickerCodePages.size();
  return kPickerCodePages[chosen ? chosen_index : 0].code_page;
}

std::optional<int> CodePageOfLanguage(std::string_view locale_name) {
  // find_first_of gives npos when there is no separator, and substr then keeps the whole name:
  // "de_CH" gives "de", "ru" stays "ru". The match below is exact, so "RU" finds nothing.
  const std::string_view language = locale_name.substr(0, locale_name.find_first_of("_-.@"));
  struct LanguagePage {
    std::string_view language;
    int code_page;
  };
  static constexpr LanguagePage kLanguages[] = {
      {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"sr", 1251}, {"mk", 1251},
      {"kk", 1251}, {"ky", 1251}, {"tt", 1251}, {"ba", 1251}, {"mn", 1251}, {"tg", 1251},
      {"en", 1252}, {"de", 1252}, {"fr", 1252}, {"es", 1252}, {"it", 1252}, {"pt", 1252},
      {"nl", 1252}, {"da", 1252}, {"sv", 1252}, {"no", 1252}, {"nb", 1252}, {"nn", 1252},
      {"fi", 1252}, {"is", 1252}, {"ga", 1252}, {"ca", 1252}, {"eu", 1252}, {"gl", 1252},
      {"af", 1252}, {"id", 1252}, {"ms", 1252}, {"sw", 1252}, {"pl", 1250}, {"cs", 1250},
      {"sk", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250}, {"ro", 1250}, {"sq", 1250},
      {"bs", 1250}, {"lt", 1257}, {"lv", 1257}, {"et", 1257}, {"el", 1253}, {"he", 1255},
      {"iw", 1255}, {"ar", 1256}, {"fa", 1256}, {"ur", 1256},
  };
  for (const LanguagePage& entry : kLanguages)
    if (entry.language == language) return entry.code_page;
  return std::nullopt;
}

std::optional<CharacterTable::Cell> CharacterTable::CellOf(int byte) {
  if (byte < kFirstByte || byte > 255) return std::nullopt;
  // Byte 65: 33 / 32 is row 1 and 33 % 32 is column 1, and ByteAt(1, 1) is 65 again; 255 lands in
  // row 6, column 31.
  return Cell{(byte - kFirstByte) / kColumns, (byte - kFirstByte) % kColumns};
}

bool CharacterTable::Load(int code_page) {
  const auto characters = CodePageCharacters("CP" + std::to_string(code_page));
  // characters_ and code_page_ are assigned only after this check, so a failed load keeps the
  // previous page whole.
  if (!characters) return false;
  characters_ = *characters;
  // Control characters (DEL, and C1 codes where a page maps a byte to one) are
  // nothing a reader could mean to enter.
  for (char32_t& c : characters_)
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = 0;
  code_page_ = code_page;
  return true;
}

char32_t CharacterTable::At(int row, int column) const {
  // This check keeps ByteAt within 32 to 255, inside the 256-entry array.
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return 0;
  return characters_[ByteAt(row, column)];
}

std::string CharacterTable::TextAt(int row, int column) const {
  const char32_t c = At(row, column);
  // Single-byte pages stay within the Basic Multilingual Plane.
  return c == 0 ? std::string() : WideToUtf8(std::u16string(1, static_cast<char16_t>(c)));
}

}  // namespace talum
