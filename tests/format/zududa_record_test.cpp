// Keys on the record and on the run: 0 M +0 +4 +6 +E +M +N, ! [ . +D +F +90.

#include "zududa_fixture.h"

namespace talum {
namespace {

// The constructor's fields come in this order: 700, 200, 953, 200, 300. The tests depend on these
// positions; for example, the two 200 occurrences are fields 2 and 4.
class RecordKeysTest : public ZududaTest {
 protected:
  RecordKeysTest() {
    Add(700, "^aIvanov");
    Add(200, "^aTitle");
    Add(953, "^ajpg^bAB%20CD");
    Add(200, "^asecond title");
    Add(300, "Note");
  }
};

TEST_F(RecordKeysTest, RecordAsRtfAndText) {
  Check({
      {"&uf('0')",
       "\\b #700/1:_\\b0 ^aIvanov\\par \\b #200/1:_\\b0 ^aTitle\\par \\b #953/1:_\\b0 [Internal Resource]\\par "
       "\\b #200/2:_\\b0 ^asecond title\\par \\b #300/1:_\\b0 Note\\par "},
      {"&uf('+0')", "0\r\n7#0\r\n0#0\r\n700#^aIvanov\r\n200#^aTitle\r\n953#^ajpg^bAB%20CD\r\n"
                    "200#^asecond title\r\n300#Note"},
  });
}

TEST_F(RecordKeysTest, SortOccurrences) {
  Add(910, "^aB^b3");
  Add(910, "^aa^b2");
  Add(910, "^aA^b1");
  // Each sort rearranges the record's 910 occurrences in place, so every expectation starts from
  // the order the line before it left.
  EXPECT_EQ(Run("&uf('MI910^ab'),(v910^b)"), "123");
  EXPECT_EQ(Run("&uf('MD910^a'),(v910^a)"), "BAa");  // equal keys keep their order
  EXPECT_EQ(Run("&uf('md910^b'),(v910^b)"), "321");
  EXPECT_EQ(RecFieldTag(record, 6), 910);                 // the other fields stay where they were
  // Every one of these sort keys leaves the previous order ("321") as it was.
  EXPECT_EQ(Run("&uf('MX910^a'),&uf('MI910'),&uf('MIx^a'),(v910^b)"), "321");
}

// Inside a repeat group, both the +4 fields and the +90 counter move on with each pass; outside a
// group, +90 gives 0.
TEST_F(RecordKeysTest, FieldsOnePerPass) {
  Check({
      {"&uf('+4T')", "700"},
      {"&uf('+4F')", "^aIvanov"},
      {"&uf('+4N1')", "2"},                      // in tag order the first is the first 200
      {"&uf('+4T1')", "200"},
      {"(if p(v200) then &uf('+4T1'),',' fi)", "200,200,"},
      {"(if p(v200) then &uf('+4N'),&uf('+90'),',' fi)", "11,22,"},
      {"&uf('+4X')", ""},
      {"&uf('+90')", "0"},
  });
}

// +E gives the occurrence's position among all the record's fields. A missing number or #0 means
// the first occurrence; a number past the last occurrence gives nothing.
TEST_F(RecordKeysTest, PositionsAndCounts) {
  Check({
      {"&uf('+E200#2')", "4"},
      {"&uf('+E200')", "2"},
      {"&uf('+E200#0')", "2"},
      {"&uf('+E200#3')", ""},
      {"(if p(v200) then &uf('+E200#*'),',' fi)", "2,4,"},
      {"&uf('+Ex#1')", ""},
      {"&uf('+N200#TITLE')", "2"},              // every matching occurrence counts
      {"&uf('+N200#second')", "1"},
      {"&uf('+N200#none')", "0"},
      {"&uf('+N200')", ""},
      {"&uf('+6')", "1"},
      {"&uf('+D')", "IBIS"},
  });
  RecMarkDeleted(record);
  // +6 gives 0 once the record is marked deleted.
  EXPECT_EQ(Run("&uf('+6')"), "0");
}

TEST_F(RecordKeysTest, ReplaceField991) {
  Add(991, "one");
  Add(991, "two");
  RecInsertField(record, 991, 2, "three");
  // +M leaves one 991 holding the new text, and it becomes the record's first field, while the
  // other tags stay as they were.
  EXPECT_EQ(Run("&uf('+Mnew text'),v991,'/',v700^a"), "new text/Ivanov");
  EXPECT_EQ(RecTagCount(record, 991), 1);
  EXPECT_EQ(RecFieldTag(record, 1), 991);
}

TEST_F(RecordKeysTest, CleanUpRequestsAndPoints) {
  // Each of these keys cleans only the output written before it.
  Check({
      {"'</>[[b]]a..b...c[[x]]',&uf('!')", "</><b>a.b...c[[x]]"},
      {"'</>[[b]]a[[x]]',&uf('[')", "</><b>a"},  // after the markup became HTML
      {"'{\\b a}',&uf('+F')", "a"},
      {"'x..y...z.... ',&uf('.'),'..'", "x.y...z.... .."},  // only what was written before
  });
}

}  // namespace
}  // namespace talum
