#include "records/record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // Occurrences count from 1, so the second 200 is field 3 because the 700 field sits between the
  // two; a missing occurrence gives -1.
  EXPECT_EQ(RecFindField(rec, 200, 2), 3);
  EXPECT_EQ(RecFindField(rec, 700, 2), -1);
  // Selection "ab" takes the first ^a and then the first ^b, giving X then Y; "*" takes the text
  // before the first subfield.
  EXPECT_EQ(RecFieldValue(rec, 1, "ab"), "XY");
  EXPECT_EQ(RecFieldValue(rec, 1, "*"), "T");
  EXPECT_EQ(RecFieldValue(rec, 1), "T^aX^bY^aZ");
  EXPECT_EQ(RecFieldValue(rec, 2, "a"), "Ivanov");  // lower-case code finds ^A
  EXPECT_EQ(RecFieldValue(rec, 2, "B"), "I.I.");    // upper-case code finds ^b
  // Field number 0 reads the version line at index 2, and number 4 is past the three fields, so it
  // gives empty text.
  EXPECT_EQ(RecFieldValue(rec, 0), "0");            // the version line
  EXPECT_EQ(RecFieldValue(rec, 4), "");
}

TEST(RecordTest, SetFieldEmptyDeletesAndShifts) {
  AnswerList rec = SampleRecord();
  // Setting a field to empty removes it, so the 700 field moves up to number 1 and the count drops
  // from 3 to 2.
  ASSERT_EQ(RecSetField(rec, 1, ""), 0);
  EXPECT_EQ(RecFieldCount(rec), 2);
  EXPECT_EQ(RecFieldTag(rec, 1), 700);
  // Unlike RecSetField, RecPutField with an empty value keeps the field, so the count stays at 2.
  EXPECT_EQ(RecPutField(rec, 1, ""), 0);
  EXPECT_EQ(RecFieldCount(rec), 2);
  // Field 3 no longer exists after the removal, so setting it fails with -1 instead of appending.
  EXPECT_EQ(RecSetField(rec, 3, "x"), -1);
}

TEST(RecordTest, DeletedStatusBits) {
  AnswerList rec = SampleRecord();
  // Status 64 has bit 0 clear; marking sets it to 65, a second mark returns -1 and leaves the text
  // alone, and undeleting likewise succeeds only once.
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
  // The third line "abc" has no '#' and no numeric tag, so it becomes tag 0 with empty text; the
  // last line has no closing break and still yields tag 7.
  StoredLineToRec("0\x1F\x1E" "12#0\x1F\x1E" "abc\x1F\x1E" "7", back);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[2].tag, 0);
  EXPECT_EQ(back[2].text, "");
  EXPECT_EQ(back[3].tag, 7);
}

TEST(RecordTest, HashField) {
  // Piece 1, counted from 0, of "12#5#7" is 5; with a single piece an index of 3 still yields 12,
  // and a piece that is not a number reads as 0.
  EXPECT_EQ(HashField("12#5#7", 1), 5);
  EXPECT_EQ(HashField("12", 3), 12);
  EXPECT_EQ(HashField("12#x", 1), 0);
}

TEST(RecordTest, MfnReadsStatusAndTag) {
  struct Case {
    AnswerList rec;
    int mfn;
  };
  const std::vector<Case> cases = {
      {{}, -1},
      {{{"0", 0}, {"0", 7}}, -1},                 // no version line
      {{{"0", 0}, {"0", 42}, {"1", 0}}, 42},
      {{{"0", 0}, {"1", 42}, {"1", 0}}, 42},      // deleted records keep their MFN
      {{{"0", 0}, {"-1", 42}, {"1", 0}}, 0},      // negative status
      {{{"0", 0}, {"abc", 42}, {"1", 0}}, 0},     // status not a number
      {{{"0", 0}, {"", 42}, {"1", 0}}, 0},
      {{{"0", 0}, {"64", -5}, {"1", 0}}, 0},      // negative MFN
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecMfn(c.rec), c.mfn) << RecToStoredLine(c.rec);
  }
}

