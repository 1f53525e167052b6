// The recording of a search: a full history is cleared only when the reader
// agrees, a history that stays full is not asked about without end, and a
// failed search is told and leaves the history alone.
#include "search/search_recorder.h"

#include <gtest/gtest.h>

#include "script_server.h"
#include "search/search_operation.h"
#include "station/workstation.h"

namespace talum {
namespace {

class SearchRecorderTest : public ::testing::Test {
 protected:
  SearchRecorderTest() {
    workstation_.engine().SetServer("127.0.0.1", server_.Port(), "R");
    search_.SetDatabase("CAT");
    for (int row = 1; row <= QueryHistory::kRows; ++row) history_.Take(row);
  }

  testing::ScriptServer server_;
  testing::ScriptedPrompt prompt_;
  Workstation workstation_{StartupFiles{}, prompt_, {2000, 5000}};
  QueryHistory history_;
  SearchOperation search_{workstation_.engine(), workstation_.resources(), history_};
  SearchRecorder recorder_{workstation_, history_, search_};
};

TEST_F(SearchRecorderTest, AFullHistoryIsClearedOnlyWhenTheReaderAgrees) {
  int cleared = 0;
  prompt_.answers = {false};
  EXPECT_EQ(recorder_.FreeRow([&] { ++cleared; }), 0);
  EXPECT_EQ(cleared, 0);

  prompt_.answers = {true};
  EXPECT_EQ(recorder_.FreeRow([&] {
    ++cleared;
    history_.Clear();
  }), 1);
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(prompt_.questions.size(), 2u);
}

TEST_F(SearchRecorderTest, AHistoryThatStaysFullIsAskedAboutOnce) {
  prompt_.answers = {true, true, true};
  EXPECT_EQ(recorder_.FreeRow([] {}), 0);
  EXPECT_EQ(prompt_.questions.size(), 1u);
}

TEST_F(SearchRecorderTest, AFailedSearchIsToldAndNothingIsRecorded) {
  history_.Clear();
  workstation_.engine().SetServer("127.0.0.1", testing::ClosedPort(), "R");
  const RecordedSearch recorded = recorder_.Record({"x", "\"K=X\"", {"X"}, -1, 153}, "CAT", 5, [] {});
  EXPECT_EQ(recorded.outcome, RecordedSearch::Outcome::kFailed);
  EXPECT_EQ(recorded.row, 1);
  EXPECT_FALSE(prompt_.notices.empty());
  EXPECT_FALSE(history_.Used(1)) << "the caller takes the row only for a recorded search";
}

}  // namespace
}  // namespace talum
