/*
 * Tests the readers that turn menu lines sent by the server into the workstation's lists: database
 * pairs, format menus, sort orders and the format selection table, plus lookups by database name.
 * Lines builds the input in the single-byte code page, the way the server sends it, and the
 * expected names and texts are UTF-8 literals. Database names come out upper case, and a leading
 * "-" becomes the closed_to_orders flag. The list, format and sort readers stop at a line
 * beginning with a star.
 */
#include "station/database_menus.h"

#include <gtest/gtest.h>

#include "records/code_page.h"

namespace talum {
namespace {

// Lines as the server sends them: in the single-byte code page.
AnswerList Lines(std::initializer_list<const char*> utf8) {
  AnswerList lines;
  // Each line becomes an answer entry with tag 0 and the converted text.
  for (const char* line : utf8) lines.push_back({Utf8ToAnsi(line), 0});
  return lines;
}

TEST(DatabaseListTest, PairsUpToAStarNameWithOrderMarks) {
  // "-Rqst" becomes RQST and is closed to orders. The star line ends the list, so LATE and the
  // line after it are never read.
  const auto databases = ReadDatabaseList(Lines({"cat", "Электронный каталог", "-Rqst", "Заказы", "*****",
                                                 "LATE", "never read"}));
  ASSERT_EQ(databases.size(), 2u);
  EXPECT_EQ(databases[0].name, "CAT");
  EXPECT_FALSE(databases[0].closed_to_orders);
  EXPECT_EQ(databases[0].SelectorText(), "CAT - Электронный каталог");
  EXPECT_EQ(databases[1].name, "RQST");
  EXPECT_TRUE(databases[1].closed_to_orders);
  EXPECT_EQ(databases[1].SelectorText(), "RQST - Заказы");
}

TEST(DatabaseListTest, StopsAtAnyNameBeginningWithAStarAndDropsALoneLastLine) {
  EXPECT_EQ(ReadDatabaseList(Lines({"A", "a", "*x", "B", "b"})).size(), 1u);
  // With an odd count the lone last name B has no description and is dropped.
  EXPECT_EQ(ReadDatabaseList(Lines({"A", "a", "B"})).size(), 1u);
  EXPECT_TRUE(ReadDatabaseList(Lines({"*****"})).empty());
  EXPECT_TRUE(ReadDatabaseList({}).empty());
}

TEST(DatabaseListTest, DefaultDatabaseByNameInAnyCaseElseTheFirst) {
  const auto databases = ReadDatabaseList(Lines({"CAT", "c", "-ATHR", "a", "TEZ", "t"}));
  struct Case {
    const char* name;
    size_t index;
  };
  // Names match in any case once the "-" mark is gone, so "-ATHR" itself finds nothing; a name
  // that finds nothing, like an empty one, falls back to index 0.
  for (const Case& c : {Case{"athr", 1}, Case{"TEZ", 2}, Case{"", 0}, Case{"NONE", 0}, Case{"-ATHR", 0}})
    EXPECT_EQ(DefaultDatabaseIndex(databases, c.name), c.index) << c.name;
}

TEST(FormatMenuTest, UpperCaseNamesAndNameAloneForEmptyDescription) {
  // An empty description leaves the upper-cased name alone as the menu text.
  const auto formats = ReadFormatMenu(Lines({"fullh", "Полное описание", "Brief", "", "*****"}));
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_EQ(formats[0].name, "FULLH");
  EXPECT_EQ(formats[0].text, "FULLH - Полное описание");
  EXPECT_EQ(formats[1].text, "BRIEF");
}

TEST(SortMenuTest, FormatNameAfterTheFirstCommaOrTheWholeLine) {
  // Only the first comma splits, so "2,x,y" keeps "x,y", while a line without a comma is taken
  // whole.
  const auto orders = ReadSortMenu(Lines({"1,SORTA", "По автору", "SORTT", "По заглавию", "2,x,y", "Другое", "*"}));
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[0].format_name, "SORTA");
  EXPECT_EQ(orders[0].description, "По автору");
  EXPECT_EQ(orders[1].format_name, "SORTT");
  EXPECT_EQ(orders[2].format_name, "x,y");
}

TEST(FormatSelectionTableTest, TagWidthAndChoicesByColumn) {
  // The first line gives the tag and the second the width. Only lines that split into a choice and
  // an upper-cased format name become choices, with their trailing blanks dropped; "noblank" and
  // "X Y" add none.
  const auto table = ReadFormatSelectionTable(Lines({"920", "5", "PAZK+ fullh", "J++++ FULLR  ", "noblank", "X Y"}));
  EXPECT_EQ(table.tag, 920);
  EXPECT_EQ(table.width, 5);
  EXPECT_TRUE(table.expression.empty());
  ASSERT_EQ(table.choices.size(), 2u);
  EXPECT_EQ(table.choices[0], (std::pair<std::string, std::string>{"PAZK+", "FULLH"}));
  EXPECT_EQ(table.choices[1], (std::pair<std::string, std::string>{"J++++", "FULLR"}));
}

TEST(FormatSelectionTableTest, ExpressionInsteadOfATagAndEmptyTables) {
  const auto table = ReadFormatSelectionTable(Lines({"@VIDSEL", "3", "ab  F1", "*****", "cd  F2"}));
  // A first line that is not a number is kept as the expression, with tag -1, and the star line
  // ends the choices, so "cd  F2" is not read.
  EXPECT_EQ(table.tag, -1);
  EXPECT_EQ(table.expression, "@VIDSEL");
  ASSERT_EQ(table.choices.size(), 1u);
  EXPECT_EQ(table.choices[0].second, "F1");

  EXPECT_TRUE(ReadFormatSelectionTable(Lines({"920", "5"})).empty()) << "fewer than three lines";
  EXPECT_TRUE(ReadFormatSelectionTable(Lines({"920", "5", "*****"})).empty()) << "no pair";
  // 0 is not taken as a tag, so the line stays as expression text.
  EXPECT_TRUE(ReadFormatSelectionTable(Lines({"0", "5", "A B"})).expression == "0") << "a tag is 1 or more";
}

TEST(FindDatabaseTest, IgnoresLetterCase) {
  const std::vector<DatabaseEntry> databases = {{"CAT", "Каталог", false}, {"ATHR", "Авторы", true}};
  // The lookup ignores letter case and gives std::nullopt for a name not in the list.
  EXPECT_EQ(FindDatabase(databases, "athr"), 1u);
  EXPECT_EQ(FindDatabase(databases, "CAT"), 0u);
  EXPECT_EQ(FindDatabase(databases, "RQST"), std::nullopt);
}

}  // namespace
}  // namespace talum