TEST(RecordTest, DeletedBitNeedsReadableStatus) {
  AnswerList rec;
  RecNew(rec);
  rec[1].text = "x";  // read as 0: not deleted, and marking writes a number
  EXPECT_FALSE(RecIsDeleted(rec));
  EXPECT_EQ(RecMarkDeleted(rec), 0);
  EXPECT_EQ(rec[1].text, "1");
  AnswerList one_line = {{"0", 0}};
  EXPECT_FALSE(RecIsDeleted(one_line));
  EXPECT_EQ(RecMarkDeleted(one_line), -1);
  EXPECT_EQ(RecUndelete(one_line), -1);
}

TEST(RecordTest, InsertPositionsAndShortLists) {
  AnswerList rec;
  RecNew(rec);
  RecInsertField(rec, 1, 0, "a");
  RecInsertField(rec, 2, 1, "b");   // before field 1
  RecInsertField(rec, 3, 3, "c");   // past the last: appended
  RecInsertField(rec, 4, 2, "d");   // between
  RecInsertField(rec, 5, -7, "e");  // below 1: appended
  std::vector<int> tags;
  for (int f = 1; f <= RecFieldCount(rec); ++f) tags.push_back(RecFieldTag(rec, f));
  // Trace: a gives [1]; b before field 1 gives [2,1]; c past the end gives [2,1,3]; d at position
  // 2 gives [2,4,1,3]; e appended gives [2,4,1,3,5].
  EXPECT_EQ(tags, (std::vector<int>{2, 4, 1, 3, 5}));
  // Field numbers outside 1 to the count give tag -1.
  EXPECT_EQ(RecFieldTag(rec, 0), -1);
  EXPECT_EQ(RecFieldTag(rec, 6), -1);

  // Two lines lack the version line at index 2, so every field call reports -1 or empty text and
  // the list keeps its two lines.
  AnswerList short_list = {{"0", 0}, {"0", 0}};
  EXPECT_EQ(RecInsertField(short_list, 200, 1, "x"), -1);
  EXPECT_EQ(RecClearFields(short_list), -1);
  EXPECT_EQ(RecFieldCount(short_list), -1);
  EXPECT_EQ(RecFieldValue(short_list, 0), "");
  EXPECT_EQ(short_list.size(), 2u);
}

TEST(RecordTest, TagCountAndClear) {
  AnswerList rec = SampleRecord();
  // Counting or searching a tag that was never stored, a negative tag, or occurrence 0 gives 0 or
  // -1.
  EXPECT_EQ(RecTagCount(rec, 200), 2);
  EXPECT_EQ(RecTagCount(rec, 999), 0);
  EXPECT_EQ(RecTagCount(rec, -1), 0);
  EXPECT_EQ(RecFindField(rec, 200, 0), -1);
  EXPECT_EQ(RecFindField(rec, -200, 1), -1);
  // Clearing keeps the three header lines and removes only the fields.
  ASSERT_EQ(RecClearFields(rec), 0);
  EXPECT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[1].tag, 42);  // the MFN survives
  EXPECT_EQ(RecTagCount(rec, 200), 0);
}

TEST(RecordTest, SubfieldSelection) {
  struct Case {
    std::string value, selection, expected;
  };
  const std::vector<Case> cases = {
      {"T^aX^bY^aZ", "ba", "YX"},          // order of the selection, first occurrence
      {"T^aX^bY^aZ", "q", ""},
      {"T^aX^bY^aZ", "qb", "Y"},           // missing codes add nothing
      {"no subfields", "*", "no subfields"},
      {"^aX^bY", "*", ""},
      {"T^a^bY", "ab", "Y"},               // an empty subfield
      {"T^aX^", "a", "X"},                 // a "^" at the very end opens nothing
      {"^AUpper^aLower", "a", "Upper"},    // the upper-case code is tried first
      {"^AUpper^aLower", "A", "Upper"},
  };
  // Each value becomes field 1 of a fresh record, so the selection is read through the same path
  // as any stored field.
  for (const Case& c : cases) {
    AnswerList rec;
    RecNew(rec);
    RecInsertField(rec, 10, 0, c.value);
    EXPECT_EQ(RecFieldValue(rec, 1, c.selection), c.expected) << c.value << " / " << c.selection;
  }
}

