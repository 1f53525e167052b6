// The search operation against a scripted server: the format and the search
// sent, the answer split into brief texts and records, sorting and its limit.
#include "search/search_operation.h"

#include <gtest/gtest.h>

#include "station/workstation.h"
#include "script_server.h"
#include "server_files.h"

namespace talum {
namespace {

using testing::AnswerLines;
using testing::RequestLines;
using testing::RequestParameters;

// Every search goes to database CAT with brief format BRIEF, over the workstation's engine, its
// resources and a query history that the tests fill themselves.
class SearchOperationTest : public ::testing::Test {
 protected:
  SearchOperationTest() {
    workstation_.engine().SetServer("127.0.0.1", server_.Port(), "R");
    search_.SetDatabase("CAT");
    search_.SetBriefFormat("BRIEF");
  }

  // Format files are asked for by the name 10.CAT.<name>.PFT, as the first request in the next
  // test shows.
  void ServeFormat(const std::string& name, const std::string& text) {
    server_.Add(testing::ServeFiles({{"10.CAT." + name + ".PFT", text}}));
  }

  // Parameters of the n-th request, with its command letter first.
  std::vector<std::string> Sent(size_t n) const {
    const auto requests = server_.Requests();
    if (n >= requests.size()) return {};
    std::vector<std::string> lines = RequestParameters(requests[n]);
    // The request's second line holds the command letter (L for a file, K, R and so on for a
    // search). Putting it first lets a test compare the whole request as one vector.
    lines.insert(lines.begin(), RequestLines(requests[n])[1]);
    return lines;
  }

  // Only the text of each brief line of the last portion, without its MFN.
  std::vector<std::string> BriefTexts() const {
    std::vector<std::string> texts;
    for (const BriefLine& line : portion_.brief) texts.push_back(line.text);
    return texts;
  }

