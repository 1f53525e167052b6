// The brief list against a fake result: record i (1-based) of a result has the
// MFN 100 + i unless a test orders the result otherwise, the brief text held in
// `texts` and the compact record "R" + MFN. Every fetch is logged as
// (first, count).
#include "search/brief_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace talum {
namespace {

using Request = std::pair<int, int>;  // first (1-based), count

class FakeResult : public BriefSource {
 public:
  std::vector<int> mfns;
  std::vector<std::string> texts;
  std::vector<Request> requests;
  int deliver_less = 0;  // the next fetch brings this many records less
  bool fail = false;

  void Make(int hits) {
    mfns.clear();
    texts.clear();
    for (int i = 1; i <= hits; ++i) {
      mfns.push_back(100 + i);
      texts.push_back("Brief " + std::to_string(i));
    }
  }

  int Fetch(int query, int count, int first, SearchPortion& portion) override {
    EXPECT_GT(query, 0);
    requests.emplace_back(first, count);
    portion = {};
    if (fail) return -1;
    const int hits = static_cast<int>(mfns.size());
    const int last = std::min(hits, first - 1 + count - std::exchange(deliver_less, 0));
    for (int i = first - 1; i < last; ++i) {
      portion.brief.push_back({texts[static_cast<size_t>(i)], mfns[static_cast<size_t>(i)]});
      portion.records.push_back("R" + std::to_string(mfns[static_cast<size_t>(i)]));
    }
    return hits;
  }
};

class BriefListTest : public ::testing::Test {
 protected:
  // A query of `hits` records in `rows` rows with portions of rows x 3.
  void Show(int hits, int rows) {
    result_.Make(hits);
    list_.SetRowCount(rows);
    list_.ShowQuery(1, hits);
  }
  std::vector<int> ShownPositions() const {
    std::vector<int> positions;
    for (int row = 1; row <= list_.rowCount(); ++row) positions.push_back(list_.Position(row));
    return positions;
  }

