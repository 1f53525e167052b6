// What the ready-made queries search: saved queries, similar documents and
// the rubricator's see-also and fragment expressions.
#include "search/ready_queries.h"

#include <gtest/gtest.h>

#include "records/deflexion.h"
#include "records/record.h"
#include "search/rubricator.h"
#include "station/message_catalogue.h"
#include "test_workstation.h"

namespace talum {
namespace {

TEST(ReadyQueriesTest, SavedQueries) {
  // Blank or space-only text gives no query, whatever description it comes with.
  EXPECT_EQ(ReadSavedQuery("", "Пусто"), std::nullopt);
  EXPECT_EQ(ReadSavedQuery("  ", "Пусто"), std::nullopt);
  // An empty description makes the expression serve as the listing.
  const std::optional<ReadyQuery> plain = ReadSavedQuery("\"K=A\x1d\"", "");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->expression, "\"K=A\x1d\"") << "only a sequential search has lines";
  EXPECT_EQ(plain->description, "\"K=A\x1d\"") << "listed under its expression";
  // For a query starting with "?", each separator byte turns into "\r". The plain query above
  // keeps its separator unchanged.
  const std::optional<ReadyQuery> sequential = ReadSavedQuery("?if p(v700) then '1' else '0' fi\x1d" "1\x1d" "0\x1d\"K=A$\"",
                                                          "С автором");
  ASSERT_TRUE(sequential);
  EXPECT_EQ(sequential->expression, "?if p(v700) then '1' else '0' fi\r1\r0\r\"K=A$\"");
  EXPECT_EQ(sequential->description, "С автором");
}

TEST(ReadyQueriesTest, SimilarDocuments) {
  const MessageCatalogue catalogue = testing::DemoCatalogue();
  // Traced through these cases: the prefix goes before each line and the last field after it.
  // Logic 1 joins terms with " * ", 4 with " . " and 9 with " + ".
  SimilarityKind kind{"Те же рубрики", "S=", 1, "SCNTS", ""};
  // With a minimum of 5, "ПОЭЗИЯ" (6 letters) and "ПРОЗА" (5) are highlighted but "ЭПОС" (4) is
  // not. Letters are counted, not bytes.
  const std::optional<ReadyQuery> query = SimilarDocumentsQuery(kind, {"ПОЭЗИЯ", "", "ПРОЗА", "ЭПОС"}, catalogue, 5);
  ASSERT_TRUE(query);
  EXPECT_EQ(query->expression, "\"S=ПОЭЗИЯ\" * \"S=ПРОЗА\" * \"S=ЭПОС\"") << "an empty line gives no term";
  // The description is message 82, " - ", the kind's name and a colon. The non-empty lines follow,
  // joined by message 38 with spaces around it.
  EXPECT_EQ(query->description, catalogue.Message(82) + " - Те же рубрики: ПОЭЗИЯ " + catalogue.Message(38) +
                                    " ПРОЗА " + catalogue.Message(38) + " ЭПОС");
  EXPECT_EQ(query->highlight_words, (std::vector<std::string>{"ПОЭЗИЯ", "ПРОЗА"}));

  const SimilarityKind quoted{"Кавычки", "A=", 4, "X", "$"};
  // Quotes are dropped from the term in the expression, but the highlight word keeps them,
  // upper-cased. With a minimum of 0 every line is highlighted.
  const std::optional<ReadyQuery> phrase = SimilarDocumentsQuery(quoted, {"Ильф\" + \"K=", "петров"}, catalogue, 0);
  ASSERT_TRUE(phrase);
  EXPECT_EQ(phrase->expression, "\"A=Ильф + K=$\" . \"A=петров$\"") << "a quote in a line cannot end the term";
  EXPECT_EQ(phrase->highlight_words, (std::vector<std::string>{"ИЛЬФ\" + \"K=", "ПЕТРОВ"}));

  // No lines, or only blank ones, give no query at all.
  EXPECT_EQ(SimilarDocumentsQuery(kind, {}, catalogue, 4), std::nullopt);
  EXPECT_EQ(SimilarDocumentsQuery(kind, {"", " "}, catalogue, 4), std::nullopt);
  kind.logic = 9;
  EXPECT_EQ(SimilarDocumentsQuery(kind, {"A", "B"}, catalogue, 4)->expression, "\"S=A\" + \"S=B\"");
}

// Only the occurrences of the asked field count: the blank one is skipped, a quote inside a code
// is dropped, and an absent field gives "".
TEST(ReadyQueriesTest, RubricatorExpressions) {
  AnswerList record;
  RecNew(record);
  RecInsertField(record, 3, 0, "01.02");
  RecInsertField(record, 20, 0, "01.01");
  RecInsertField(record, 20, 0, " ");
  RecInsertField(record, 20, 0, "01.\"03");
  EXPECT_EQ(SeeAlsoExpression(record, 20), "\"01.01\"+\"01.03\"");
  EXPECT_EQ(SeeAlsoExpression(record, 21), "");

  const std::string stem = RemoveEnding("литература");
  // Words are split on runs of spaces and cut by RemoveEnding, then quoted and joined by "*". "$"
  // follows a stem of at least the given length, so "XIX", at 3 characters, never gets one.
  EXPECT_EQ(FragmentExpression("литература  XIX", 4),
            "\"" + stem + (stem.size() >= 4 ? "$" : "") + "\"*\"" + RemoveEnding("XIX") + "\"");
  EXPECT_EQ(FragmentExpression("  ", 4), "");
}

}  // namespace
}  // namespace talum
