// Every command function: the parameter lines it sends and what it makes of a
// recorded answer.
#include "net/commands.h"

#include <gtest/gtest.h>

#include "print_tagged_line.h"

#include <functional>

#include "net/answer_reshape.h"
#include "net/blocking_transport.h"
#include "net/protocol.h"
#include "records/record.h"
#include "script_server.h"

namespace talum {
namespace {

using testing::ScriptedPrompt;
using testing::ScriptServer;
using Lines = std::vector<std::string>;

// Every command goes to a loopback script server. The "R" given to SetServer is the first body
// line of each request.
class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest() { engine_.SetServer("127.0.0.1", server_.Port(), "R"); }

  // Runs `call` against an answer with these result lines; returns the parameter
  // lines sent (the letter checked too).
  Lines Run(char letter, Lines results, const std::function<int()>& call, int expected = kExchangeOk) {
    server_.Add(testing::AnswerLines(std::move(results)));
    EXPECT_EQ(call(), expected);
    const auto requests = server_.Requests();
    if (requests.empty()) return {};
    const Lines lines = testing::RequestLines(requests.back());
    EXPECT_EQ(lines.at(1), std::string(1, letter));
    return testing::RequestParameters(requests.back());
  }

  ScriptServer server_;
  ScriptedPrompt prompt_;
  BlockingTransport transport_{{2000, 5000}};
  // Client id 11. Each test's requests go through this single engine, so sequence numbers run on
  // across Run calls.
  ExchangeEngine engine_{transport_, prompt_, 11};
  AnswerList answer_;
};

// ReadServerFile joins its three parts with dots into one parameter. The answer is one line cut at
// each 0x1F 0x1E pair, so the doubled pair yields an empty line.
TEST_F(CommandsTest, SessionAndFileCommands) {
  EXPECT_EQ(Run('B', {"0"}, [&] { return UnregisterClient(engine_, "me", answer_); }), Lines{"me"});
  EXPECT_EQ(Run('N', {"0"}, [&] { return NoOperation(engine_, answer_); }), Lines{});
  EXPECT_EQ(Run('O', {"101"}, [&] { return GetMaxMfn(engine_, "IBIS", answer_); }), Lines{"IBIS"});
  EXPECT_EQ(answer_, (AnswerList{{"101", 0}}));

  EXPECT_EQ(Run('L', {"a\x1F\x1E" "b\x1F\x1E\x1F\x1E" "c"},
                [&] { return ReadServerFile(engine_, 10, "IBIS", "x.mnu", answer_); }),
            Lines{"10.IBIS.x.mnu"});
  EXPECT_EQ(answer_, (AnswerList{{"a", 0}, {"b", 0}, {"", 0}, {"c", 0}}));

  // One parameter per file spec and one answer line per file, in the same order.
  AnswerList specs{{"0..a.txt", 0}, {"10.IBIS.b.txt", 0}};
  EXPECT_EQ(Run('L', {"t1", "t2"}, [&] { return ReadServerFiles(engine_, specs, answer_); }),
            (Lines{"0..a.txt", "10.IBIS.b.txt"}));
  EXPECT_EQ(answer_, (AnswerList{{"t1", 0}, {"t2", 0}}));
}

// The request ends with database, MFN 5, lock flag 1 and a final empty line. Lock bit 64 survives
// only in the locking call.
TEST_F(CommandsTest, ReadRecordSendsFinalLineFeedAndKeepsLockBitOnlyWhenLocking) {
  const Lines answer{"0", "5#1#64", "0#3", "200#^aTitle", "700#Author"};
  Run('C', answer, [&] { return ReadRecord(engine_, "IBIS", 5, true, answer_); });
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"65", 5}, {"3", 0}, {"^aTitle", 200}, {"Author", 700}}));
  EXPECT_TRUE(server_.Requests().back().ends_with("IBIS\n5\n1\n\n"));

  Run('C', answer, [&] { return ReadRecord(engine_, "IBIS", 5, false, answer_); });
  EXPECT_EQ(answer_[1], (TaggedLine{"1", 5}));
}

TEST_F(CommandsTest, WriteRecordSendsOneLineRecordAndTakesTheNewVersion) {
  AnswerList record;
  RecNew(record);
  record[2].text = "4";
  RecInsertField(record, 200, 0, "^aT");
  EXPECT_EQ(Run('D', {"0", "12#0"}, [&] { return WriteRecord(engine_, "IBIS", 0, 1, answer_, record); }),
            (Lines{"IBIS", "0", "1", "0#0\x1F\x1E" "0#4\x1F\x1E" "200#^aT\x1F\x1E"}));
  EXPECT_EQ(record[1], (TaggedLine{"0", 12}));
  EXPECT_EQ(record[2].text, "5");
}

