#include "records/record.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

AnswerList SampleRecord() {
  AnswerList rec;
  RecNew(rec);
  rec[1].tag = 42;
  RecInsertField(rec, 200, 0, "T^aX^bY^aZ");
  RecInsertField(rec, 700, 0, "^AIvanov^bI.I.");
  RecInsertField(rec, 200, 0, "second");
  return rec;
}

TEST(RecordTest, NewRecordWireLine) {
  AnswerList rec;
  RecNew(rec);
  EXPECT_EQ(RecToWireLine(rec), "0#0\x1F\x1E" "0#0\x1F\x1E");
  EXPECT_EQ(RecMfn(rec), 0);
  EXPECT_EQ(RecFieldCount(rec), 0);
}

TEST(RecordTest, FindAndSelectSubfields) {
  const AnswerList rec = SampleRecord();
  EXPECT_EQ(RecFindField(rec, 200, 2), 3);
  EXPECT_EQ(RecFindField(rec, 700, 2), -1);
  EXPECT_EQ(RecFieldValue(rec, 1, "ab"), "XY");
  EXPECT_EQ(RecFieldValue(rec, 1, "*"), "T");
  EXPECT_EQ(RecFieldValue(rec, 1), "T^aX^bY^aZ");
  EXPECT_EQ(RecFieldValue(rec, 2, "a"), "Ivanov");  // lower-case code finds ^A
  EXPECT_EQ(RecFieldValue(rec, 2, "B"), "I.I.");    // upper-case code finds ^b
  EXPECT_EQ(RecFieldValue(rec, 0), "0");            // the version line
  EXPECT_EQ(RecFieldValue(rec, 4), "");
}

TEST(RecordTest, SetFieldEmptyDeletesAndShifts) {
  AnswerList rec = SampleRecord();
  ASSERT_EQ(RecSetField(rec, 1, ""), 0);
  EXPECT_EQ(RecFieldCount(rec), 2);
  EXPECT_EQ(RecFieldTag(rec, 1), 700);
  EXPECT_EQ(RecPutField(rec, 1, ""), 0);
  EXPECT_EQ(RecFieldCount(rec), 2);
  EXPECT_EQ(RecSetField(rec, 3, "x"), -1);
}

TEST(RecordTest, DeletedStatusBits) {
  AnswerList rec = SampleRecord();
  rec[1].text = "64";
  EXPECT_EQ(RecMarkDeleted(rec), 0);
  EXPECT_EQ(rec[1].text, "65");
  EXPECT_EQ(RecMarkDeleted(rec), -1);
  EXPECT_EQ(rec[1].text, "65");
  EXPECT_EQ(RecUndelete(rec), 0);
  EXPECT_EQ(rec[1].text, "64");
  EXPECT_EQ(RecUndelete(rec), -1);
}

TEST(RecordTest, StoredLineRoundTripKeepsLineZero) {
  AnswerList rec = SampleRecord();
  rec[0].text = "-605#locked";
  AnswerList back;
  StoredLineToRec(RecToStoredLine(rec), back);
  EXPECT_EQ(back, rec);
  StoredLineToRec("0\x1F\x1E" "12#0\x1F\x1E" "abc\x1F\x1E" "7", back);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[2].tag, 0);
  EXPECT_EQ(back[2].text, "");
  EXPECT_EQ(back[3].tag, 7);
}

TEST(RecordTest, HashField) {
  EXPECT_EQ(HashField("12#5#7", 1), 5);
  EXPECT_EQ(HashField("12", 3), 12);
  EXPECT_EQ(HashField("12#x", 1), 0);
}

}  // namespace
}  // namespace talum
