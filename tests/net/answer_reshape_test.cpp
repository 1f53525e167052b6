// Reshaping of recorded answers: records read and written, tagged lines.
#include "net/answer_reshape.h"

#include <gtest/gtest.h>

#include "print_tagged_line.h"

#include "net/protocol.h"
#include "records/record.h"

namespace talum {
namespace {

// Every text gets tag 0, the form answer lines have before reshaping.
AnswerList Lines(std::initializer_list<const char*> texts) {
  AnswerList list;
  for (const char* text : texts) list.push_back({text, 0});
  return list;
}

// Answer lines in, the lock flag, and the record lines expected once ReshapeReadRecord has
// rewritten them in place.
struct ReadCase {
  const char* name;
  AnswerList answer;
  bool lock;
  AnswerList record;
};

TEST(ReshapeReadRecordTest, Cases) {
  const ReadCase cases[] = {
      {"status is the sum, bit 64 kept when locking", Lines({"0", "5#1#64", "0#2", "10#x"}), true,
       {{"0", 0}, {"65", 5}, {"2", 0}, {"x", 10}}},
      {"bit 64 cleared when not locking", Lines({"0", "5#1#64", "0#2"}), false,
       {{"0", 0}, {"1", 5}, {"2", 0}}},
      {"MFN without status", Lines({"0", "5", "0#2"}), false, {{"0", 0}, {"0", 5}, {"2", 0}}},
      {"trailing hash", Lines({"0", "5#64#", "0#1"}), true, {{"0", 0}, {"64", 5}, {"1", 0}}},
      {"field text keeps later hashes", Lines({"0", "5#0", "0#1", "10#a#b"}), true,
       {{"0", 0}, {"0", 5}, {"1", 0}, {"a#b", 10}}},
      {"lone error code", Lines({"-140"}), false, {{"-140", 0}}},
      {"locked record gets the requested MFN", Lines({"-605"}), false, {{"-605", 0}, {"-605", 8}}},
      {"error code with more lines is parsed", Lines({"-603", "5#1", "0#1"}), false,
       {{"-603", 0}, {"1", 5}, {"1", 0}}},
      {"unreadable MFN stops with -2222", Lines({"0", "x#1", "0#1"}), false,
       {{"0", 0}, {"-2222", 0}}},
      {"unreadable status stops with -2222", Lines({"0", "5#1#y", "0#1"}), false,
       {{"0", 0}, {"-2222", 0}}},
      {"unreadable tag stops with -2222", Lines({"0", "5#0", "0#1", "10#a", "t#b", "20#c"}), false,
       {{"0", 0}, {"0", 5}, {"1", 0}, {"a", 10}, {"-2222", 0}}},
      {"empty answer", {}, false, {{"-2222", 0}}},
  };
  for (const ReadCase& c : cases) {
    // The cases are const and reshaping works in place, so each runs on a copy.
    AnswerList answer = c.answer;
    ReshapeReadRecord(answer, 8, c.lock);
    EXPECT_EQ(answer, c.record) << c.name;
  }
}

AnswerList SampleRecord() {
  AnswerList record;
  RecNew(record);
  record[1] = {"0", 4};
  record[2].text = "7";
  RecInsertField(record, 200, 0, "old");
  return record;
}

TEST(ReshapeWriteRecordTest, TwoLineAnswerSetsMfnStatusAndNextVersion) {
  AnswerList record = SampleRecord();
  AnswerList answer = Lines({"0", "12#64"});
  EXPECT_EQ(ReshapeWriteRecord(answer, record), kExchangeOk);
  EXPECT_EQ(record, (AnswerList{{"0", 0}, {"64", 12}, {"8", 0}, {"old", 200}}));

  // A version that is not a number is taken as 1, so the next one is "2".
  record[2].text = "v";  // not a number: counts as 1
  answer = Lines({"0", "12#0"});
  ReshapeWriteRecord(answer, record);
  EXPECT_EQ(record[2].text, "2");
}

// The third answer line is the whole record, its items joined by 0x1F 0x1E. "0#9" sets the
// version, "200#new" replaces the old field and "300#a#b" keeps "a#b" as text. "junk" has no hash
// and "x#y" has no numeric tag, so both are dropped.
TEST(ReshapeWriteRecordTest, ThreeLineAnswerRebuildsTheRecord) {
  AnswerList record = SampleRecord();
  AnswerList answer = Lines({"0", "12#0", "200#new\x1F\x1E" "0#9\x1F\x1E" "junk\x1F\x1E" "x#y\x1F\x1E" "300#a#b"});
  EXPECT_EQ(ReshapeWriteRecord(answer, record), kExchangeOk);
  EXPECT_EQ(record, (AnswerList{{"0", 0}, {"0", 12}, {"9", 0}, {"new", 200}, {"a#b", 300}}));
}

TEST(ReshapeWriteRecordTest, RemovedRecordLosesItsFields) {
  AnswerList record = SampleRecord();
  AnswerList answer = Lines({"0", "-608#5", "whatever"});
  EXPECT_EQ(ReshapeWriteRecord(answer, record), kExchangeOk);
  EXPECT_EQ(answer, Lines({"-608"}));
  EXPECT_EQ(record, (AnswerList{{"-608", 0}, {"5", 4}, {"7", 0}}));
}

// A second line with no hash is the return code itself. Text that is no number gives -2222, and an
// unreadable MFN also makes the call fail.
TEST(ReshapeWriteRecordTest, LineWithoutHashIsTheReturnCode) {
  AnswerList record = SampleRecord();
  AnswerList answer = Lines({"0", "-601"});
  EXPECT_EQ(ReshapeWriteRecord(answer, record), kExchangeOk);
  EXPECT_EQ(answer, Lines({"-601"}));
  EXPECT_EQ(record[0].text, "-601");

  answer = Lines({"0", "bad"});
  ReshapeWriteRecord(answer, record);
  EXPECT_EQ(answer, Lines({"-2222"}));

  answer = Lines({"0", "z#0"});
  EXPECT_EQ(ReshapeWriteRecord(answer, record), kExchangeFailed);
  EXPECT_EQ(answer, Lines({"-2222"}));

  answer = Lines({"-3"});  // a single line leaves everything as it is
  EXPECT_EQ(ReshapeWriteRecord(answer, record), kExchangeOk);
  EXPECT_EQ(answer, Lines({"-3"}));
}

// Each entry holds a record in one-line stored form. An unreadable status in the answer fails the
// call and leaves -2222.
TEST(ReshapeWriteRecordsTest, UnreadableNumbersFail) {
  AnswerList records{{"0\x1F\x1E" "0#0\x1F\x1E" "0#1", 0}};
  AnswerList answer = Lines({"0", "3#x"});
  EXPECT_EQ(ReshapeWriteRecords(answer, records), kExchangeFailed);
  EXPECT_EQ(answer, Lines({"-2222"}));
}

// Lines from index 1 on are split as "tag#text". The policy decides an untagged line: fail; take a
// numeric line as its tag with empty text; do that but fail on non-numbers; or keep the text and
// tag it with its number. Non-numbers get tag 0.
TEST(SplitTaggedLinesTest, UntaggedLinePolicies) {
  struct Case {
    UntaggedLine policy;
    int result;
    AnswerList lines;
  };
  const Case cases[] = {
      {UntaggedLine::kFail, kExchangeFailed, {}},
      {UntaggedLine::kNumberTag, kExchangeOk, {{"0", 0}, {"b", 2}, {"", 7}, {"", 0}}},
      {UntaggedLine::kNumberTagOrFail, kExchangeFailed, {}},
      {UntaggedLine::kKeepTextNumberTag, kExchangeOk, {{"0", 0}, {"b", 2}, {"7", 7}, {"q", 0}}},
  };
  for (const Case& c : cases) {
    AnswerList answer = Lines({"0", "2#b", "7", "q"});
    EXPECT_EQ(SplitTaggedLines(answer, 1, c.policy), c.result);
    if (c.result == kExchangeOk) {
      EXPECT_EQ(answer, c.lines);
    }
  }
  AnswerList search = Lines({"0", "2", "x#y"});  // the hit count line is not tagged
  EXPECT_EQ(ReshapeSearch(search), kExchangeOk);
  EXPECT_EQ(search, (AnswerList{{"0", 0}, {"2", 0}, {"y", 0}}));
}

TEST(ReshapeRegistrationTest, DropsLineOneAfterSuccessOnly) {
  AnswerList ok = Lines({"0", "x", "[MAIN]"});
  ReshapeRegistration(ok);
  EXPECT_EQ(ok, Lines({"0", "[MAIN]"}));
  AnswerList refused = Lines({"-3333", "x"});
  ReshapeRegistration(refused);
  EXPECT_EQ(refused, Lines({"-3333", "x"}));
}

// The last field of the line is the maximum, and out-of-range values turn into 100. The search
// test shows 32000 kept and 40000 replaced.
TEST(FullTextLineTest, MaximumOutsideTheRangeBecomesOneHundred) {
  for (int maximum : {0, -5, 32001}) {
    FullTextSettings settings;
    settings.maximum = maximum;
    EXPECT_TRUE(FullTextLine("q", settings).ends_with("\x1F" "100")) << maximum;
  }
}

}  // namespace
}  // namespace talum
