// Keys O, Y and Z on the copies of field 910.

#include "zududa_fixture.h"

namespace talum {
namespace {

// The fields 910 in record order, joined by " | ".
std::string Copies(const AnswerList& record) {
  std::string out;
  for (size_t i = kRecordHeaderLines; i < record.size(); ++i) {
    if (record[i].tag != 910) continue;
    if (!out.empty()) out += " | ";
    out += record[i].text;
  }
  return out;
}

TEST_F(ZududaTest, CopiesPerLocation) {
  Add(910, "^a0^b1^c20200101^dAB");
  Add(910, "^a0^b2^c20200101^dKH");
  Add(910, "^aU^15^dAB");                 // a group without a date: status U does not count
  Add(910, "^aU^14^22^c20200101^dKH");    // with a date it counts its subfield 1
  Add(910, "^a1^b3^dAB");                 // another status counts even without a date
  Add(910, "^a6^b4^c20200101^dAB");       // written off
  Add(910, "^aC^b5^dAB");
  Add(910, "^a0^b6^c1^dЧЗ");
  Check({
      {"&uf('O')", "AB(2), KH(5), ЧЗ(1)"},
      {"(if p(v910) then &uf('O') fi)", ""},   // only outside groups
      {"&uf('Y')", "AB(6), KH(3), ЧЗ(1)"},   // a group with status U counts 1 minus 2
  });
}

TEST_F(ZududaTest, AvailableCopiesOfAGroup) {
  Add(910, "^aU^15^22^dAB");
  Add(910, "^aU^12^22^dKH");   // none left
  Add(910, "^a0^b1^dXX");      // status 0 without a date
  Check({{"&uf('Y')", "AB(3)"}, {"&uf('O')", "XX(1)"}});
}

TEST_F(ZududaTest, ExpandCopies) {
  Add(200, "^aTitle");
  Add(910, "^aR^b3/A-009^h12345^dAB^c20200101");
  Add(300, "note");
  EXPECT_EQ(Run("&uf('Z')"), "");
  EXPECT_EQ(Copies(record),
            "^A0^BA-009^H12345^dAB^c20200101 | ^A0^BA-010^H12346^dAB^c20200101 | "
            "^A0^BA-011^H12347^dAB^c20200101");
  EXPECT_EQ(RecFieldTag(record, 2), 910);
  EXPECT_EQ(RecFieldTag(record, 5), 300);
  EXPECT_EQ(Run("&uf('Z'),(v910^b+|,|)"), "A-009,A-010,A-011");  // nothing left to expand
}

TEST_F(ZududaTest, ExpandCopiesNumbersAndPlaces) {
  Add(910, "^a0^bINV1");
  Add(910, "^ar^b2/x^hBC0098");  // no digits in the number: it goes on from 1
  Add(910, "^aR^b2/^hK");        // no number but a barcode: no ^B; the barcode goes on
  Add(910, "^aR^b007");          // without "/" the whole of b is the number
  Add(910, "^aR^b0/5");          // a count of 0 removes the group
  Add(910, "^aR^bq/9");          // a count that is no number counts 1
  Add(910, "^aR");
  EXPECT_EQ(Run("&uf('Z')"), "");
  EXPECT_EQ(Copies(record),
            "^a0^bINV1 | ^A0^Bx1^HBC0098 | ^A0^Bx2^HBC0099 | ^A0^HK100 | ^A0^HK101 | ^A0^B007 | ^A0^B9 | "
            "^A0^B10");
}

TEST_F(ZududaTest, ExpandCopiesApart) {
  // Fields 910 that do not stand together: the copies go where the rank of the
  // group among the fields 910 says, counted from the first field 910.
  Add(910, "^a0^b1");
  Add(200, "^aTitle");
  Add(910, "^aR^b2/5");
  EXPECT_EQ(Run("&uf('Z')"), "");
  ASSERT_EQ(RecFieldCount(record), 4);
  EXPECT_EQ(RecFieldValue(record, 1), "^a0^b1");
  EXPECT_EQ(RecFieldValue(record, 2), "^A0^B5");
  EXPECT_EQ(RecFieldValue(record, 3), "^A0^B6");
  EXPECT_EQ(RecFieldValue(record, 4), "^aTitle");
}

TEST_F(ZududaTest, ExpandCopiesBound) {
  Add(910, "^aR^b2000000000/1");  // far too many copies: the group stays as it is
  EXPECT_EQ(Run("&uf('Z')"), "");
  EXPECT_EQ(Copies(record), "^aR^b2000000000/1");
}

}  // namespace
}  // namespace talum