  FakeResult result_;
  BriefList list_{result_};
};

TEST_F(BriefListTest, TheWindowFetchesFreshPortionsPortionsBeforeAndPortionsAfterTheCache) {
  Show(100, 5);  // P = 15
  ASSERT_EQ(result_.requests, (std::vector<Request>{{1, 15}}));
  struct Step {
    int first;
    std::vector<Request> fetched;
    int cache_start;
    int cache_size;
  };
  const Step steps[] = {
      {10, {}, 0, 15},          // rows 11 to 15 are cached
      {11, {{16, 15}}, 0, 30},  // row 5 would show 16: P more after the cache
      {60, {{61, 15}}, 60, 15}, // more than P beyond its end: a fresh cache
      {50, {{46, 15}}, 45, 30}, // before its start, within P: the records up to it in front
      {44, {{31, 15}}, 30, 45},
      {10, {{11, 15}}, 10, 15}, // more than P before its start: a fresh cache
      {9, {{1, 10}}, 0, 25},    // the portion before never reaches below 0
  };
  for (const Step& step : steps) {
    result_.requests.clear();
    list_.ShowWindow(step.first);
    EXPECT_EQ(result_.requests, step.fetched) << "window " << step.first;
    EXPECT_EQ(list_.cache().start, step.cache_start) << "window " << step.first;
    EXPECT_EQ(list_.cache().Size(), step.cache_size) << "window " << step.first;
    for (int row = 1; row <= 5; ++row) {
      ASSERT_EQ(list_.Position(row), step.first + row);
      EXPECT_EQ(list_.Line(row)->mfn, 100 + step.first + row);
      EXPECT_EQ(list_.Line(row)->text, "Brief " + std::to_string(step.first + row));
      EXPECT_EQ(*list_.Record(row), "R" + std::to_string(100 + step.first + row));
    }
  }
}

TEST_F(BriefListTest, AShortPortionBeforeTheCacheIsDroppedAndItsRowsStayEmpty) {
  Show(100, 5);
  list_.ShowWindow(60);
  result_.deliver_less = 1;
  list_.ShowWindow(50);
  EXPECT_EQ(result_.requests.back(), (Request{46, 15}));
  EXPECT_EQ(list_.cache().start, 60);
  EXPECT_EQ(list_.cache().Size(), 15);
  EXPECT_EQ(ShownPositions(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(list_.Line(1), nullptr);
  EXPECT_EQ(list_.Record(1), nullptr);
}

TEST_F(BriefListTest, AFailedFetchLeavesTheRowsEmptyAndTheNextWindowAsksAgain) {
  result_.fail = true;
  Show(40, 5);
  EXPECT_FALSE(list_.cache().Valid());
  EXPECT_EQ(ShownPositions(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_FALSE(list_.SelectRow(2));
  EXPECT_TRUE(list_.SelectRow(1));  // row 1 may be selected empty
  result_.fail = false;
  list_.ShowWindow(0);
  EXPECT_EQ(result_.requests.size(), 2u);
  EXPECT_EQ(ShownPositions(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(BriefListTest, TheWindowIsClampedAndAShortResultLeavesRowsEmpty) {
  struct Case {
    int hits;
    int rows;
    int asked;
    int first;
    bool scroll;
    int scroll_maximum;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {40, 5, -3, 0, true, 35, {1, 2, 3, 4, 5}},
      {40, 5, 1000, 35, true, 35, {36, 37, 38, 39, 40}},
      {5, 5, 2, 0, false, 0, {1, 2, 3, 4, 5}},  // H equal to R: everything shown, no scroll bar
      {3, 5, 1, 0, false, 0, {1, 2, 3, 0, 0}},
      {0, 5, 0, 0, false, 0, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    FakeResult result;
    result.Make(c.hits);
    BriefList list(result);
    list.SetRowCount(c.rows);
    list.ShowQuery(1, c.hits);
    list.ShowWindow(c.asked);
    EXPECT_EQ(list.first(), c.first) << c.hits << " hits, window " << c.asked;
    EXPECT_EQ(list.ScrollEnabled(), c.scroll) << c.hits;
    EXPECT_EQ(list.ScrollMaximum(), c.scroll_maximum) << c.hits;
    std::vector<int> shown;
    for (int row = 1; row <= c.rows; ++row) shown.push_back(list.Position(row));
    EXPECT_EQ(shown, c.shown) << c.hits << " hits, window " << c.asked;
    if (c.hits == 0) {
      EXPECT_TRUE(result.requests.empty());
    }
  }
}

TEST_F(BriefListTest, DownInTheLastRowMovesTheWindowByExactlyOneRecord) {
  Show(20, 5);
  EXPECT_TRUE(list_.LineForward());
  EXPECT_EQ(list_.first(), 1);
  EXPECT_EQ(ShownPositions(), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_TRUE(list_.LineBack());
  EXPECT_FALSE(list_.LineBack());  // already at the top
  list_.ShowWindow(15);
  EXPECT_FALSE(list_.LineForward());  // the scroll bar is at its end
  EXPECT_EQ(list_.first(), 15);

  Show(5, 5);  // H equal to R: the scroll bar is disabled
  EXPECT_FALSE(list_.LineForward());
  EXPECT_EQ(list_.first(), 0);
}

TEST_F(BriefListTest, ShowingTheSameQueryAgainKeepsItsCacheAndAnotherQueryFetches) {
  Show(100, 5);
  list_.ShowWindow(60);
  result_.requests.clear();
  list_.ShowQuery(1, 100);
  // The records of 60 on stay at their positions; window 0 fetches its own.
  EXPECT_EQ(result_.requests, (std::vector<Request>{{1, 15}}));
  EXPECT_EQ(ShownPositions(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(list_.Line(1)->mfn, 101);

  result_.requests.clear();
  list_.ShowQuery(1, 100);
  EXPECT_TRUE(result_.requests.empty());
  list_.ShowQuery(2, 100);
  EXPECT_EQ(result_.requests, (std::vector<Request>{{1, 15}}));
  EXPECT_EQ(list_.cache().query, 2);

  result_.requests.clear();
  list_.ShowQuery(0, 100);  // no query selected
  EXPECT_EQ(list_.hits(), 0);
  EXPECT_EQ(ShownPositions(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(result_.requests.empty());
}

TEST_F(BriefListTest, APortionTheSearchFetchedIsShownWithoutAnExchange) {
  result_.Make(40);
  list_.SetRowCount(5);
  SearchPortion portion;
  ASSERT_EQ(result_.Fetch(3, 15, 1, portion), 40);
  result_.requests.clear();
  list_.AdoptPortion(3, 40, std::move(portion));
  list_.ShowQuery(3, 40);
  EXPECT_TRUE(result_.requests.empty());
  EXPECT_EQ(list_.Line(1)->mfn, 101);

  // A result small enough to sort is wanted whole: a part of it is not kept.
  SearchPortion part;
  result_.Make(18);
  ASSERT_EQ(result_.Fetch(4, 15, 1, part), 18);
  result_.requests.clear();
  list_.AdoptPortion(4, 18, std::move(part));
  list_.ShowQuery(4, 18);
  EXPECT_EQ(result_.requests, (std::vector<Request>{{1, 18}}));
}

TEST_F(BriefListTest, MarkingStopsAtTheLimitAndUnmarkingRemovesBothEntries) {
  Show(20, 5);
  list_.marks().SetLimit(3);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(list_.ToggleMark(row), MarkResult::kMarked);
  EXPECT_EQ(list_.ToggleMark(4), MarkResult::kLimitReached);  // MaxMarked + 1
  EXPECT_EQ(list_.marks().Count(), 3);
  EXPECT_FALSE(list_.RowMarked(4));
  EXPECT_EQ(list_.ToggleMark(2), MarkResult::kUnmarked);
  EXPECT_FALSE(list_.RowMarked(2));
  EXPECT_EQ(list_.marks().mfns().IndexOf(102), -1);
  EXPECT_EQ(list_.marks().positions().IndexOf(2), -1);
  EXPECT_EQ(list_.ToggleMark(4), MarkResult::kMarked);
  EXPECT_TRUE(list_.RowMarked(4));

  Show(3, 5);
  EXPECT_EQ(list_.marks().Count(), 0);  // a query shown afresh has no marks
  EXPECT_EQ(list_.ToggleMark(5), std::nullopt);  // an empty row
}

TEST_F(BriefListTest, JumpsBetweenMarksWrapAroundTheResult) {
  Show(40, 5);
  for (int position : {30, 3, 12}) {
    list_.ShowWindow(position - 1);
    ASSERT_EQ(list_.ToggleMark(1), MarkResult::kMarked);
  }
  struct Case {
    int selected;  // 1-based position selected before the jump
    BriefMove move;
    int target;
  };
  const Case cases[] = {
      {5, BriefMove::kNextMarked, 12},      {12, BriefMove::kNextMarked, 30},
      {31, BriefMove::kNextMarked, 3},      {30, BriefMove::kNextMarked, 3},
      {12, BriefMove::kPreviousMarked, 3},  {3, BriefMove::kPreviousMarked, 30},
      {1, BriefMove::kPreviousMarked, 30},  {20, BriefMove::kFirstMarked, 3},
      {20, BriefMove::kLastMarked, 30},
  };
  for (const Case& c : cases) {
    list_.ShowWindow(c.selected - 1);
    ASSERT_TRUE(list_.SelectRow(list_.RowOf(c.selected)));
    ASSERT_TRUE(list_.Move(c.move));
    EXPECT_EQ(list_.selectedPosition(), c.target) << "from " << c.selected;
    EXPECT_TRUE(list_.RowMarked(list_.selectedRow()));
  }
  // A mark within the rows is selected without moving the window.
  list_.ShowWindow(9);
  list_.SelectRow(1);
  ASSERT_TRUE(list_.Move(BriefMove::kNextMarked));
  EXPECT_EQ(list_.first(), 9);
  EXPECT_EQ(list_.selectedRow(), 3);

  list_.ClearMarks();
  EXPECT_FALSE(list_.MoveEnabled(BriefMove::kNextMarked));
  EXPECT_FALSE(list_.Move(BriefMove::kNextMarked));
}

TEST_F(BriefListTest, MovesBetweenRecordsSelectTheRightRowAndMoveTheWindowWhenNeeded) {
  Show(20, 5);
  struct Case {
    int first;
    int row;
    BriefMove move;
    int new_first;
    int new_row;
  };
  const Case cases[] = {
      {0, 3, BriefMove::kNext, 0, 4},      {0, 5, BriefMove::kNext, 5, 1},
      {12, 5, BriefMove::kNext, 15, 3},    // near the end the window cannot start at 17
      {10, 1, BriefMove::kPrevious, 9, 1}, {10, 4, BriefMove::kPrevious, 10, 3},
      {10, 4, BriefMove::kLast, 15, 5},    {10, 4, BriefMove::kFirst, 0, 1},
  };
  for (const Case& c : cases) {
    list_.ShowWindow(c.first);
    ASSERT_TRUE(list_.SelectRow(c.row));
    ASSERT_TRUE(list_.Move(c.move));
    EXPECT_EQ(list_.first(), c.new_first) << "from " << c.first << "/" << c.row;
    EXPECT_EQ(list_.selectedRow(), c.new_row) << "from " << c.first << "/" << c.row;
  }

  list_.Move(BriefMove::kFirst);
  EXPECT_FALSE(list_.MoveEnabled(BriefMove::kFirst));
  EXPECT_FALSE(list_.MoveEnabled(BriefMove::kPrevious));
  EXPECT_TRUE(list_.MoveEnabled(BriefMove::kNext));
  EXPECT_FALSE(list_.Move(BriefMove::kPrevious));
  list_.Move(BriefMove::kLast);
  EXPECT_EQ(list_.selectedPosition(), 20);
  EXPECT_FALSE(list_.MoveEnabled(BriefMove::kNext));
  EXPECT_FALSE(list_.MoveEnabled(BriefMove::kLast));
  EXPECT_TRUE(list_.MoveEnabled(BriefMove::kPrevious));
  EXPECT_FALSE(list_.Move(BriefMove::kNext));

  Show(3, 5);  // without a scroll bar the last record's own row is selected
  list_.Move(BriefMove::kLast);
  EXPECT_EQ(list_.selectedRow(), 3);

  Show(0, 5);
  for (BriefMove move : {BriefMove::kFirst, BriefMove::kPrevious, BriefMove::kNext, BriefMove::kLast})
    EXPECT_FALSE(list_.MoveEnabled(move));
}

TEST_F(BriefListTest, TheRecordShownInFullKeepsItsRowSelectedOrAsksForTheSelectedOne) {
  Show(40, 5);
  list_.SelectRow(3);
  list_.SetDisplayed(103);
  EXPECT_FALSE(list_.ShowWindow(1));  // 103 moved to row 2
  EXPECT_EQ(list_.selectedRow(), 2);
  EXPECT_TRUE(list_.ShowWindow(20));  // it left the rows
  EXPECT_EQ(list_.selectedRow(), 2);
  list_.ForgetDisplayed();
  EXPECT_FALSE(list_.ShowWindow(0));
  EXPECT_EQ(list_.selectedRow(), 2);
}

TEST_F(BriefListTest, ANewSortOrderKeepsTheSelectedRecordAndRenumbersTheMarks) {
  Show(18, 5);
  EXPECT_TRUE(list_.SortAllowed());
  EXPECT_EQ(result_.requests, (std::vector<Request>{{1, 18}}));  // read whole
  list_.SelectRow(2);
  list_.SetDisplayed(102);
  list_.ToggleMark(1);  // 101
  list_.ToggleMark(4);  // 104
  std::reverse(result_.mfns.begin(), result_.mfns.end());  // the source now sorts the other way
  EXPECT_FALSE(list_.Resort());
  // 102 is now the 17th record: the window ends there.
  EXPECT_EQ(list_.first(), 13);
  EXPECT_EQ(list_.selectedPosition(), 17);
  EXPECT_EQ(list_.Line(list_.selectedRow())->mfn, 102);
  list_.SelectRow(1);
  ASSERT_TRUE(list_.Move(BriefMove::kFirstMarked));
  EXPECT_EQ(list_.selectedPosition(), 15);  // 104
  ASSERT_TRUE(list_.Move(BriefMove::kNextMarked));
  EXPECT_EQ(list_.selectedPosition(), 18);  // 101
  EXPECT_EQ(list_.marks().Count(), 2);
}

TEST(BriefSortTest, SortIsAllowedOnlyForResultsUpToTheLimit) {
  const struct {
    int hits;
    bool allowed;
  } cases[] = {{0, false}, {1, true}, {18, true}, {19, false}, {-1, false}};
  for (const auto& c : cases) EXPECT_EQ(SortAllowed(c.hits, 18), c.allowed) << c.hits;
}

TEST(BriefSortTest, TheSortKeyFindsTheFirstTextThatReachesIt) {
  const std::vector<BriefLine> lines = {
      {"Abc", 1}, {"abd", 2}, {"ёж", 3}, {"Бег", 4}, {"бежать", 5}, {"Я", 6},
  };
  const struct {
    const char* key;
    size_t index;
  } cases[] = {
      {"", 0},    {"a", 0},   {"ABD", 1}, {"abca", 1},  // "ABC" (no fourth byte) is less than "ABCA"
      {"b", 2},   {"ё", 2},   {"бег", 3}, {"БЕЖ", 4},   // "Ё" lies before "А" byte by byte
      {"БЕЗ", 5}, {"я", 5},   {"яя", 6},  {"~", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(FindSortKey(lines, c.key), c.index) << c.key;
}

TEST_F(BriefListTest, ASortKeyBeyondTheLastTextSelectsTheLastRecord) {
  Show(12, 5);
  list_.ShowWindow(0);
  ASSERT_TRUE(list_.JumpToSortKey("ZZZ"));
  EXPECT_EQ(list_.selectedPosition(), 12);
  EXPECT_EQ(list_.first(), 7);
  ASSERT_TRUE(list_.JumpToSortKey("Brief 3"));
  EXPECT_EQ(list_.selectedPosition(), 3);
  EXPECT_EQ(list_.selectedRow(), 1);

  Show(4, 5);  // all rows shown: the window does not move
  ASSERT_TRUE(list_.JumpToSortKey("ZZZ"));
  EXPECT_EQ(list_.first(), 0);
  EXPECT_EQ(list_.selectedRow(), 4);
}

TEST_F(BriefListTest, ResizingKeepsRowOneOrBringsTheSelectedRecordBack) {
  struct Case {
    int first;
    int row;
    int new_rows;
    int new_first;
    int new_row;
  };
  const Case cases[] = {
      {10, 2, 8, 10, 2},  // row 1 keeps its record
      {10, 5, 3, 14, 1},  // position 15 would leave three rows: it comes to row 1
      {10, 2, 15, 5, 7},  // the window never starts after H - R
      {10, 2, 20, 0, 12}, // H = R: window 0
      {10, 2, 30, 0, 12},
  };
  for (const Case& c : cases) {
    Show(20, 5);
    list_.ShowWindow(c.first);
    ASSERT_TRUE(list_.SelectRow(c.row));
    list_.Resize(c.new_rows);
    EXPECT_EQ(list_.first(), c.new_first) << c.new_rows << " rows";
    EXPECT_EQ(list_.selectedRow(), c.new_row) << c.new_rows << " rows";
    EXPECT_EQ(list_.ScrollEnabled(), c.new_rows < 20);
  }
}

}  // namespace
}  // namespace talum
