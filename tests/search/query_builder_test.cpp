// The search expression and description built from the term grid.
#include "search/query_builder.h"

#include <gtest/gtest.h>

#include <map>

namespace talum {
namespace {

// Looks records up by key alone and returns an empty string when none is found. Each call is
// logged as "database key format", so tests can check which keys were asked for and in which
// database.
class FakeExpansion : public TermExpansion {
 public:
  std::map<std::string, std::string> records;  // key -> formatted text
  std::vector<std::string> asked;              // "database key format"
  std::string Expand(std::string_view database, std::string_view key, std::string_view format) override {
    asked.push_back(std::string(database) + " " + std::string(key) + " " + std::string(format));
    const auto found = records.find(std::string(key));
    return found == records.end() ? std::string() : found->second;
  }
};

SearchKind Kind(std::string name, std::string prefix) {
  SearchKind kind;
  kind.name = std::move(name);
  kind.prefix = std::move(prefix);
  return kind;
}

// Kind 2 gets dictionary_type 2, and the tests expect its terms never to be truncated. Kind 3's
// expansion setting has an empty database part, so lookups go to the builder's own database: the
// log later shows "CAT SYN=… v1". Qualifier 0 adds nothing to a term; qualifier 1 adds "/(T)".
SearchSettings Settings() {
  SearchSettings settings;
  settings.kinds = {Kind("Ключевые слова", "K="), Kind("Автор", "A="), Kind("Рубрики", "R="), Kind("Предметы", "S=")};
  settings.kinds[2].dictionary_type = 2;
  settings.kinds[3].expansion = ",SYN=,v1";
  settings.qualifiers = {{"везде", ""}, {"в заглавии", "/(T)"}};
  return settings;
}

// The operator words are indexed by op 0 to 4, the same order as the symbols "+", "*", "^", "(F)"
// and " . ".
QueryWords Words() {
  return {{"ИЛИ", "И", "И НЕ", "И (в поле)", "И (фраза)"}, "уточнение:", "В результате запроса"};
}

std::vector<QueryTerm> Rows(std::vector<std::string> terms, const std::string& prefix = "K=", int qualifier = -1) {
  std::vector<QueryTerm> rows;
  for (std::string& term : terms) rows.push_back({std::move(term), prefix, qualifier});
  return rows;
}

// Build takes the rows by reference and rewrites them, clearing duplicates and replacing terms by
// stems, so tests read the row texts back after building.
std::vector<std::string> Texts(const std::vector<QueryTerm>& rows) {
  std::vector<std::string> texts;
  for (const QueryTerm& row : rows) texts.push_back(row.text);
  return texts;
}

class QueryBuilderTest : public ::testing::Test {
 protected:
  // A new builder is made on every call from the fixture's current members, so a test that changes
  // settings_ or history_ first sees the change. The database is always "CAT".
  BuiltQuery Build(std::vector<QueryTerm>& rows, QueryOptions options) {
    QueryBuilder builder(settings_, history_, words_, expansion_, "CAT");
    return builder.Build(rows, options);
  }

