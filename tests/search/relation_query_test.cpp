// The relation kinds, the relation expression with its hint, and the captions
// of the relations tab and list.
#include "search/relation_query.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

// A kind name is "FORMAT[,DATABASE]". The database is trimmed and upper-cased, and a missing or
// empty one falls back to the default passed as the second argument.
TEST(RelationQueryTest, KindsAndExpressions) {
  struct KindCase {
    const char* name;
    const char* format;
    const char* database;
  };
  const KindCase kinds[] = {
      {"RELAUTH", "RELAUTH", "CAT"},
      {"RELATHR,ATHR", "RELATHR", "ATHR"},
      {"RELATHR, athr ", "RELATHR", "ATHR"},
      {"RELSRC,", "RELSRC", "CAT"},
  };
  for (const KindCase& c : kinds) {
    const RelationKind kind = ReadRelationKind(c.name, "CAT");
    EXPECT_EQ(kind.format, c.format) << c.name;
    EXPECT_EQ(kind.database, c.database) << c.name;
  }

  struct ExpressionCase {
    const char* line;
    const char* hint;
    const char* expression;
  };
  // "@@hint@@expression" splits into both parts. An unclosed "@@" leaves the whole line as the
  // expression with no hint, and a closed hint with nothing after it gives an empty expression.
  const ExpressionCase expressions[] = {
      {"@@Тома издания@@\"IS=Т-1\"", "Тома издания", "\"IS=Т-1\""},
      {"\"A=ПУШКИН, А. С.\"", "", "\"A=ПУШКИН, А. С.\""},
      {"@@Без конца \"A=X\"", "", "@@Без конца \"A=X\""},
      {"@@Подсказка@@", "Подсказка", ""},
      {"", "", ""},
  };
  for (const ExpressionCase& c : expressions) {
    const RelationExpression relation = ReadRelationExpression(c.line, "CAT");
    EXPECT_EQ(relation.hint, c.hint) << c.line;
    EXPECT_EQ(relation.expression, c.expression) << c.line;
  }
  // The same expression of another database is another relation.
  EXPECT_EQ(ReadRelationExpression("\"A=X\"", "CAT"), ReadRelationExpression("\"A=X\"", "CAT"));
  // Equality takes in the database as well as the expression text.
  EXPECT_NE(ReadRelationExpression("\"A=X\"", "CAT"), ReadRelationExpression("\"A=X\"", "ATHR"));
}

TEST(RelationQueryTest, Captions) {
  // With the flag set, a count above 0 shows the "has" word in parentheses and 0 shows the "none"
  // word. An unset flag shows "..." whatever the count.
  EXPECT_EQ(RelationTabCaption("Связи", "Нет", "Есть", 3, true), "Связи (Есть)");
  EXPECT_EQ(RelationTabCaption("Связи", "Нет", "Есть", 0, true), "Связи (Нет)");
  EXPECT_EQ(RelationTabCaption("Связи", "Нет", "Есть", 3, false), "Связи ...");
  // The header stays empty while the relation's database is the current one; otherwise it is the
  // label, a space and the database.
  EXPECT_EQ(RelationListHeader("БД:", "CAT", "CAT"), "");
  EXPECT_EQ(RelationListHeader("БД:", "ATHR", "CAT"), "БД: ATHR");
  EXPECT_EQ(RelationDescription("Тома издания", "Связи"), "Тома издания (Связи)");
}

}  // namespace
}  // namespace talum