  testing::ScriptServer server_;
  testing::ScriptedPrompt prompt_;
  Workstation workstation_{StartupFiles{}, prompt_, {2000, 5000}};
  QueryHistory history_;
  // Declared after workstation_ and history_ because it takes references to them, and members are
  // built in declaration order.
  SearchOperation search_{workstation_.engine(), workstation_.resources(), history_};
  SearchPortion portion_;
};

TEST_F(SearchOperationTest, SendsTheRecordAndBriefFormatAndSplitsTheAnswer) {
  ServeFormat("BRIEF", "v200, /* the title\n' / '\"v700\" /* quoted '/*' stays */\n");
  // After the return code 0 and the hit count 12 each line reads MFN#record&&&&&brief text. It
  // splits at the first # and at the first &&&&&, so the first record keeps its inner # signs and
  // REC7's brief keeps its second separator. A line without &&&&& gives an empty record and its
  // whole rest as the text.
  server_.Add(AnswerLines({"0", "12", "5#0\x1F\x1E" "5#0\x1F\x1E" "0#1&&&&&Bravo", "7#REC7&&&&&alpha&&&&&x",
                           "9#no separator"}));
  // The 3 and 4 go out unchanged as the fourth and fifth parameters of the K request, and Run
  // returns the server's hit count.
  EXPECT_EQ(search_.Run("\"K=A$\"", 3, 4, portion_), 12);
  EXPECT_EQ(Sent(0), (std::vector<std::string>{"L", "10.CAT.BRIEF.PFT"}));
  EXPECT_EQ(Sent(1), (std::vector<std::string>{
                         "K", "CAT", "\"K=A$\"", "3", "4",
                         "mpl,&ZUDUDA('+0')'&&&&&'v200, ' / '\"v700\" "}));
  EXPECT_EQ(BriefTexts(), (std::vector<std::string>{"Bravo", "alpha&&&&&x", "no separator"}));
  ASSERT_EQ(portion_.brief.size(), 3u);
  EXPECT_EQ(portion_.brief[1].mfn, 7);
  EXPECT_EQ(portion_.records, (std::vector<std::string>{"0\x1F\x1E" "5#0\x1F\x1E" "0#1", "REC7", ""}));

  // The format file is fetched once.
  server_.Add(AnswerLines({"0", "0"}));
  // The third request is already a search (K), not another L for the file.
  EXPECT_EQ(search_.Run("\"K=B$\"", 3, 1, portion_), 0);
  EXPECT_TRUE(portion_.brief.empty());
  EXPECT_EQ(Sent(2)[0], "K");
}

// A leading ! stays in front of the fixed prefix instead of staying next to v200.
TEST_F(SearchOperationTest, AUtf8FormatFileKeepsItsMarkInFront) {
  ServeFormat("BRIEF", "!v200\n");
  server_.Add(AnswerLines({"0", "0"}));
  search_.Run("\"K=A$\"", 3, 1, portion_);
  EXPECT_EQ(Sent(1).back(), "!mpl,&ZUDUDA('+0')'&&&&&'v200");
}

// With a sort format set, SORTA is fetched and sent instead of BRIEF. Lines are ordered by their
// brief text with case ignored: the Latin words come before the Cyrillic, and е comes before Ё.
// Records and MFNs move with their lines.
TEST_F(SearchOperationTest, SortsByTheTextAfterTheSeparatorIgnoringCase) {
  search_.SetSortFormat("SORTA");
  ServeFormat("SORTA", "v700\n");
  server_.Add(AnswerLines({"0", "6", "1#R1&&&&&Ящик", "2#R2&&&&&жук", "3#R3&&&&&Ёлка", "4#R4&&&&&еда",
                           "5#R5&&&&&Zebra", "6#R6&&&&&apple"}));
  EXPECT_EQ(search_.Run("\"K=A$\"", 0, 1, portion_), 6);
  EXPECT_EQ(Sent(1).back(), "mpl,&ZUDUDA('+0')'&&&&&'v700");
  EXPECT_EQ(BriefTexts(), (std::vector<std::string>{"apple", "Zebra", "еда", "Ёлка", "жук", "Ящик"}));
  EXPECT_EQ(portion_.records, (std::vector<std::string>{"R6", "R5", "R4", "R3", "R2", "R1"}));
  ASSERT_EQ(portion_.brief.size(), 6u);
  EXPECT_EQ(portion_.brief[0].mfn, 6);
  EXPECT_FALSE(search_.SortDropped());
  EXPECT_EQ(search_.SortFormat(), "SORTA");
}

// Three hits are more than the limit of 2, so the search runs again with BRIEF. The requests are L
// SORTA, K, L BRIEF, K, so the fourth request is the unsorted one, which keeps the server's order.
// The sort format is then cleared.
TEST_F(SearchOperationTest, AboveTheSortLimitSearchesAgainUnsorted) {
  search_.SetSortFormat("SORTA");
  search_.SetSortLimit(2);
  ServeFormat("SORTA", "v700\n");
  server_.Add(AnswerLines({"0", "3", "1#R1&&&&&c", "2#R2&&&&&b", "3#R3&&&&&a"}));
  ServeFormat("BRIEF", "v200\n");
  server_.Add(AnswerLines({"0", "3", "1#R1&&&&&c", "2#R2&&&&&b", "3#R3&&&&&a"}));
  EXPECT_EQ(search_.Run("\"K=A$\"", 0, 1, portion_), 3);
  EXPECT_TRUE(search_.SortDropped());
  EXPECT_EQ(search_.SortFormat(), "");
  EXPECT_EQ(Sent(3).back(), "mpl,&ZUDUDA('+0')'&&&&&'v200");
  EXPECT_EQ(BriefTexts(), (std::vector<std::string>{"c", "b", "a"}));
}

// #n stands for history row n's expression in parentheses, and row 2 itself refers to row 1. A
// leading ? is a sequential search whose lines are the condition, the lowest and highest bounds
// and the base. A leading ! goes out as an R request.
TEST_F(SearchOperationTest, ChoosesTheSearchByTheFirstCharacterAndExpandsReferences) {
  history_.Take(1).expression = "\"K=A$\"";
  history_.Take(2).expression = "#1*\"K=B\"";
  ServeFormat("BRIEF", "v200\n");
  server_.Add(AnswerLines({"0", "0"}));
  server_.Add(AnswerLines({"0", "0"}));
  server_.Add(AnswerLines({"0", "0"}));
  search_.Run("#2+\"T=X\"", 5, 1, portion_);
  search_.Run("?if v200:'#1' then '1' else '0' fi\n3\n40\n#1", 5, 1, portion_);
  search_.Run("!#1 words", 5, 1, portion_);
  EXPECT_EQ(Sent(1)[2], "((\"K=A$\")*\"K=B\")+\"T=X\"");
  const std::vector<std::string> sequential = Sent(2);
  ASSERT_EQ(sequential.size(), 9u);
  EXPECT_EQ(sequential[2], "(\"K=A$\")") << "the base expression's references are expanded";
  // In the sequential request the two bounds come before the condition, as its last three
  // parameters.
  EXPECT_EQ(std::vector<std::string>(sequential.begin() + 6, sequential.end()),
            (std::vector<std::string>{"3", "40", "if v200:'#1' then '1' else '0' fi"}));
  EXPECT_EQ(Sent(3)[0], "R");
  EXPECT_TRUE(Sent(3).back().starts_with("#1 words")) << "a full-text query is not expanded";
}

TEST_F(SearchOperationTest, AReferenceThatCannotBeExpandedFailsWithoutAnExchange) {
  // Row 1 refers to itself and row 2 holds a full-text query. None of the three expressions can be
  // expanded, and not even the format file is asked for.
  history_.Take(1).expression = "#1+\"K=A\"";
  history_.Take(2).expression = "!война";
  for (const char* expression : {"#1", "\"K=B\"*#2", "?if p(v700) then '1' else '0' fi\n1\n9\n#1"})
    EXPECT_EQ(search_.Run(expression, 5, 1, portion_), -1) << expression;
  EXPECT_TRUE(server_.Requests().empty());
}

// Each case fills the portion with an old line first, so the test can see that a failure empties
// it.
TEST_F(SearchOperationTest, FailuresGiveMinusOneAndAnEmptyPortion) {
  ServeFormat("BRIEF", "v200\n");
  struct Case {
    std::vector<std::string> answer;
    const char* why;
  };
  const Case cases[] = {
      {{"-4"}, "a return code alone"},
      {{"-3", "0"}, "a negative return code"},
      {{"0", "many"}, "a hit count that is not a number"},
  };
  for (const Case& c : cases) {
    server_.Add(AnswerLines(c.answer));
    portion_.brief.push_back({"old", 1});
    portion_.records.push_back("old");
    EXPECT_EQ(search_.Run("\"K=A$\"", 3, 1, portion_), -1) << c.why;
    EXPECT_TRUE(portion_.brief.empty() && portion_.records.empty()) << c.why;
  }
  workstation_.engine().SetServer("127.0.0.1", testing::ClosedPort(), "R");
  EXPECT_EQ(search_.Run("\"K=A$\"", 3, 1, portion_), -1) << "no server";
}

}  // namespace
}  // namespace talum