TEST_F(CommandsTest, WriteRecordRefusesLockedOrShortRecordsWithoutSending) {
  AnswerList locked{{"-605", 0}, {"-605", 9}};
  AnswerList short_record{{"0", 0}};
  EXPECT_EQ(WriteRecord(engine_, "IBIS", 0, 0, answer_, locked), kExchangeFailed);
  EXPECT_EQ(WriteRecord(engine_, "IBIS", 0, 0, answer_, short_record), kExchangeFailed);
  EXPECT_TRUE(server_.Requests().empty());
}

// The empty entry is skipped, so the answers line up with the sent records only. The second answer
// line ("31#0") goes to the first record and the third ("-600") to the third.
TEST_F(CommandsTest, WriteRecordsSendsStoredEntriesAndSkipsEmptyOnes) {
  AnswerList records{{"0\x1F\x1E" "0#0\x1F\x1E" "0#1\x1F\x1E" "10#a", 0},
                     {"", 0},
                     {"0\x1F\x1E" "7#0\x1F\x1E" "0#2\x1F\x1E" "10#b", 0}};
  EXPECT_EQ(Run('D', {"0", "31#0", "-600"},
                [&] { return WriteRecords(engine_, "IBIS", 0, 0, answer_, records); }),
            (Lines{"IBIS", "0", "0", "0#0\x1F\x1E" "0#1\x1F\x1E" "10#a\x1F\x1E",
                   "7#0\x1F\x1E" "0#2\x1F\x1E" "10#b\x1F\x1E"}));
  AnswerList first, third;
  StoredLineToRec(records[0].text, first);
  StoredLineToRec(records[2].text, third);
  EXPECT_EQ(first[1], (TaggedLine{"0", 31}));
  EXPECT_EQ(third[0].text, "-600");  // the answer line of the second record sent
  EXPECT_EQ(records[1].text, "");
}

// A list whose first element is "0" is sent as "0", then the range bounds 3 and 9. When the first
// element is "1" it is sent as "2" followed by the MFNs. Answer lines are tagged "MFN#text", and a
// bare number gets empty text.
TEST_F(CommandsTest, FormatRecordsSendsRangeOrListAndTagsTheAnswer) {
  AnswerList range{{"0", 0}, {"3", 0}, {"9", 0}};
  EXPECT_EQ(Run('G', {"0", "3#text 3", "4"},
                [&] { return FormatRecords(engine_, "IBIS", range, "v200", answer_); }),
            (Lines{"IBIS", "v200", "0", "3", "9"}));
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"text 3", 3}, {"", 4}}));

  AnswerList list{{"1", 0}, {"3", 0}, {"9", 0}};
  EXPECT_EQ(Run('G', {"0"}, [&] { return FormatRecords(engine_, "IBIS", list, "v200", answer_); }),
            (Lines{"IBIS", "v200", "2", "3", "9"}));

  // One MFN goes as count "1" then the MFN, and the answer lines stay untagged.
  EXPECT_EQ(Run('G', {"0", "3#x"}, [&] { return FormatRecord(engine_, "IBIS", "v1", 3, answer_); }),
            (Lines{"IBIS", "v1", "1", "3"}));
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"3#x", 0}}));

  AnswerList record;
  RecNew(record);
  // A virtual record goes with "-2" in place of a count, then its one-line form.
  EXPECT_EQ(Run('G', {"0"}, [&] { return FormatVirtualRecord(engine_, "IBIS", "v1", record, answer_); }),
            (Lines{"IBIS", "v1", "-2", "0#0\x1F\x1E" "0#0\x1F\x1E"}));
}

