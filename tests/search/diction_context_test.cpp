// The dictionary view against a fake dictionary: H answers the terms from the
// start key on, P the terms up to it in descending order, both tagged with
// their counts after the return code line.
#include "search/diction_context.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace talum {
namespace {

// Plays the dictionary server over a sorted map so the tests can count and inspect every request
// the view makes, and can make it busy or failing.
class FakeDictionary : public TermSource {
 public:
  std::map<std::string, int> terms;  // whole terms with their prefixes
  std::vector<std::string> requests;  // "H start" / "P start"
  bool busy = false;
  // At -1 the fake never fails; at N it answers N requests and then returns -1 for every later
  // one.
  int fail_after = -1;  // requests answered before the exchanges fail

  bool Busy() const override { return busy; }
  // The answer always opens with the return code line {"0", 0}, so `answer.size() <= count` lets
  // at most `count` terms in after it.
  int Read(bool backward, std::string_view, std::string_view start, int count, AnswerList& answer) override {
    requests.push_back((backward ? "P " : "H ") + std::string(start));
    if (fail_after == 0) return -1;
    if (fail_after > 0) --fail_after;
    answer = {{"0", 0}};
    // Backward reading starts at the last term not greater than `start` and walks down. From
    // "K=A10", for example, it gives K=A10, K=A09 and so on in descending order.
    if (backward) {
      auto it = terms.upper_bound(std::string(start));
      while (it != terms.begin() && static_cast<int>(answer.size()) <= count) {
        --it;
        answer.push_back({it->first, it->second});
      }
    } else {
      // Forward reading starts at `start` itself when present, so a request that begins at the
      // last term of the previous answer gets that term again.
      for (auto it = terms.lower_bound(std::string(start));
           it != terms.end() && static_cast<int>(answer.size()) <= count; ++it)
        answer.push_back({it->first, it->second});
    }
    return 0;
  }
};

// Row 0 is skipped, so a view opened with four rows shows three. A row with no term becomes "" so
// blank rows at the end stay visible in comparisons.
std::vector<std::string> Shown(const TDictionContext& view) {
  std::vector<std::string> rows;
  for (int row = 1; row < view.rowCount(); ++row)
    rows.push_back(view.Row(row) ? std::to_string(view.Row(row)->count) + " " + view.Row(row)->term : "");
  return rows;
}

// Keywords K=A00 .. K=A29 (count = number + 1) between terms of other kinds.
FakeDictionary Keywords(int how_many = 30) {
  // "A=ZZZ" sorts before every "K=" term and "T=TITLE" after them, so the keyword range has other
  // kinds on both sides. Reading past its ends must stop at the prefix.
  FakeDictionary dictionary;
  dictionary.terms["A=ZZZ"] = 4;
  for (int i = 0; i < how_many; ++i) {
    char term[16];
    std::snprintf(term, sizeof term, "K=A%02d", i);
    // Count i + 1 ties each count to its term, so "28 A27" shows the pair is intact and none has
    // count 0.
    dictionary.terms[term] = i + 1;
  }
  dictionary.terms["T=TITLE"] = 2;
  return dictionary;
}

struct ViewFixture : ::testing::Test {
  // `server` is declared before `view`, so it is built first and the view holds it for its whole
  // life. Assigning a new dictionary to `server` later replaces the contents the view already
  // reads.
  FakeDictionary server = Keywords();
  TDictionContext view{server};
  void Open(int rows = 4, int portion = 2) {
    // The prefix is given in lower case, yet the fake records its requests as "K=...".
    view.SetDictionary("IBIS", "k=");
    view.SetRowCount(rows);
    view.SetPortion(portion);
    view.Reset();
  }
};

TEST(ReadDictionTermsTest, PortionsStopAtThePrefixSkipZeroCountsAndJoinAnswers) {
  FakeDictionary server = Keywords(5);
  server.terms["K=A01"] = 0;  // never shown
  DictionTerms out;
  // Keys are read in upper case after the prefix, and K=A01's zero count is dropped. The second
  // portion starts at "K=A02", the last line of the first answer.
  EXPECT_EQ(ReadDictionTerms(server, "IBIS", "a", "k=", out, false, 3), 0);
  EXPECT_EQ(out, (DictionTerms{{"A00", 1}, {"A02", 3}, {"A03", 4}}));
  // The second request starts at the last line of the first answer, which is not repeated.
  EXPECT_EQ(server.requests, (std::vector<std::string>{"H K=A", "H K=A02"}));

  // Asking for 10 terms where only A03 and A04 remain ends the prefix early and gives -1. `out`
  // then holds only this reading, not the earlier terms.
  EXPECT_EQ(ReadDictionTerms(server, "IBIS", "A03", "K=", out, false, 10), -1);
  EXPECT_EQ(out, (DictionTerms{{"A03", 4}, {"A04", 5}}));
  // Reading back from A03 gives A03, A02 and A00, skipping A01 because its count is 0.
  EXPECT_EQ(ReadDictionTerms(server, "IBIS", "A03", "K=", out, true, 10), -1);
  EXPECT_EQ(out, (DictionTerms{{"A03", 4}, {"A02", 3}, {"A00", 1}}));
}

TEST(ReadDictionTermsTest, AnAnswerOfZeroCountsIsReadPastAndARepeatedKeyEnds) {
  FakeDictionary server = Keywords(0);
  for (const char* term : {"K=A", "K=B", "K=C", "K=D"}) server.terms[term] = 0;
  server.terms["K=E"] = 7;
  DictionTerms out;
  EXPECT_EQ(ReadDictionTerms(server, "IBIS", "", "K=", out, false, 2), -1);
  EXPECT_EQ(out, (DictionTerms{{"E", 7}}));

  // One term a request, all with no records: the reading ends instead of asking forever.
  server.terms["K=E"] = 0;
  server.requests.clear();
  // Each answer holds only K=E with count 0, so a next request would start at the same key again.
  // The reading stops after this one request.
  EXPECT_EQ(ReadDictionTerms(server, "IBIS", "E", "K=", out, false, 1), -1);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(server.requests.size(), 1u);
}

TEST(ReadDictionTermsTest, AFailedExchangeKeepsWhatWasRead) {
  FakeDictionary server = Keywords();
  // The first request is answered with five terms, which fills the portion, so no second request
  // reaches the failure.
  server.fail_after = 1;
  DictionTerms out;
  EXPECT_EQ(ReadDictionTerms(server, "IBIS", "", "K=", out, false, 5), 0);
  server.fail_after = 0;
  // This time the first request fails, so nothing was read and `out` ends empty.
  EXPECT_EQ(ReadDictionTerms(server, "IBIS", "", "K=", out, false, 5), -1);
  EXPECT_TRUE(out.empty());
}

TEST_F(ViewFixture, ResetShowsTheFirstTermsAndReadsAPortion) {
  Open();
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"1 A00", "2 A01", "3 A02"}));
  // The cache holds 3 shown rows times a portion of 2, so 6 terms.
  EXPECT_EQ(view.cache().size(), 6u);  // 3 rows x portion 2
  EXPECT_FALSE(view.previousEnabled());
  EXPECT_TRUE(view.nextEnabled());
  EXPECT_FALSE(view.complete());
  EXPECT_EQ(view.selectedRow(), 1);
}

