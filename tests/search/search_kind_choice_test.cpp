// Choosing a search kind: the qualifiers only for the keyword kind of a
// database that has them, no dictionary for the rubricator's kind, and the
// explanations of an explained kind read once from its menu.
#include "search/search_kind_choice.h"

#include <gtest/gtest.h>

#include "script_server.h"
#include "server_files.h"
#include "station/workstation.h"

namespace talum {
namespace {

// Runs each choice against a scripted server on the local port, so the test can count what was
// asked. The settings hold three kinds: Words with K= and no dictionary type, Kinds with V=,
// dictionary type 1 and the menu vid.mnu, and Rubrics with R= and dictionary type 2.
class SearchKindChoiceTest : public ::testing::Test {
 protected:
  SearchKindChoiceTest() {
    workstation_.engine().SetServer("127.0.0.1", server_.Port(), "R");
    search_ = ReadSearchSettings(IniStore::Parse(
        "[SEARCH]\nItemNumb=3\nItemName0=Words\nItemPref0=K=\nItemName1=Kinds\nItemPref1=V=\n"
        "ItemDictionType1=1\nItemMenu1=vid.mnu\nItemName2=Rubrics\nItemPref2=R=\nItemDictionType2=2\n"));
  }
  // Passes the fixture's settings, the workstation's resources and database CAT; any_qualifiers
  // says whether the database has qualifiers at all.
  SearchKindChoice Choose(int index, bool any_qualifiers = true) {
    return ChooseSearchKind(search_, index, any_qualifiers, workstation_.resources(), "CAT");
  }

  testing::ScriptServer server_;
  testing::ScriptedPrompt prompt_;
  Workstation workstation_{StartupFiles{}, prompt_, {2000, 5000}};
  SearchSettings search_;
};

TEST_F(SearchKindChoiceTest, QualifiersAndDictionaryFollowTheKind) {
  const SearchKindChoice words = Choose(0);
  ASSERT_NE(words.kind, nullptr);
  EXPECT_EQ(words.kind->prefix, "K=");
  EXPECT_TRUE(words.qualifiers);
  EXPECT_TRUE(words.dictionary);
  EXPECT_FALSE(Choose(0, false).qualifiers) << "a database without qualifiers";

  // Index 2 is the Rubrics kind, whose dictionary type is 2.
  const SearchKindChoice rubrics = Choose(2);
  EXPECT_FALSE(rubrics.qualifiers);
  EXPECT_FALSE(rubrics.dictionary);
  EXPECT_TRUE(rubrics.explanations.empty());

  // Only indexes 0 to 2 name a kind: -1 lies below them and 3 equals ItemNumb.
  EXPECT_EQ(Choose(-1).kind, nullptr);
  EXPECT_EQ(Choose(3).kind, nullptr);
  EXPECT_TRUE(server_.Requests().empty()) << "no kind above needs the server";
}

TEST_F(SearchKindChoiceTest, AnExplainedKindReadsItsMenuOnce) {
  // The menu vid.mnu is fetched under the upper-cased name 10.CAT.VID.MNU.
  server_.Add(testing::ServeFiles({{"10.CAT.VID.MNU", "J\nЖурнал\nB\nКнига\n*****\n"}}));
  const SearchKindChoice kinds = Choose(1);
  EXPECT_TRUE(kinds.dictionary);
  EXPECT_FALSE(kinds.qualifiers);
  // Each line of the menu becomes one entry, including the closing line of asterisks.
  EXPECT_EQ(kinds.explanations, (std::vector<std::string>{"J", "Журнал", "B", "Книга", "*****"}));
  // A second choice of the same kind gives the same list while the server still counts a single
  // request, so the menu is read only the first time.
  EXPECT_EQ(Choose(1).explanations, kinds.explanations);
  EXPECT_EQ(server_.Requests().size(), 1u);
}

}  // namespace
}  // namespace talum
