// The global variables: the first family (+1), the second (+7), +99, and how G
// selectors see what they write.

#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "zududa_fixture.h"

namespace talum {
namespace {

class GlobalsTest : public ZududaTest {
 protected:
  GlobalsTest() {
    Add(900, "a");
    Add(900, "b");
  }
  std::vector<std::string>& globals() { return engine.global_variables(); }
};

TEST_F(GlobalsTest, SecondFamilyWritesAndReads) {
  EXPECT_EQ(Run("&uf('+7W3#x')"), "");
  EXPECT_EQ(globals(), (std::vector<std::string>{"", "", "", "x"}));  // 0 to 3, the first three empty
  Check({
      {"&uf('+7W1#one')", ""},
      {"&uf('+7U1#two')", ""},           // added as a line: stored as lines each ended by CR LF
      {"&uf('+7U1,1#zero')", ""},        // before line 1
      {"&uf('+7U1,9#three')", ""},       // no line 9: appended
      {"&uf('+7R1,0')", "zero\r\none\r\ntwo\r\nthree\r\n"},
      {"&uf('+7R1,2')", "one"},
      {"&uf('+7R1,-1')", "three"},       // the last line
      {"&uf('+7R1,x')", "three"},
      {"&uf('+7R1,5')", ""},
      {"&uf('+7R1')", "zero\r\none\r\ntwo\r\nthree\r\n"},  // k empty: the pass, 0 outside groups
      {"(if p(v900) then &uf('+7R1'),'|' fi)", "zero|one|"},
      {"&uf('+7U2#first')", ""},         // an empty variable just becomes the value
      {"&uf('+7R2,0')", "first"},
      {"&uf('+7I1#TWO')", "3"},
      {"&uf('+7I1#four')", ""},
      {"&uf('+7R-1,1')", ""},            // negative numbers give no text
      {"&uf('+7W-1#x')", ""},
      {"&uf('+7R9,1')", ""},             // beyond the list
      {"g1", "zeroonetwothree"},         // a G selector: each line an occurrence
  });
  EXPECT_EQ(globals().size(), 4u);
}

TEST_F(GlobalsTest, SecondFamilySetOperations) {
  globals() = {"a\r\nB\r\nc\r\nb", "b\r\nD\r\nA"};
  Check({
      {"&uf('+7A0#1')", ""},
      {"&uf('+7R0,0')", "b\rD\rA\rc\rb"},  // B, then the lines of A no line of B matched
  });
  globals() = {"a\r\nB\r\nc\r\nb", "b\r\nD\r\nA"};
  EXPECT_EQ(Run("&uf('+7M0#1'),&uf('+7R0,0')"), "a\rB");    // each line of B matches one line of A
  globals() = {"a\r\nB\r\nc\r\nb", "b\r\nD\r\nA"};
  EXPECT_EQ(Run("&uf('+7S0#1'),&uf('+7R0,0')"), "c\rb");
  globals() = {"b\r\nA\r\nB\r\n\r\na", "x"};
  EXPECT_EQ(Run("&uf('+7G0'),&uf('+7R0,0')"), "b\r\nA");
  globals() = {"b\r\nA\r\nc\r\na"};
  EXPECT_EQ(Run("&uf('+7T0'),&uf('+7R0,0')"), "A\r\na\r\nb\r\nc");  // stable, letter case aside
  EXPECT_EQ(Run("&uf('+7A0#x'),&uf('+7R0,1')"), "A");               // no second number: nothing done
  EXPECT_EQ(Run("&uf('+7'),&uf('+7R0,0')"), "");
  EXPECT_TRUE(globals().empty());
}

TEST_F(GlobalsTest, FirstFamily) {
  globals() = {"v0", "v1", "a\r\nB", "b\r\nc"};
  Check({
      {"&uf('+1R1')", "v1"},
      {"&uf('+1R0,3')", "v0\rv1\ra\r\nB"},
      {"&uf('+1R2,9')", "a\r\nB\rb\r\nc"},     // cut at the end of the list
      {"&uf('+1R9')", ""},
      {"&uf('+1R*')", "v0"},                   // the pass: 0 outside groups
      {"&uf('+1R*+1')", "v1"},
      {"&uf('+1R*-1')", ""},
      {"(if p(v900) then &uf('+1R*+1'),'|' fi)", "a\r\nB|b\r\nc|"},
      {"&uf('+1A2#3')", "b\rc\ra"},
      {"&uf('+1M2#3')", "B"},
      {"&uf('+1S2#3')", "a"},
      {"&uf('+1A2,2#0')", "v0\ra\rB\rb\rc"},
      {"&uf('+1Ic\rA\rb\ra\rC')", "c\rA\rb"},   // a text, duplicates dropped
      {"&uf('+1G2,2')", "a\rB\rc"},              // a range of variables
      {"&uf('+1Vc\rA\rb\ra')", "A\ra\rb\rc"},
      {"&uf('+1T2,2')", "a\rB\rb\rc"},
      {"&uf('+1Xq')", ""},
  });
}

TEST_F(GlobalsTest, FirstFamilyWrites) {
  Check({
      {"&uf('+1W2#two')", ""},
      {"&uf('+1R2')", "two"},
      {"&uf('+1W*#zero')", ""},                  // "*": the variable of the pass
      {"&uf('+1R0')", "zero"},
      {"&uf('+1W*+3#*')", ""},                   // "*" as the value: the pass number
      {"&uf('+1R3')", "0"},
      {"&uf('+1W5,4#a\rb\rc')", ""},             // lines to 5, 6, 7 and their count to 4
      {"&uf('+1R4,4')", "3\ra\rb\rc"},
      {"&uf('+1Wx#y')", ""},
      {"&uf('+1W2')", ""},
      {"&uf('+1R2')", "two"},
  });
  EXPECT_EQ(Run("&uf('+1'),&uf('+1R0')"), "");
  EXPECT_TRUE(globals().empty());
}

TEST_F(GlobalsTest, MenuDecoding) {
  host.AddFile(10, "IBIS", "codes.mnu", Utf8ToAnsi("a\r\nАльфа\r\nb\r\nБета\r\na\r\nещё\r\n"));
  globals() = {"a\r\nz\r\nb"};
  Check({
      {"&uf('+1Kcodes.mnu|0')", "Альфа\rещё\rБета"},
      {"&uf('+1Ocodes.mnu|b\ra')", "Бета\rАльфа\rещё"},
      {"&uf('+1Ocodes.mnu')", ""},
  });
}

TEST_F(GlobalsTest, AppendLines) {
  Check({
      {"&uf('+99'),&uf('+9912#one&3#x%26y+z'),&uf('+9912#two&0#no&x#no')", ""},
      {"&uf('+7R12,0')", "one\r\ntwo"},       // "&" parts lines; each adds a line
      {"&uf('+7R3,0')", "x&y z"},
      {"&uf('+7R0,0')", ""},
  });
  EXPECT_EQ(globals().size(), 13u);
}

// Bounds of our own: variable numbers below 100000, 64 MiB in all.
TEST_F(GlobalsTest, Bounds) {
  Check({
      {"&uf('+7W100000#x')", ""},
      {"&uf('+1W100000#x')", ""},
      {"&uf('+7W99999#x')", ""},
  });
  EXPECT_EQ(globals().size(), 100000u);
  GlobalStore store;
  std::vector<std::string> list{"x"};
  store.Attach(list);
  const std::string mebibyte(size_t{1} << 20, 'm');
  size_t written = 1;
  while (store.Set(written, mebibyte)) ++written;
  EXPECT_EQ(written, 64u);                  // variable 0 holds a byte: 63 more fit
  EXPECT_EQ(list.size(), 64u);              // the refused write did not grow the list
  EXPECT_TRUE(store.Set(0, mebibyte));       // exactly 64 MiB
  EXPECT_FALSE(store.Set(0, mebibyte + "m"));
  EXPECT_TRUE(store.Set(5, ""));            // freeing room lets the next write in
  EXPECT_TRUE(store.Set(200, mebibyte));
  store.Clear();
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(store.Set(0, mebibyte));
}

}  // namespace
}  // namespace talum