TEST_F(ViewFixture, MovesWithinTheCacheCostNoExchangeAndPortionsFollowAtItsEnd) {
  Open();
  server.requests.clear();
  view.Move(DictionMove::kLineForward);
  view.Move(DictionMove::kLineForward);
  view.Move(DictionMove::kLineForward);
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"4 A03", "5 A04", "6 A05"}));
  EXPECT_TRUE(server.requests.empty());
  EXPECT_TRUE(view.previousEnabled());

  view.Move(DictionMove::kLineForward);  // the last cached term is in the last row: a new portion
  EXPECT_EQ(server.requests, (std::vector<std::string>{"H K=A05"}));
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"5 A04", "6 A05", "7 A06"}));
  // The new portion starts at A05, which was already cached. The cache grows by 5, from 6 to 11.
  EXPECT_EQ(view.cache().size(), 11u);  // the repeated A05 is kept once

  view.Move(DictionMove::kPageForward);
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"7 A06", "8 A07", "9 A08"}));
  view.Move(DictionMove::kPageBack);
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"5 A04", "6 A05", "7 A06"}));
  view.Move(DictionMove::kLineBack);
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"4 A03", "5 A04", "6 A05"}));
  EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(ViewFixture, LineBackBeforeTheCacheReadsBackwardAndStopsAtTheFirstTerm) {
  Open();
  view.Position("a10");
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"11 A10", "12 A11", "13 A12"}));
  server.requests.clear();
  view.Move(DictionMove::kLineBack);
  EXPECT_EQ(server.requests, (std::vector<std::string>{"P K=A10"}));
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"10 A09", "11 A10", "12 A11"}));
  // The backward portion reaches down to A05 and joins the cache in front of the terms already
  // held.
  EXPECT_EQ(view.cache().front().term, "A05");

  view.Position("A00");
  EXPECT_TRUE(view.previousEnabled());
  // A00 is already cached, so this step asks for the terms before it. It finds none and disables
  // Previous.
  view.Move(DictionMove::kLineBack);  // nothing before the first keyword
  EXPECT_FALSE(view.previousEnabled());
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"1 A00", "2 A01", "3 A02"}));
}

TEST_F(ViewFixture, LineForwardAtTheEndOfThePrefixDisablesNext) {
  Open();
  view.Position("A27");
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"28 A27", "29 A28", "30 A29"}));
  view.Move(DictionMove::kLineForward);
  EXPECT_FALSE(view.nextEnabled());
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"28 A27", "29 A28", "30 A29"}));
}

