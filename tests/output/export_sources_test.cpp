// The record sources against a scripted server: the requests each sends for its
// portions, what it keeps of the answers, and where it stops.
#include "output/export_sources.h"

#include <gtest/gtest.h>

#include "net/blocking_transport.h"
#include "net/protocol.h"
#include "script_server.h"

namespace talum {
namespace {

using testing::ScriptedPrompt;
using testing::ScriptServer;
using Lines = std::vector<std::string>;

class ExportSourcesTest : public ::testing::Test {
 protected:
  // The engine is pointed at the scripted server, which answers requests in the order the replies
  // were queued.
  ExportSourcesTest() { engine_.SetServer("127.0.0.1", server_.Port(), "R"); }

  // A reply is the return code, the hit count for a search, then one "mfn#text" line per record.
  void Answer(Lines results) { server_.Add(testing::AnswerLines(std::move(results))); }

  // The parameter lines of request k (from 0).
  Lines Sent(size_t k) const { return testing::RequestParameters(server_.Requests().at(k)); }

  // MFNs of a portion.
  static std::vector<int32_t> Mfns(const AnswerList& portion) {
    std::vector<int32_t> mfns;
    for (const TaggedLine& line : portion) mfns.push_back(line.tag);
    return mfns;
  }

  ScriptServer server_;
  ScriptedPrompt prompt_;
  BlockingTransport transport_{{2000, 5000}};
  ExchangeEngine engine_{transport_, prompt_, 11};
  AnswerList portion_;
};

TEST_F(ExportSourcesTest, SearchAsksPortionByPortionUntilTheHitsAreIn) {
  // Return code 0, five hits, then four lines for a portion size of 4.
  Answer({"0", "5", "1#r1", "-1#bad", "2#", "3#r3"});
  Answer({"0", "5", "4#r4", "5#r5"});
  SearchExportSource source(engine_, "CAT", "\"K=WORD\"", 4);

  ASSERT_TRUE(source.NextPortion(portion_));
  // A negative tag and a record the server could not give are left out.
  EXPECT_EQ(portion_, (AnswerList{{"r1", 1}, {"r3", 3}}));
  // Database, query, portion size, first hit number, then the record format.
  EXPECT_EQ(Sent(0), (Lines{"CAT", "\"K=WORD\"", "4", "1", std::string(kExportRecordFormat)}));
  // Fetched counts every answer line, including the two that were dropped.
  EXPECT_EQ(source.Fetched(), 4);
  EXPECT_EQ(source.Expected(), 5);

  ASSERT_TRUE(source.NextPortion(portion_));
  EXPECT_EQ(Mfns(portion_), (std::vector<int32_t>{4, 5}));
  // The second request starts at hit 5, one past the four lines already fetched.
  EXPECT_EQ(Sent(1).at(3), "5");
  // All five hits are in: no third request.
  EXPECT_FALSE(source.NextPortion(portion_));
  EXPECT_EQ(server_.Requests().size(), 2u);
  EXPECT_FALSE(source.Failure().has_value());
}

TEST_F(ExportSourcesTest, SearchEndsOnAnEmptyPortion) {
  Answer({"0", "9", "1#r1"});
  // The hit count says 9, but a reply with no records ends the source, and this is not a failure.
  Answer({"0", "9"});
  SearchExportSource source(engine_, "CAT", "\"K=WORD\"", 10);
  ASSERT_TRUE(source.NextPortion(portion_));
  EXPECT_FALSE(source.NextPortion(portion_));
  EXPECT_TRUE(portion_.empty());
  EXPECT_FALSE(source.Failure().has_value());
}

TEST_F(ExportSourcesTest, SequentialQueryGoesAsSequentialSearch) {
  Answer({"0", "1", "7#r7"});
  // A query starting with "?" is split on its newlines into a format and two numbers.
  SearchExportSource source(engine_, "CAT", "?p(v200)\n1\n100\n", 10);
  ASSERT_TRUE(source.NextPortion(portion_));
  const Lines sent = Sent(0);
  // After the usual five lines come the two numbers and the format without its "?".
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(sent[5], "1");
  EXPECT_EQ(sent[6], "100");
  EXPECT_EQ(sent[7], "p(v200)");
}

TEST_F(ExportSourcesTest, SearchWithoutTheMarkedAndWithinARange) {
  Answer({"0", "6", "1#r1", "2#r2", "3#r3", "4#r4", "5#r5", "6#r6"});
  // MFNs 5 and 2 are dropped from the portion, whatever their order in the list.
  SearchExportSource without(engine_, "CAT", "q", 10, {5, 2});
  ASSERT_TRUE(without.NextPortion(portion_));
  EXPECT_EQ(Mfns(portion_), (std::vector<int32_t>{1, 3, 4, 6}));

  // Below the range skipped; the first record above it ends the export.
  Answer({"0", "6", "1#r1", "2#r2", "3#r3", "4#r4", "5#r5", "6#r6"});
  // Range 2 to 4 with a portion size of 3.
  SearchExportSource range(engine_, "CAT", "q", 3, {}, MfnRange{2, 4});
  ASSERT_TRUE(range.NextPortion(portion_));
  EXPECT_EQ(Mfns(portion_), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_FALSE(range.NextPortion(portion_));
  // One request for each source: the range source ended without asking again.
  EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(ExportSourcesTest, FailedRequestEndsWithItsReason) {
  Answer({"0", "8", "1#r1"});
  // The second request fails on the server with return code -3.
  Answer({"-3"});
  SearchExportSource source(engine_, "CAT", "q", 1);
  ASSERT_TRUE(source.NextPortion(portion_));
  EXPECT_FALSE(source.NextPortion(portion_));
  ASSERT_TRUE(source.Failure().has_value());
  // The exchange itself succeeded; the failure is in the return code, and it names the request
  // that got it, here the hits from 2 on.
  EXPECT_EQ(source.Failure()->exchange, kExchangeOk);
  EXPECT_EQ(source.Failure()->return_code, -3);
  EXPECT_EQ(source.Failure()->request, "hits 2 on");
}

TEST_F(ExportSourcesTest, NoServerIsAFailureToo) {
  // Nothing listens on this port, so the first request fails at the exchange.
  engine_.SetServer("127.0.0.1", testing::ClosedPort(), "R");
  MfnListExportSource source(engine_, "CAT", {1, 2});
  EXPECT_FALSE(source.NextPortion(portion_));
  ASSERT_TRUE(source.Failure().has_value());
  EXPECT_NE(source.Failure()->exchange, kExchangeOk);
}

TEST_F(ExportSourcesTest, MfnListInPortions) {
  // An MFN list asked for in portions of 2; "4#" carries no record and is dropped.
  Answer({"0", "9#r9", "4#"});
  Answer({"0", "7#r7"});
  MfnListExportSource source(engine_, "CAT", {9, 4, 7}, 2);
  // Expected is the length of the MFN list.
  EXPECT_EQ(source.Expected(), 3);
  ASSERT_TRUE(source.NextPortion(portion_));
  EXPECT_EQ(portion_, (AnswerList{{"r9", 9}}));
  // Database, format, the number of MFNs, then the MFNs themselves.
  EXPECT_EQ(Sent(0), (Lines{"CAT", std::string(kExportRecordFormat), "2", "9", "4"}));
  ASSERT_TRUE(source.NextPortion(portion_));
  EXPECT_EQ(Sent(1), (Lines{"CAT", std::string(kExportRecordFormat), "2", "7"}));
  EXPECT_EQ(source.Fetched(), 3);
  EXPECT_FALSE(source.NextPortion(portion_));
  EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(ExportSourcesTest, MfnRangeInPortions) {
  Answer({"0", "3#r3", "4#r4", "5#"});
  Answer({"0", "6#r6"});
  // Range 3 to 6 in portions of 3: Expected is 6 - 3 + 1 = 4.
  MfnRangeExportSource source(engine_, "CAT", {3, 6}, 3);
  EXPECT_EQ(source.Expected(), 4);
  ASSERT_TRUE(source.NextPortion(portion_));
  EXPECT_EQ(Mfns(portion_), (std::vector<int32_t>{3, 4}));
  // The "0" line is followed by the first and last MFN of the portion: 3 to 5, then 6 to 6.
  EXPECT_EQ(Sent(0), (Lines{"CAT", std::string(kExportRecordFormat), "0", "3", "5"}));
  ASSERT_TRUE(source.NextPortion(portion_));
  EXPECT_EQ(Sent(1), (Lines{"CAT", std::string(kExportRecordFormat), "0", "6", "6"}));
  EXPECT_FALSE(source.NextPortion(portion_));
}

TEST(HighestMfnTest, FromTheAnswerOfGetMaxMfn) {
  // The answer is one past the highest MFN, so 101 gives 100 and 1 gives 0. A negative code, text
  // that is no number, or an empty answer also give 0.
  EXPECT_EQ(HighestMfn({{"101", 0}}), 100);
  EXPECT_EQ(HighestMfn({{"1", 0}}), 0);
  EXPECT_EQ(HighestMfn({{"-3", 0}}), 0);
  EXPECT_EQ(HighestMfn({{"x", 0}}), 0);
  EXPECT_EQ(HighestMfn({}), 0);
}

}  // namespace
}  // namespace talum