TEST(RecordTest, RemoveSubfield) {
  struct Case {
    std::string value;
    char code;
    std::string expected;
  };
  // Only the first subfield with the code, in either case, is cut together with its text up to the
  // next '^'; the rest is kept as is.
  const std::vector<Case> cases = {
      {"T^aX^bY^aZ", 'a', "T^bY^aZ"},   // only the first
      {"T^aX^bY^aZ", 'b', "T^aX^aZ"},
      {"T^aX^bY^aZ", 'A', "T^bY^aZ"},   // code case does not matter
      {"T^aX^bY^aZ", 'q', "T^aX^bY^aZ"},
      {"^aX", 'a', ""},
      {"T^aX", 'a', "T"},
      {"^AUpper^aLower", 'a', "^aLower"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RemoveSubfield(c.value, c.code), c.expected) << c.value << " / " << c.code;
  }
}

TEST(RecordTest, SanitizeCleansAndDeletes) {
  AnswerList rec;
  RecNew(rec);
  const std::vector<std::string> values = {
      "",                 // deleted
      "a\x01" "b\tc\x1F",   // control bytes, line-break bytes included
      "x&&&&&y",
      "&&&&&&",           // one "&" is left
      "&&&&&",            // nothing is left: deleted as well
      "plain",
      "",                 // deleted
  };
  // Of the seven values, the two empty ones and "&&&&&" end up removed, which is why the return is
  // 3; control bytes become '~' and each run of five '&' is dropped.
  for (const std::string& v : values) RecInsertField(rec, 100, 0, v);
  EXPECT_EQ(RecSanitize(rec, '~'), 3);
  std::vector<std::string> left;
  for (int f = 1; f <= RecFieldCount(rec); ++f) left.push_back(RecFieldValue(rec, f));
  EXPECT_EQ(left, (std::vector<std::string>{"a~b~c~", "xy", "&", "plain"}));

  AnswerList short_list = {{"0", 0}};
  // Without the version line nothing is touched and the count is 0.
  EXPECT_EQ(RecSanitize(short_list, '?'), 0);
  EXPECT_EQ(short_list.size(), 1u);
}

TEST(RecordTest, SanitizeReplacementCanFormSeparator) {
  // Control bytes are replaced first, so a replacement "&" may build a separator
  // that is then removed.
  AnswerList rec;
  RecNew(rec);
  // The five control bytes become five '&', which form the run that is then removed, leaving "ab";
  // the field survives, so nothing counts as deleted.
  RecInsertField(rec, 100, 0, "a\x01\x02\x03\x04\x05" "b");
  EXPECT_EQ(RecSanitize(rec, '&'), 0);
  EXPECT_EQ(RecFieldValue(rec, 1), "ab");
}

TEST(RecordTest, WireAndStoredLines) {
  const AnswerList rec = SampleRecord();
  const std::string fields =
      "200#T^aX^bY^aZ\x1F\x1E" "700#^AIvanov^bI.I.\x1F\x1E" "200#second\x1F\x1E";
  EXPECT_EQ(RecToWireLine(rec), "42#0\x1F\x1E" "0#0\x1F\x1E" + fields);
  EXPECT_EQ(RecToStoredLine(rec), "0\x1F\x1E" "42#0\x1F\x1E" "0#0\x1F\x1E" + fields);
  // A list of only two header lines gives an empty wire line, and an empty list gives an empty
  // stored line.
  EXPECT_EQ(RecToWireLine(AnswerList{{"0", 0}, {"0", 0}}), "");
  EXPECT_EQ(RecToStoredLine(AnswerList{}), "");
}