TEST_F(ViewFixture, AKeyBeyondThePrefixShowsItsLastTermAlone) {
  Open();
  view.Position("ZZ");
  // A key past the last keyword shows A29 in the top row with the other rows blank. Previous stays
  // enabled because earlier terms exist.
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"30 A29", "", ""}));
  EXPECT_FALSE(view.nextEnabled());
  EXPECT_TRUE(view.previousEnabled());
  view.Move(DictionMove::kLineBack);
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"29 A28", "30 A29", ""}));
}

TEST_F(ViewFixture, ASmallPrefixIsReadOnceAndKeysAreClampedToIt) {
  server = Keywords(4);
  // Four keywords fit in one portion of 3 rows x 3, so the whole prefix is read at once and the
  // view is complete. Later positioning needs no requests.
  Open(4, 3);
  EXPECT_TRUE(view.complete());
  server.requests.clear();
  view.Position("ZZZ");
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"4 A03", "", ""}));
  view.Position("");
  view.Position("A02");
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"3 A02", "4 A03", ""}));
  EXPECT_TRUE(server.requests.empty());
}

TEST_F(ViewFixture, AnEmptyPrefixRangeGivesAnEmptyView) {
  view.SetDictionary("IBIS", "X=");
  view.SetRowCount(4);
  view.Reset();
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"", "", ""}));
  // With no term in the prefix range, `top()` is -1 and every move leaves the view empty.
  EXPECT_EQ(view.top(), -1);
  EXPECT_FALSE(view.previousEnabled());
  EXPECT_FALSE(view.nextEnabled());
  view.Move(DictionMove::kLineForward);
  view.Move(DictionMove::kPageBack);
  EXPECT_FALSE(view.LocateInView("A"));
}

TEST_F(ViewFixture, LocatingSelectsAVisibleRowOrFails) {
  Open();
  struct Case { const char* key; bool found; int row; };
  // "A015" falls between A01 and A02 and selects A02 in row 3. "A021" falls past the last visible
  // term and fails, leaving row 1 selected.
  for (const Case& c : {Case{"a00", true, 1}, Case{"A01", true, 2}, Case{"A015", true, 3},
                        Case{"A02", true, 3}, Case{"A021", false, 1}, Case{"0", false, 1}}) {
    view.SelectRow(1);
    EXPECT_EQ(view.LocateInView(c.key), c.found) << c.key;
    EXPECT_EQ(view.selectedRow(), c.row) << c.key;
  }
  server.requests.clear();
  view.KeyPaused("a01");  // in view: no exchange
  EXPECT_EQ(view.selectedRow(), 2);
  EXPECT_TRUE(server.requests.empty());
  // "A2" is not in view, so the view is positioned there; its first term at or after the key is
  // A20.
  view.KeyPaused("a2");   // beyond the view: positioned there
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"21 A20", "22 A21", "23 A22"}));
}

TEST_F(ViewFixture, NothingHappensWhileAnotherExchangeRuns) {
  Open();
  server.busy = true;
  server.requests.clear();
  view.KeyPaused("A20");
  view.Move(DictionMove::kPageForward);
  view.Reset();
  EXPECT_TRUE(server.requests.empty());
  // While the server is busy, no call sends a request or changes the view, not even Reset.
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"1 A00", "2 A01", "3 A02"}));
}

TEST(DictionExplanationTest, TypeOneShowsTheLineAfterTheCode) {
  FakeDictionary server;
  TDictionContext view(server);
  // In type 1 the list alternates a code with its explanation. "C" has no line after it, so its
  // explanation is empty; in type 0 every explanation is empty.
  view.SetDictionary("IBIS", "V=", 1, {"A", "Articles", "B", "Books", "C"});
  EXPECT_EQ(view.Explanation("B"), "Books");
  EXPECT_EQ(view.Explanation("C"), "");
  EXPECT_EQ(view.Explanation("X"), "");
  view.SetDictionary("IBIS", "V=", 0, {"A", "Articles"});
  EXPECT_EQ(view.Explanation("A"), "");
}

TEST(CompleteKeyTest, CompletesFromTheTextBeforeTheCaret) {
  auto done = CompleteKey("ист", 3, "ИСТОРИЯ");
  ASSERT_TRUE(done);
  EXPECT_EQ(done->text, "ИСТОРИЯ");
  EXPECT_EQ(done->caret, 3);
  // The caret stays after the typed "ист", and the selection covers the remaining 4 of ИСТОРИЯ's 7
  // letters.
  EXPECT_EQ(done->selection_length, 4);
  EXPECT_TRUE(CompleteKey("isx", 2, "ISTORIA"));   // only the text before the caret counts
  EXPECT_FALSE(CompleteKey("isx", 3, "ISTORIA"));
  EXPECT_FALSE(CompleteKey("", 0, "ISTORIA"));
  // A typed text longer than the term cannot complete to it.
  EXPECT_FALSE(CompleteKey("istorias", 8, "ISTORIA"));
}

}  // namespace
}  // namespace talum