  SearchSettings settings_ = Settings();
  QueryWords words_ = Words();
  QueryHistory history_;
  FakeExpansion expansion_;
};

TEST_F(QueryBuilderTest, TermsTruncationAndDuplicates) {
  struct Case {
    std::vector<QueryTerm> rows;
    QueryOptions options;
    std::string expression;
    std::string description;
    std::vector<std::string> rows_after;
  };
  // With truncation, a term that begins with an earlier kept term is cleared. If an earlier term
  // begins with a later one, the earlier is cleared instead, so the shorter stem survives in
  // either order. Exact search keeps both, but "книга" and "КНИГА" still count as one term: the
  // first is kept.
  const Case cases[] = {
      // A later term that begins with an earlier one adds nothing to a truncated search.
      {Rows({"ИСТОР", "ИСТОРИЯ"}), {.kind = 0}, "\"K=ИСТОР$\"", "\"ИСТОР$\" (Ключевые слова)", {"ИСТОР", ""}},
      {Rows({"ИСТОРИЯ", "ИСТОР"}), {.kind = 0}, "\"K=ИСТОР$\"", "\"ИСТОР$\" (Ключевые слова)", {"", "ИСТОР"}},
      {Rows({"ИСТОР", "ИСТОРИЯ"}), {.truncate = false, .kind = 0}, "\"K=ИСТОР\"+\"K=ИСТОРИЯ\"",
       "\"ИСТОР\" ИЛИ \"ИСТОРИЯ\" (Ключевые слова)", {"ИСТОР", "ИСТОРИЯ"}},
      {Rows({"книга", "КНИГА"}), {.truncate = false, .kind = 0}, "\"K=книга\"", "\"книга\" (Ключевые слова)",
       {"книга", ""}},
      // A keyword shorter than MinLKeyWord is not truncated; a short term of another kind is.
      {Rows({"ДОМ"}), {.kind = 0}, "\"K=ДОМ\"", "\"ДОМ\" (Ключевые слова)", {"ДОМ"}},
      {Rows({"ДОМ"}, "A="), {.kind = 1}, "\"A=ДОМ$\"", "\"ДОМ$\" (Автор)", {"ДОМ"}},
      // Rubricator codes are never truncated.
      {Rows({"01.02"}, "R="), {.kind = 2}, "\"R=01.02\"", "\"01.02\" (Рубрики)", {"01.02"}},
      // Terms of different kinds are not duplicates of each other.
      {{{"ПУШКИН", "A="}, {"ПУШКИН", "K="}}, {.op = 1, .kind = 1}, "\"A=ПУШКИН$\"*\"K=ПУШКИН$\"",
       "\"ПУШКИН$\" И \"ПУШКИН$\" (Автор)", {"ПУШКИН", "ПУШКИН"}},
      // Qualifiers: each row's own in the expression, the chosen one in the description.
      {Rows({"ВОЙНА"}, "K=", 1), {.kind = 0, .qualifier_enabled = true, .qualifier = 1}, "\"K=ВОЙНА$\"/(T)",
       "\"ВОЙНА$\" (Ключевые слова уточнение: в заглавии)", {"ВОЙНА"}},
      {Rows({"ВОЙНА"}, "K=", 0), {.kind = 0, .qualifier_enabled = true, .qualifier = 0}, "\"K=ВОЙНА$\"",
       "\"ВОЙНА$\" (Ключевые слова)", {"ВОЙНА"}},
  };
  for (const Case& c : cases) {
    // The cases are const and Build rewrites its rows, so each case works on a copy.
    std::vector<QueryTerm> rows = c.rows;
    const BuiltQuery query = Build(rows, c.options);
    EXPECT_EQ(query.expression, c.expression) << c.description;
    EXPECT_EQ(query.description, c.description);
    EXPECT_EQ(Texts(rows), c.rows_after) << c.description;
  }
}

TEST_F(QueryBuilderTest, EveryOperatorJoinsTheTermsAndNamesItself) {
  const std::string joined[] = {"+", "*", "^", "(F)", " . "};
  for (int op = 0; op < kOperatorCount; ++op) {
    // The empty middle row adds neither a term nor an operator, so exactly one joiner appears
    // between МИРА and ВОЙНА.
    std::vector<QueryTerm> rows = Rows({"МИРА", "", "ВОЙНА"});
    const BuiltQuery query = Build(rows, {.op = op, .kind = 0});
    EXPECT_EQ(query.expression, "\"K=МИРА$\"" + joined[op] + "\"K=ВОЙНА$\"");
    EXPECT_EQ(query.description, "\"МИРА$\" " + words_.operators[op] + " \"ВОЙНА$\" (Ключевые слова)");
  }
}

TEST_F(QueryBuilderTest, ReferencesToEarlierQueries) {
  // Only row 3 is used, so "#3" resolves. "#7" and "#03" refer to no query here and are removed.
  // Duplicate references are kept ("#3*#3"), unlike duplicate terms.
  history_.Take(3).expression = "\"K=ВОЙНА$\"";
  struct Case {
    std::vector<QueryTerm> rows;
    std::string expression;
    std::string description;
    std::vector<std::string> rows_after;
  };
  const Case cases[] = {
      {{{"#3", "K="}, {"ПУШКИН", "A="}}, "#3*\"A=ПУШКИН$\"", "#3 И \"ПУШКИН$\" (Автор)", {"#3", "ПУШКИН"}},
      // Only references: no kind is named.
      {{{"#3", "K="}}, "#3", "#3", {"#3"}},
      // A reference to no query is removed, with its operator.
      {{{"#7", "K="}, {"ПУШКИН", "A="}, {"#03", "A="}}, "\"A=ПУШКИН$\"", "\"ПУШКИН$\" (Автор)", {"", "ПУШКИН", ""}},
      {{{"#3", "K="}, {"#3", "K="}}, "#3*#3", "#3 И #3", {"#3", "#3"}},
  };
  for (const Case& c : cases) {
    std::vector<QueryTerm> rows = c.rows;
    // Every case uses AND and the author kind. The kind's name is added to the description only
    // when a plain term remains.
    const BuiltQuery query = Build(rows, {.op = 1, .kind = 1});
    EXPECT_EQ(query.expression, c.expression);
    EXPECT_EQ(query.description, c.description);
    EXPECT_EQ(Texts(rows), c.rows_after) << c.expression;
  }
}

TEST_F(QueryBuilderTest, EndingsAreRemovedForTruncatedKeywordsWhenConfigured) {
  // КНИГАМИ becomes КНИГ. КНИГИ becomes КНИГ too and is then cleared as a duplicate. ДОМ is
  // shorter than the minimum keyword length, so it is neither truncated nor stemmed. The rows keep
  // the stems.
  settings_.deflex_keywords = true;
  std::vector<QueryTerm> rows = Rows({"КНИГАМИ", "КНИГИ", "ДОМ"});
  QueryOptions options{.op = 1, .kind = 0, .qualifier_enabled = true, .qualifier = 0};
  BuiltQuery query = Build(rows, options);
  EXPECT_EQ(query.expression, "\"K=КНИГ$\"*\"K=ДОМ\"");
  EXPECT_EQ(Texts(rows), (std::vector<std::string>{"КНИГ", "", "ДОМ"}));

  // Not for an exact search, nor without the qualifier selector (another kind).
  rows = Rows({"КНИГАМИ"});
  EXPECT_EQ(Build(rows, {.truncate = false, .kind = 0, .qualifier_enabled = true}).expression, "\"K=КНИГАМИ\"");
  rows = Rows({"КНИГАМИ"}, "A=");
  EXPECT_EQ(Build(rows, {.kind = 1}).expression, "\"A=КНИГАМИ$\"");
}

TEST_F(QueryBuilderTest, TermsAreExpandedThroughTheExpansionDatabase) {
  // Entries are split at \x1E (and at "\r\n" for БОР), upper-cased, with empty entries and \x1F
  // dropped. Each found term becomes a parenthesized OR group. ПОЛЕ has no record and stays a
  // single unparenthesized term.
  expansion_.records["SYN=ЛЕСА"] = "лес\x1E" "ЛЕСА\x1F\x1E\x1EРОЩА";
  expansion_.records["SYN=БОР"] = "ЛЕС\r\nРОЩА";
  std::vector<QueryTerm> rows = Rows({"ЛЕСА", "БОР", "ПОЛЕ"}, "S=");
  const BuiltQuery query = Build(rows, {.op = 1, .kind = 3});
  EXPECT_EQ(query.expression,
            "(\"S=ЛЕС$\"+\"S=ЛЕСА$\"+\"S=РОЩА$\")*(\"S=БОР$\"+\"S=ЛЕС$\"+\"S=РОЩА$\")*\"S=ПОЛЕ$\"");
  EXPECT_EQ(query.description,
            "(\"ЛЕС$\" ИЛИ \"ЛЕСА$\" ИЛИ \"РОЩА$\") И (\"БОР$\" ИЛИ \"ЛЕС$\" ИЛИ \"РОЩА$\") И \"ПОЛЕ$\" (Предметы)");
  // The lookup key is the expansion prefix plus the term. Every term is asked for, ПОЛЕ included,
  // although it finds nothing.
  EXPECT_EQ(expansion_.asked, (std::vector<std::string>{"CAT SYN=ЛЕСА v1", "CAT SYN=БОР v1", "CAT SYN=ПОЛЕ v1"}));

  rows = Rows({"ЛЕСА"}, "S=");
  EXPECT_EQ(Build(rows, {.truncate = false, .kind = 3}).expression, "(\"S=ЛЕС\"+\"S=ЛЕСА\"+\"S=РОЩА\")");
}

// A double quote typed into a term, or coming from the expansion database,
// cannot end the term and add operators or terms of its own.
TEST_F(QueryBuilderTest, ADoubleQuoteCannotBreakOutOfItsTerm) {
  std::vector<QueryTerm> rows = Rows({"WAR\"+\"K=$"});
  // The quotes are dropped from the term text, so WAR"+"K=$ becomes one term; truncation still
  // appends its own "$".
  EXPECT_EQ(Build(rows, {.kind = 0}).expression, "\"K=WAR+K=$$\"");
  expansion_.records["SYN=ЛЕС"] = "ЛЕС\"*\"S=\x1E";
  rows = Rows({"ЛЕС"}, "S=");
  // An expansion entry loses its quotes the same way, becoming the single term "S=ЛЕС*S=".
  EXPECT_EQ(Build(rows, {.truncate = false, .kind = 3}).expression, "(\"S=ЛЕС\"+\"S=ЛЕС*S=\")");
}

TEST_F(QueryBuilderTest, ExpansionSettingsAndLists) {
  // The setting is "database,prefix,format". The database is upper-cased, an empty database falls
  // back to the current one, an empty setting disables expansion, and a database alone leaves
  // prefix and format empty.
  const ExpansionSettings other = ReadExpansionSettings("thes,SYN=,@syn", "CAT");
  EXPECT_TRUE(other.enabled);
  EXPECT_EQ(other.database, "THES");
  EXPECT_EQ(other.prefix, "SYN=");
  EXPECT_EQ(other.format, "@syn");
  EXPECT_EQ(ReadExpansionSettings(",P=,v1", "CAT").database, "CAT");
  EXPECT_FALSE(ReadExpansionSettings("", "CAT").enabled);
  const ExpansionSettings database_only = ReadExpansionSettings("THES", "CAT");
  EXPECT_TRUE(database_only.enabled);
  EXPECT_EQ(database_only.prefix + database_only.format, "");

  // A record that holds only separators gives an empty list, not even the term itself.
  EXPECT_EQ(ExpansionList("лес", "\x1F\x1E"), std::vector<std::string>{});
  EXPECT_EQ(ExpansionList("лес", "роща"), (std::vector<std::string>{"ЛЕС", "РОЩА"}));
  EXPECT_EQ(ExpansionList("лес", "роща\x1ELes"), (std::vector<std::string>{"ЛЕС", "РОЩА", "LES"}));
}

// Row 2 is a plain query. Rows 4 and 5 are sequential: a "?" condition line, two number lines, a
// base expression line (empty in row 5) and a final empty line.
TEST_F(QueryBuilderTest, NarrowingByAnEarlierQuery) {
  QueryRow& plain = history_.Take(2);
  plain.expression = "\"K=МИРА$\"";
  plain.description = "\"МИРА$\"";
  QueryRow& sequential = history_.Take(4);
  sequential.expression = "?if p(v10) then '1' else '0' fi\r\n1\r\n100\r\n\"K=ВОЙНА$\"\r\n";
  sequential.description = "условие";
  QueryRow& sequential_alone = history_.Take(5);
  sequential_alone.expression = "?if p(v10) then '1' else '0' fi\r\n1\r\n100\r\n\r\n";
  sequential_alone.description = "условие";

  std::vector<QueryTerm> rows = Rows({"ТОЛСТОЙ"}, "A=");
  BuiltQuery query = Build(rows, {.kind = 1, .narrow = 2});
  // The narrowing query and the new terms are joined by "*" and the AND word, with the terms in
  // parentheses.
  EXPECT_EQ(query.expression, "#2*(\"A=ТОЛСТОЙ$\")");
  EXPECT_EQ(query.description, "#2 И (\"ТОЛСТОЙ$\" (Автор))");

  query = Build(rows, {.kind = 1, .narrow = 4});
  // For a sequential row the terms are ANDed into its base line, the base itself also
  // parenthesized. The description gets the narrowing phrase and the row's description in
  // parentheses instead of "#4".
  EXPECT_EQ(query.expression, "?if p(v10) then '1' else '0' fi\r\n1\r\n100\r\n(\"K=ВОЙНА$\")*(\"A=ТОЛСТОЙ$\")\r\n");
  EXPECT_EQ(query.description, "\"ТОЛСТОЙ$\" (Автор) (В результате запроса условие)");

  query = Build(rows, {.kind = 1, .narrow = 5});
  // With an empty base the terms alone become the base line, without parentheses.
  EXPECT_EQ(query.expression, "?if p(v10) then '1' else '0' fi\r\n1\r\n100\r\n\"A=ТОЛСТОЙ$\"\r\n");

  // Nothing to narrow: the expression stays empty, so the reader is told to give a term.
  rows = Rows({"#9"});
  // "#9" refers to no row and is removed; with no term left, narrowing adds nothing either.
  EXPECT_EQ(Build(rows, {.kind = 1, .narrow = 2}).expression, "");
}

}  // namespace
}  // namespace talum
