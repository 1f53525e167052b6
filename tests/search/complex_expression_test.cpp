// The complex search's expression from its term rows: kinds grouped in
// parentheses, operators between rows, truncation, qualifiers, expansion and
// ending removal, and the rows that stop or give nothing.
#include "search/complex_expression.h"

#include <gtest/gtest.h>

#include <map>

namespace talum {
namespace {

using Outcome = ComposedComplex::Outcome;

class MapExpansion : public TermExpansion {
 public:
  std::map<std::string, std::string> texts;  // "DATABASE KEY" -> formatted text
  std::string Expand(std::string_view database, std::string_view key, std::string_view) override {
    const auto found = texts.find(std::string(database) + " " + std::string(key));
    return found == texts.end() ? std::string() : found->second;
  }
};

SearchSettings Settings() {
  SearchSettings settings;
  settings.kinds.resize(3);
  settings.kinds[0].prefix = "K=";
  settings.kinds[1].prefix = "A=";
  settings.kinds[2].prefix = "S=";
  settings.kinds[2].expansion = "SYN,S=,v1";
  settings.qualifiers = {{"везде", ""}, {"в заглавии", "/(T)"}};
  return settings;
}

ComposedComplex Compose(const std::vector<ComplexRow>& rows, const SearchSettings& settings = Settings()) {
  MapExpansion expansion;
  expansion.texts["SYN S=ЛЕС"] = "ЛЕС\x1E" "РОЩА";
  return ComposeComplexExpression(rows, settings, expansion, "CAT");
}

TEST(ComplexExpressionTest, RowsOfAKindStandTogetherAndKindsAreJoinedByTheRowBefore) {
  // Two truncated keyword rows joined by "and", then an author row after "or".
  const ComposedComplex three = Compose({{0, "A", true, -1, 1}, {0, "B", true, -1, 0}, {1, "C", true, -1, 2}});
  EXPECT_EQ(three.outcome, Outcome::kComposed);
  EXPECT_EQ(three.expression, "((\"K=A$\"*\"K=B$\")+(\"A=C$\"))");
  EXPECT_EQ(three.terms, (std::vector<std::string>{"A", "B", "C"}));

  const struct {
    std::vector<ComplexRow> rows;
    const char* expression;
  } cases[] = {
      {{{1, "ПУШКИН", false, -1, 2}}, "((\"A=ПУШКИН\"))"},
      // A row without a kind, or without a term, gives nothing, even between others.
      {{{0, "A", true, -1, 2}, {-1, "X", true, -1, 0}, {1, "", true, -1, 0}, {0, "B", false, -1, 1}},
       "((\"K=A$\"^\"K=B\"))"},
      // The qualifier follows every entry of its row, expanded ones too.
      {{{0, "WAR", true, 1, 1}, {2, "ЛЕС", true, 1, 1}}, "((\"K=WAR$\"/(T))*((\"S=ЛЕС$\"/(T)+\"S=РОЩА$\"/(T))))"},
      // A double quote cannot end its term early.
      {{{0, "A\"+\"B", false, -1, 1}}, "((\"K=A+B\"))"},
  };
  for (const auto& c : cases) EXPECT_EQ(Compose(c.rows).expression, c.expression);
}

TEST(ComplexExpressionTest, EndingsOfTruncatedKeywordsAreRemovedWhenConfigured) {
  SearchSettings settings = Settings();
  settings.deflex_keywords = true;
  EXPECT_EQ(Compose({{0, "КНИГАМИ", true, -1, 1}, {1, "КНИГАМИ", true, -1, 1}}, settings).expression,
            "((\"K=КНИГ$\")*(\"A=КНИГАМИ$\"))");
  EXPECT_EQ(Compose({{0, "КНИГАМИ", false, -1, 1}}, settings).expression, "((\"K=КНИГАМИ\"))");
}

TEST(ComplexExpressionTest, AReferenceStopsTheRunAndEmptyRowsGiveNothing) {
  const ComposedComplex reference = Compose({{0, "A", true, -1, 1}, {-1, "#3", true, -1, 1}});
  EXPECT_EQ(reference.outcome, Outcome::kReference);
  EXPECT_EQ(reference.term, "#3");
  EXPECT_TRUE(reference.expression.empty());

  const ComposedComplex empty = Compose({{-1, "", true, -1, 1}, {0, "", true, -1, 1}});
  EXPECT_EQ(empty.outcome, Outcome::kEmpty);
  EXPECT_TRUE(empty.expression.empty());
}

}  // namespace
}  // namespace talum
