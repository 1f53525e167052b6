// ISO 2709 records byte by byte: leader, directory, data, long tags and the two
// length limits.
#include "output/iso2709_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "records/record.h"

namespace talum {
namespace {

AnswerList Record(std::initializer_list<TaggedLine> fields) {
  AnswerList record;
  RecNew(record);
  record.insert(record.end(), fields);
  return record;
}

std::string Write(const AnswerList& record, std::string_view leader_data = {}, IsoWriteOptions options = {},
                  IsoCuts* cuts = nullptr) {
  std::string out;
  const IsoCuts result = AppendIso2709Record(record, leader_data, options, out);
  if (cuts) *cuts = result;
  return out;
}

// The directory entries of a written record, as "tag length start" texts.
std::vector<std::string> Directory(const std::string& iso) {
  const size_t base = std::stoul(iso.substr(12, 5));
  std::vector<std::string> entries;
  for (size_t at = 24; at + 12 < base; at += 12) entries.push_back(iso.substr(at, 12));
  return entries;
}

TEST(Iso2709WriterTest, SmallRecordByteForByte) {
  IsoCuts cuts;
  const std::string iso = Write(Record({{"^aTitle", 200}, {"x", 1001}, {"07", 5}}), {}, {}, &cuts);
  // Leader: length 81, base address 24 + 3 * 12 + 1 = 61; a tag of four digits
  // goes as 998 with the tag in front of its text.
  const std::string expected = std::string("00081000002200061000450 ") +
                               "200000800000" "998000800008" "005000300016" "\x1E" +
                               "^aTitle\x1E" "1001: x\x1E" "07\x1E" "\x1D";
  EXPECT_EQ(iso, expected);
  EXPECT_FALSE(cuts.Any());
}

TEST(Iso2709WriterTest, EmptyRecordIsLeaderAndDelimiters) {
  EXPECT_EQ(Write(Record({})), std::string("00026000002200025000450 ") + "\x1E\x1D");
}

TEST(Iso2709WriterTest, LongAndNegativeTagsGoAs998) {
  const std::string iso = Write(Record({{"a", 10000}, {"b", -5}, {"c", 999}, {"d", 0}}));
  const auto directory = Directory(iso);
  ASSERT_EQ(directory.size(), 4u);
  EXPECT_EQ(directory[0].substr(0, 3), "998");
  EXPECT_EQ(directory[1].substr(0, 3), "998");
  EXPECT_EQ(directory[2].substr(0, 3), "999");
  EXPECT_EQ(directory[3].substr(0, 3), "000");
  EXPECT_NE(iso.find("10000: a\x1E-5: b\x1E" "c\x1E" "d\x1E"), std::string::npos);
}

TEST(Iso2709WriterTest, ChosenDelimiters) {
  IsoWriteOptions options;
  options.field_delimiter = '#';
  options.record_delimiter = '%';
  const std::string iso = Write(Record({{"A", 1}, {"B", 2}}), {}, options);
  EXPECT_EQ(iso.substr(24), "001000200000" "002000200002" "#" "A#B#%");
  EXPECT_EQ(iso.substr(0, 5), "00054");
}

TEST(Iso2709WriterTest, LeaderDataFromMarcField) {
  struct Case {
    std::string data;
    std::string leader;
  };
  const Case cases[] = {
      {"nam a i ", "00040nam a2200037 i 450 "},
      {"cjm", "00040cjm002200037000450 "},
      {"nam a2200", "00040nam a2200037220450 "},  // characters past the eighth are not used
      {"", "00040000002200037000450 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Write(Record({{"x", 245}}), c.data).substr(0, 24), c.leader) << c.data;
  }
}

struct LengthCase {
  size_t bytes;
  std::string length;  // directory length of the field
  bool cut;
};

class FieldLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(FieldLengthTest, FieldTextIsCutAt9998Bytes) {
  const LengthCase& c = GetParam();
  IsoCuts cuts;
  const std::string iso = Write(Record({{std::string(c.bytes, 'x'), 330}}), {}, {}, &cuts);
  EXPECT_EQ(Directory(iso).at(0).substr(3, 4), c.length);
  EXPECT_EQ(cuts.fields_cut, c.cut ? 1 : 0);
  EXPECT_EQ(iso.size(), 24 + 12 + 1 + std::stoul(c.length) + 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FieldLengthTest,
                         ::testing::Values(LengthCase{9997, "9998", false}, LengthCase{9998, "9999", false},
                                           LengthCase{9999, "9999", true}, LengthCase{12000, "9999", true}));

TEST(Iso2709WriterTest, LongTagPrefixCountsTowardsTheCut) {
  IsoCuts cuts;
  const std::string iso = Write(Record({{std::string(9995, 'x'), 1001}}), {}, {}, &cuts);
  // "1001: " and 9995 bytes make 10,001: cut to 9,998.
  EXPECT_EQ(Directory(iso).at(0), "998999900000");
  EXPECT_EQ(cuts.fields_cut, 1);
}

TEST(Iso2709WriterTest, UtfEightCutEndsOnAWholeCharacter) {
  // "a" and 6000 two-byte letters: byte 9,998 would split a letter.
  std::string text = "a";
  for (int i = 0; i < 6000; ++i) text += "ж";
  IsoWriteOptions options;
  IsoCuts cuts;
  std::string iso = Write(Record({{text, 330}}), {}, options, &cuts);
  EXPECT_EQ(Directory(iso).at(0).substr(3, 4), "9998");
  EXPECT_EQ(cuts.fields_cut, 1);
  EXPECT_EQ(iso.substr(24 + 13, 9997), text.substr(0, 9997));

  // A single-byte file is cut at the byte.
  options.utf8 = false;
  iso = Write(Record({{text, 330}}), {}, options, &cuts);
  EXPECT_EQ(Directory(iso).at(0).substr(3, 4), "9999");
}

TEST(Iso2709WriterTest, FieldsPast99999BytesAreLeftOut) {
  // Nine fields of 9,998 bytes and a tenth of 9,861 make exactly 99,999 bytes.
  AnswerList record = Record({});
  for (int i = 0; i < 9; ++i) record.push_back({std::string(9998, 'a' + i), 300 + i});
  record.push_back({std::string(9861, 'z'), 330});
  IsoCuts cuts;
  std::string iso = Write(record, {}, {}, &cuts);
  EXPECT_EQ(iso.size(), 99999u);
  EXPECT_EQ(iso.substr(0, 5), "99999");
  EXPECT_FALSE(cuts.Any());

  // One byte more: the tenth field and every field after it are left out, even
  // one that would fit.
  record.back().text += 'z';
  record.push_back({"small", 900});
  iso = Write(record, {}, {}, &cuts);
  EXPECT_EQ(cuts.fields_left_out, 2);
  EXPECT_EQ(cuts.fields_cut, 0);
  EXPECT_EQ(Directory(iso).size(), 9u);
  EXPECT_EQ(iso.size(), 24u + 9 * 12 + 1 + 9 * 9999 + 1);
  EXPECT_EQ(iso.substr(0, 5), std::to_string(iso.size()));
  EXPECT_EQ(iso.substr(12, 5), "00133");
  EXPECT_EQ(iso.find("small"), std::string::npos);
}

TEST(Iso2709WriterTest, RecordsFollowOneAnother) {
  std::string out;
  AppendIso2709Record(Record({{"one", 1}}), {}, {}, out);
  const size_t first = out.size();
  AppendIso2709Record(Record({{"two", 2}}), {}, {}, out);
  EXPECT_EQ(out[first - 1], '\x1D');
  EXPECT_EQ(out.substr(first, 5), "00042");
  EXPECT_EQ(out.size(), 2 * first);
}

}  // namespace
}  // namespace talum