TEST(RecordTest, WireLineRefusesLineBreaksInValues) {
  // Otherwise "x\r\n910#y" would reach the server as two fields.
  for (const std::string& bad : {std::string("x\r\n910#y"), std::string("x\n"), std::string("x\r"),
                                 std::string("x\x1E"), std::string("x\x1F")}) {
    AnswerList rec = SampleRecord();
    // CR and LF are refused along with the bytes 31 and 30 that encode them, since each of these
    // would split the value.
    RecPutField(rec, 2, bad);
    EXPECT_EQ(RecToWireLine(rec), "") << bad;
  }
  AnswerList rec = SampleRecord();
  rec[2].text = "1\r\n";
  EXPECT_EQ(RecToWireLine(rec), "");
}

TEST(RecordTest, StoredLineToRecLines) {
  struct Case {
    std::string text;
    AnswerList expected;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"-605#locked", {{"-605#locked", 0}}},               // line 0 alone, verbatim
      {"0\x1F\x1E" "12#a#b", {{"0", 0}, {"a#b", 12}}},    // split at the first "#"
      {"0\x1F\x1E" "#x", {{"0", 0}, {"x", 0}}},
      {"0\x1F\x1E" "abc#x", {{"0", 0}, {"x", 0}}},
      {"0\x1F\x1E" "-5#x", {{"0", 0}, {"x", -5}}},
      {"0\x1F\x1E" "99999999999#x", {{"0", 0}, {"x", 0}}},  // does not fit: not a number
      {"0\x1F\x1E" "12", {{"0", 0}, {"", 12}}},           // no "#": the tag alone
      {"0\x1F\x1E" "x12", {{"0", 0}, {"", 0}}},
      {"0\x1F\x1E\x1F\x1E" "5#a", {{"0", 0}, {"", 0}, {"a", 5}}},  // an empty line stays
      {"0\r\n1#0\r\n0#3\r\n", {{"0", 0}, {"0", 1}, {"3", 0}}},     // plain line breaks too
      {"0\x1E" "1#0\x1F" "0#3", {{"0", 0}, {"0", 1}, {"3", 0}}},       // lone LF and CR
  };
  for (const Case& c : cases) {
    AnswerList rec = SampleRecord();  // a list used before: nothing of it may stay
    rec[0].tag = 5;
    StoredLineToRec(c.text, rec);
    EXPECT_EQ(rec, c.expected) << c.text;
  }
}

TEST(RecordTest, SortByTagKeepsOrderOfEqualTags) {
  // Long enough that an unstable sort would show.
  AnswerList list;
  // The tags (i*7)%5 cycle through all five values, and the text keeps the original index so that
  // the order among equal tags can be checked.
  for (int i = 0; i < 200; ++i) list.push_back({std::to_string(i), (i * 7) % 5});
  SortByTag(list);
  for (size_t i = 1; i < list.size(); ++i) {
    ASSERT_LE(list[i - 1].tag, list[i].tag);
    if (list[i - 1].tag == list[i].tag) {
      EXPECT_LT(std::stoi(list[i - 1].text), std::stoi(list[i].text)) << i;
    }
  }
}

TEST(RecordTest, LineBreakEncodings) {
  // CR LF becomes 31 30, a lone LF becomes 30 and a lone CR becomes 31, and decoding reverses
  // this; GroupSepToCr turns byte 29 into CR.
  EXPECT_EQ(EncodeLineBreaks("a\r\nb\nc\r"), "a\x1F\x1E" "b\x1E" "c\x1F");
  EXPECT_EQ(DecodeLineBreaks("a\x1F\x1E" "b\x1E" "c\x1F"), "a\r\nb\nc\r");
  EXPECT_EQ(GroupSepToCr("a\x1D" "b\x1D"), "a\rb\r");
  // The empty line between two breaks is kept, but no empty line follows the last break.
  EXPECT_EQ(SplitLines("a\r\n\r\nb\rc\n"),
            (AnswerList{{"a", 0}, {"", 0}, {"b", 0}, {"c", 0}}));
}

}  // namespace
}  // namespace talum
