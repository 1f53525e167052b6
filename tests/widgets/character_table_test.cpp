/*
 * Checks CharacterTable, which lays bytes 32 to 255 out in 7 rows of 32 cells and fills them with
 * one code page's letters, along with the helpers that pick the page a picker shows. Byte and cell
 * conversions are static and must round-trip. Load sets the page that TextAt reads from, and a
 * failed Load keeps the page already loaded.
 */
#include "widgets/character_table.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

TEST(CharacterTableTest, CellsHoldBytes32To255RowByRow) {
  // A cell holds byte 32 + 32 * row + column, so row 6, column 31 is 32 + 192 + 31 = 255.
  EXPECT_EQ(CharacterTable::ByteAt(0, 0), 32);
  EXPECT_EQ(CharacterTable::ByteAt(0, 31), 63);
  EXPECT_EQ(CharacterTable::ByteAt(1, 0), 64);
  EXPECT_EQ(CharacterTable::ByteAt(6, 31), 255);
  for (int byte = 32; byte <= 255; ++byte) {
    const auto cell = CharacterTable::CellOf(byte);
    ASSERT_TRUE(cell.has_value()) << byte;
    EXPECT_EQ(CharacterTable::ByteAt(cell->row, cell->column), byte);
  }
  // Bytes below 32 or above 255 have no cell.
  EXPECT_FALSE(CharacterTable::CellOf(31).has_value());
  EXPECT_FALSE(CharacterTable::CellOf(256).has_value());
}

TEST(CharacterTableTest, EveryListedPageLoadsWithItsOwnLetters) {
  const struct {
    int code_page;
    int byte;
    const char* text;
  } samples[] = {{1251, 0xC0, "А"}, {1251, 0xB9, "№"}, {1252, 0xE9, "é"}, {1252, 0x80, "€"},
                 {1250, 0xB3, "ł"}, {1257, 0xE0, "ą"}, {1253, 0xC1, "Α"}, {1255, 0xE0, "א"},
                 {1256, 0xC7, "ا"}};
  for (const auto& s : samples) {
    CharacterTable table;
    ASSERT_TRUE(table.Load(s.code_page)) << s.code_page;
    EXPECT_EQ(table.code_page(), s.code_page);
    // Byte 0xC0 is 192, which lands on row 5, column 0.
    const auto cell = CharacterTable::CellOf(s.byte);
    EXPECT_EQ(table.TextAt(cell->row, cell->column), s.text) << s.code_page << " " << s.byte;
    EXPECT_EQ(table.TextAt(1, 1), "A");  // byte 65 in every page
  }
  for (const PickerCodePage& page : kPickerCodePages) EXPECT_TRUE(CharacterTable().Load(page.code_page));
}

TEST(CharacterTableTest, UndefinedBytesAndUnknownPagesShowNothing) {
  CharacterTable table;
  ASSERT_TRUE(table.Load(1253));
  const auto undefined = CharacterTable::CellOf(0xAA);  // no character in Greek
  EXPECT_EQ(table.At(undefined->row, undefined->column), 0u);
  EXPECT_EQ(table.TextAt(undefined->row, undefined->column), "");
  // DEL reads as 0 like a byte with no letter, and so do cells past the last row or column.
  const auto del = CharacterTable::CellOf(127);
  EXPECT_EQ(table.At(del->row, del->column), 0u);
  EXPECT_EQ(table.At(7, 0), 0u);
  EXPECT_EQ(table.At(0, 32), 0u);
  EXPECT_FALSE(table.Load(99999));
  EXPECT_EQ(table.code_page(), 1253);  // unchanged
}

TEST(CharacterTableTest, ShownPageFollowsTheKeyboardOnlyWhenAskedAndKnown) {
  // With following off, or with the keyboard's page missing from the list, the page comes from the
  // chosen index; -1 or an index past the end falls back to the first entry.
  EXPECT_EQ(ShownCodePage(false, 1253, -1), 1251);  // nothing chosen: the first entry
  EXPECT_EQ(ShownCodePage(false, 1253, 2), 1250);
  EXPECT_EQ(ShownCodePage(true, 1253, 2), 1253);
  EXPECT_EQ(ShownCodePage(true, std::nullopt, 2), 1250);
  EXPECT_EQ(ShownCodePage(true, 1254, 3), 1257);  // Turkish is not in the list
  EXPECT_EQ(ShownCodePage(false, std::nullopt, 7), 1251);
}

TEST(CharacterTableTest, KeyboardLanguagesMapToTheirPages) {
  const struct {
    const char* locale;
    std::optional<int> code_page;
  } cases[] = {{"ru_RU", 1251}, {"uk", 1251},     {"en_US.UTF-8", 1252}, {"de-CH", 1252},
               {"pl_PL", 1250}, {"lt_LT", 1257},  {"el_GR", 1253},       {"he_IL", 1255},
               {"ar_EG", 1256}, {"tr_TR", std::nullopt}, {"", std::nullopt}, {"C", std::nullopt}};
  // Only the language part counts, whatever the separator or encoding suffix; Turkish, an empty
  // name and "C" map to no page.
  for (const auto& c : cases) EXPECT_EQ(CodePageOfLanguage(c.locale), c.code_page) << c.locale;
}

}  // namespace
}  // namespace talum
