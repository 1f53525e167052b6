// The rules behind the worksheet's value picker and masked editor: a menu kept
// in its order or sorted and searched by the typed key, an indented tree walked
// by the key and chosen with a separator, the edit mask in Qt's notation.
#include <gtest/gtest.h>

#include "reader/edit_mask.h"
#include "reader/picker_menu.h"
#include "reader/picker_tree.h"

namespace talum {
namespace {

AnswerList Lines(std::initializer_list<const char*> texts) {
  AnswerList lines;
  for (const char* text : texts) lines.push_back({text, 0});
  return lines;
}

std::vector<std::string> Codes(const PickerMenu& menu) {
  std::vector<std::string> codes;
  for (const MenuEntry& entry : menu.rows()) codes.push_back(entry.code);
  return codes;
}

TEST(PickerMenuTest, OrderAndTypedKey) {
  const std::vector<MenuEntry> entries{{"Москва", ""}, {"ёлки", "3"}, {"Екатеринбург", "1"}, {"Жуковский", "2"}};
  PickerMenu kept(entries, 0);
  EXPECT_FALSE(kept.sorted());
  EXPECT_EQ(Codes(kept), (std::vector<std::string>{"Москва", "ёлки", "Екатеринбург", "Жуковский"}));

  PickerMenu by_code(entries, PickerMenu::kCodeColumn);
  EXPECT_EQ(Codes(by_code), (std::vector<std::string>{"Екатеринбург", "ёлки", "Жуковский", "Москва"}))
      << "Ё beside Е, letter case ignored";
  const struct {
    const char* typed;
    int row;
  } keys[] = {{"", 0}, {"ж", 2}, {"ЖУК", 2}, {"жукр", 3}, {"м", 3}, {"я", 3}, {"ЕК", 0}, {"Ел", 1}};
  for (const auto& key : keys) EXPECT_EQ(by_code.RowForKey(key.typed), key.row) << key.typed;
  EXPECT_EQ(by_code.RowOfCode("Москва"), 3);
  EXPECT_EQ(by_code.RowOfCode("москва"), -1);

  by_code.SortBy(PickerMenu::kTextColumn);
  EXPECT_EQ(Codes(by_code), (std::vector<std::string>{"Москва", "Екатеринбург", "Жуковский", "ёлки"}));
  EXPECT_EQ(by_code.RowForKey("2"), 2);
  EXPECT_EQ(PickerMenu({}, 1).RowForKey("a"), -1);
}

TEST(IndentedTreeTest, LevelsKeysAndChoice) {
  const IndentedTree tree(Lines({
      "63 — История",
      "\t63.3 — История",
      "\t\t\t63.3(2) — История России",  // two levels deeper: hangs one below
      "",
      "83 — Литературоведение",
      "84 — Художественная литература",
      " 84(2Рос=Рус) — Русская литература",
      "90 Без разделителя",
      "\tлист",
  }));
  ASSERT_EQ(tree.nodes().size(), 8u);
  EXPECT_EQ(tree.roots(), (std::vector<int>{0, 3, 4, 6}));
  EXPECT_EQ(tree.node(2).parent, 1);
  EXPECT_EQ(tree.node(2).text, "63.3(2) — История России");
  EXPECT_EQ(tree.node(5).level, 1);

  const struct {
    const char* typed;
    int node;
  } keys[] = {{"8", 3}, {"84", 4}, {"84(2", 5}, {"84(2рос", 5}, {"63.3(", 2}, {"63.3(9", -1}, {"5", -1}, {"", -1}};
  for (const auto& key : keys) EXPECT_EQ(tree.Locate(key.typed), key.node) << key.typed;

  EXPECT_EQ(ChooseNode(tree, 5, " —", false).value, "84(2Рос=Рус)");
  EXPECT_EQ(ChooseNode(tree, 0, " —", false).value, "63") << "a parent with the separator is chosen";
  const TreeChoice closed = ChooseNode(tree, 6, " —", false);
  EXPECT_FALSE(closed.value);
  EXPECT_TRUE(closed.open) << "a closed parent without the separator opens";
  EXPECT_FALSE(ChooseNode(tree, 6, " —", true).open);
  EXPECT_FALSE(ChooseNode(tree, 7, " —", false).value);
  EXPECT_EQ(ChooseNode(tree, 7, "", false).value, "лист");
  EXPECT_FALSE(ChooseNode(tree, 99, "", false).value);
}

TEST(EditMaskTest, InQtNotation) {
  const struct {
    const char* mask;
    const char* qt;
  } masks[] = {
      {"", ""},
      {"0000", "9999;_"},
      {"!99/99/0000;1;_", "00/00/9999;_"},
      {"LlAaCc#", "AaNnXx#;_"},
      {">L<l<>L", ">A<a!A;_"},
      {"\\0\\A-00", "\\0\\A-99;_"},  // escaped characters stand for themselves
      {"Xh_[0]", "\\X\\h \\[9\\];_"},
      {"00;0;*", "99;*"},
      {"0\\", "9;_"},
  };
  for (const auto& mask : masks) EXPECT_EQ(QtInputMask(mask.mask), mask.qt) << mask.mask;
}

// The value of what the editor shows, and what it shows for a value: the mask's
// own characters are in the value only when its second part is not "0".
TEST(EditMaskTest, ValuesWithAndWithoutTheMasksCharacters) {
  const struct {
    const char* mask;
    const char* shown;
    const char* value;
  } cases[] = {
      {"00/00;0;_", "12/05", "1205"},
      {"00/00;1;_", "12/05", "12/05"},
      {"00/00", "12/05", "12/05"},      // no second part: kept
      {"00/00;0;_", "1_/__", "1"},
      {"00/00;1;_", "__/__", ""},       // nothing typed is no value
      {"LL-00;0;*", "ЖК-7*", "ЖК7"},    // letters beyond ASCII, another blank
      {"\\A00;0;_", "A12", "12"},
  };
  for (const auto& c : cases) {
    const EditMask mask = ReadEditMask(c.mask);
    EXPECT_EQ(MaskedValue(mask, c.shown), c.value) << c.mask << " " << c.shown;
  }
  EXPECT_EQ(MaskedText(ReadEditMask("00/00;0;_"), "1205"), "12/05");
  EXPECT_EQ(MaskedText(ReadEditMask("00/00;0;_"), "12"), "12");
  EXPECT_EQ(MaskedText(ReadEditMask("00/00;1;_"), "12/05"), "12/05");
  EXPECT_EQ(MaskedText(ReadEditMask("\\A00;0;_"), "12"), "A12");
}

}  // namespace
}  // namespace talum