// Term answers "count#term" become the term tagged with its count. One untagged line fails the
// formatted read and leaves the engine's busy state failed. The last-term mark is 255 bytes of
// 0xFF, and in a backward formatted read the text keeps its later hashes.
TEST_F(CommandsTest, TermCommands) {
  EXPECT_EQ(Run('H', {"0", "12#K=A", "3#K=B"}, [&] { return ReadTerms(engine_, "IBIS", "K=A", 2, answer_); }),
            (Lines{"IBIS", "K=A", "2"}));
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"K=A", 12}, {"K=B", 3}}));
  EXPECT_EQ(Run('H', {"0", "1#K=A", "broken"},
                [&] { return ReadTermsFormatted(engine_, "IBIS", "K=A", 2, "v1", answer_); },
                kExchangeFailed),
            (Lines{"IBIS", "K=A", "2", "v1"}));
  EXPECT_EQ(engine_.BusyState(), kExchangeFailed);
  EXPECT_EQ(Run('P', {"0"}, [&] { return ReadTermsBackward(engine_, "IBIS", LastTermMark(), 5, answer_); }),
            (Lines{"IBIS", std::string(255, '\xFF'), "5"}));
  EXPECT_EQ(Run('P', {"0", "2#K=B#b"},
                [&] { return ReadTermsBackwardFormatted(engine_, "IBIS", "K=B", 1, "v1", answer_); }),
            (Lines{"IBIS", "K=B", "1", "v1"}));
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"K=B#b", 2}}));

  // With a last argument of 0, "12#1#2#3" shrinks to "12". With 10 the posting line stays whole.
  EXPECT_EQ(Run('I', {"0", "12#1#2#3", "7"}, [&] { return ReadPostings(engine_, "IBIS", "K=A", 1, answer_, 0); }),
            (Lines{"IBIS", "1", "0", "", "K=A"}));
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"12", 0}, {"0", 0}}));
  Run('I', {"0", "12#1#2#3"}, [&] { return ReadPostings(engine_, "IBIS", "K=A", 1, answer_, 10); });
  EXPECT_EQ(answer_[1].text, "12#1#2#3");

  AnswerList texts;
  // A formatted posting "a#b#c#d#text" splits into the four-field posting and the text, which is
  // tagged with the first field or 0 when that is unreadable. With too few fields the call fails,
  // the answer becomes -2222 and the text list is emptied.
  EXPECT_EQ(Run('I', {"0", "12#1#2#3#brief #1", "x#1#2#3#"},
                [&] { return ReadPostingsFormatted(engine_, "IBIS", "K=A", 1, answer_, texts, "v1", 5); }),
            (Lines{"IBIS", "1", "5", "v1", "K=A"}));
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"12#1#2#3", 0}, {"x#1#2#3", 0}}));
  EXPECT_EQ(texts, (AnswerList{{"brief #1", 12}, {"", 0}}));
  Run('I', {"0", "12#1#2"},
      [&] { return ReadPostingsFormatted(engine_, "IBIS", "K=A", 1, answer_, texts, "v1", 5); },
      kExchangeFailed);
  EXPECT_EQ(answer_, (AnswerList{{"-2222", 0}}));
  EXPECT_TRUE(texts.empty());

  // Several terms go one per line. The answer is tagged, and "17" alone becomes text "17" tagged
  // 17.
  AnswerList terms{{"K=A", 0}, {"K=B", 0}};
  EXPECT_EQ(Run('I', {"0", "3#x", "17"}, [&] { return ReadPostingsMulti(engine_, "IBIS", terms, answer_); }),
            (Lines{"IBIS", "0", "0", "", "K=A", "K=B"}));
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"x", 3}, {"17", 17}}));
  EXPECT_EQ(Run('V', {"0", "1#2"}, [&] { return ReadTermLocations(engine_, "IBIS", 4, terms, answer_); }),
            (Lines{"IBIS", "4", "K=A", "K=B"}));
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"1#2", 0}}));
}

TEST_F(CommandsTest, SearchCommandsAndTheFullTextLine) {
  EXPECT_EQ(Run('K', {"0", "2", "5#brief", "9"},
                [&] { return Search(engine_, "IBIS", "\"K=A$\"", 0, answer_, "", 1); }),
            (Lines{"IBIS", "\"K=A$\"", "0", "1"}));
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"2", 0}, {"brief", 5}, {"", 9}}));
  Run('K', {"0", "1", "oops"}, [&] { return Search(engine_, "IBIS", "x", 0, answer_, "", 1); },
      kExchangeFailed);

  EXPECT_EQ(Run('K', {"0", "0"},
                [&] { return RunSearchQuery(engine_, "IBIS", "?v200:'a'\n5\nz\n\"K=A\"", 10, 1, "f", answer_); }),
            (Lines{"IBIS", "\"K=A\"", "10", "1", "f", "5", "1", "v200:'a'"}));

  // With full-text search on, a query line starting with "!" makes the command R instead of K. The
  // last parameter is the full-text line, where the out-of-range maximum 40000 has become 100.
  SetFullTextSettings(engine_, true, "FT=", "x", 40000, "");
  EXPECT_EQ(Run('R', {"0", "0"}, [&] { return RunSearchQuery(engine_, "IBIS", "!word\nmore", 0, 1, "", answer_); }),
            (Lines{"IBIS", "", "0", "1", "", "0", "0", "", "word more\x1F\x1F" "1\x1F" "FT=\x1F-1\x1F\x1F" "100"}));
  // The line joins query, an empty field, the flag (0 here), prefix, the two settings and the
  // maximum with 0x1F. 32000 stays as given.
  SetFullTextSettings(engine_, false, "KT=", "3", 32000, "e");
  EXPECT_EQ(FullTextLine("q", engine_.FullText()), "q\x1F\x1F" "0\x1FKT=\x1F" "3\x1F" "e\x1F" "32000");
}

}  // namespace
}  // namespace talum
