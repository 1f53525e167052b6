// DEVUDA: utilities for records imported from MARC.

#include "zududa_fixture.h"

namespace talum {
namespace {

class DevudaTest : public ZududaTest {
 protected:
  // The fixture record holds field 200 twice, 500 with raw 0x1F separators, 461 with embedded
  // fields marked ^1, and 300 with '--' as a separator.
  DevudaTest() {
    Add(200, "^aTitle :^eother /^fAuthor ;^cMore = ^dParallel");
    Add(200, "^aSecond^aAgain");
    Add(500, "x\x1F" "ay\x1F" "bz");
    Add(461, "^1001RU123^12001 ^aSeries title^vvol. 2^1700 1^aName");
    Add(300, "a--b--c");
  }
};

TEST_F(DevudaTest, Keys) {
  // Key 1 reads a subfield, or with e1 the first e, of the pass's occurrence of 200; key 3 splits
  // on the given separator counting from 1; key 4 pulls an embedded field with its indicators; key
  // 5 drops ' :', ' /', ' ;' and ' = ' before each subfield.
  Check({
      {"&devuda('1200#a')", "Title :"},
      {"&devuda('1200#e1')", "other /"},
      {"&devuda('1200#a2')", ""},
      {"(if p(v200) then &devuda('1200#a2'),'|' fi)", "|Again|"},  // the pass's occurrence
      {"&devuda('1200#')", ""},
      {"&devuda('1x#a')", ""},
      {"&devuda('2200#T')", "4"},                  // letter case aside
      {"&devuda('2200#zz')", "0"},
      {"&devuda('2999#a')", "0"},
      {"&devuda('3300#2#--')", "b"},
      {"&devuda('3300#3#--')", "c"},
      {"&devuda('3300#4#--')", ""},
      {"&devuda('3300#0#--')", ""},
      {"&devuda('4461/200')", "1 ^aSeries title^vvol. 2"},
      {"&devuda('4461/200^v')", "vol. 2"},
      {"&devuda('4461/1')", "RU123"},                // the embedded tag written with three digits
      {"&devuda('4461/701')", ""},
      {"&devuda('5200')", "^aTitle^eother^fAuthor^cMore^dParallel"},
      {"&devuda('9')", ""},
      {"&devuda('')", ""},
  });
  // Key 0 rewrites field 500's 0x1F separators as '^' in the record itself, so the selector after
  // it finds ^b.
  EXPECT_EQ(Run("&devuda('0'),v500^b"), "z");
  EXPECT_EQ(RecFieldValue(record, 3), "x^ay^bz");
}

}  // namespace
}  // namespace talum
