// The names ZUDUDA, UF and DEVUDA, the choice of keys, the keys that need the
// server, and the errors that stop a run.

#include "format/format_errors.h"
#include "zududa_fixture.h"

namespace talum {
namespace {

TEST_F(ZududaTest, NamesAndUnknownKeys) {
  Add(200, "^aTitle");
  Check({
      {"&uf('+D')", "IBIS"},
      {"&ZUDUDA('+D')", "IBIS"},
      {"&Uf('+d')", "IBIS"},              // names and the key's letters in any case
      {"&other('+D')", ""},               // a name nobody knows prints nothing
      {"&uf('')", ""},
      {"&uf('~x')", ""},                  // a key no table lists
      {"&uf('+~x')", ""},
      {"&uf('+9~')", ""},
      {"&uf('+3~')", ""},
      {"&uf('++B')", ""},
      {"&uf('q'v200^a)", "title"},        // only the key character is upper-cased
      {"&uf('+95abc'#)", "3"},            // trailing line ends are dropped (here CR)
      {"'<',&uf('+D'),'>'", "<IBIS>"},
      {"if &uf('+D')='IBIS' then 'yes' fi", "yes"},
      {"&devuda('2200#t')", "2"},
  });
}

TEST_F(ZududaTest, KeysThatNeedTheServer) {
  for (const char* key : {"2", "4x", "7", "D", "j", "L", "+3J", "+9A", "+9B", "+9E", "+9N", "+9P", "+P"}) {
    host.server_calls.clear();
    int code = -1;
    Run("'before',&uf('" + std::string(key) + "')", &code);
    ASSERT_EQ(host.server_calls.size(), 1u) << key;
    EXPECT_EQ(host.server_calls[0].format.substr(0, 1), "!") << key;
    EXPECT_EQ(code, host.server_result) << key;
  }
}

// An impossible date or an unusable number stops the run with a code of its own;
// the output keeps what was written before the call, and nothing escapes as an
// exception.
TEST_F(ZududaTest, ErrorsStopTheRunWithACode) {
  const struct {
    const char* format;
    int code;
  } cases[] = {
      {"'a',&uf('3B20261308x1'),'b'", kErrorBadDate},    // month 13
      {"'a',&uf('3B20260230x1'),'b'", kErrorBadDate},    // 30 February
      {"'a',&uf('3C20260101x20261232'),'b'", kErrorBadDate},
      {"'a',&uf('3J17000230'),'b'", kErrorBadDate},      // no 30 February in either calendar
      {"'a',&uf('3B99991231x1'),'b'", kErrorBadDate},    // past the last year
      {"'a',&uf('3B20260101xten'),'b'", kErrorBadNumber},
      {"'a',&uf('+3T1,0'),'b'", kErrorBadNumber},
      {"'a',&uf('+3Tx,2'),'b'", kErrorBadNumber},
      {"'a',&uf('S99999999999A'),'b'", kErrorBadNumber},
      {"'a',if &uf('3B20261308x1')='' then 'c' fi,'b'", kErrorBadDate},
  };
  for (const auto& c : cases) {
    int code = -1;
    EXPECT_EQ(Run(c.format, &code), "a") << c.format;
    EXPECT_EQ(code, c.code) << c.format;
  }
  EXPECT_TRUE(host.server_calls.empty());
}

// Key 6 runs a nested format on the same record; an error inside it stops the
// outer run as well.
TEST_F(ZududaTest, NestedFormat) {
  Add(200, "^aTitle");
  host.AddFile(10, "IBIS", "inner.pft", "'[[b]]',v200^a,/,&uf('S5A'),/");
  host.AddFile(10, "IBIS", "bad.pft", "'x',&uf('3B20261399x1')");
  host.AddFile(10, "IBIS", "twice.pft", "&uf('6inner')");
  int code = -1;
  // The markup stays (a nested run does not convert it), lines are joined by CR LF
  // without a final one, and the counter is put back after the nested run.
  EXPECT_EQ(Run("&uf('S1'),'<',&uf('6inner'),'>',&uf('S1A')"), "<[[b]]Title\r\n6>2");
  EXPECT_EQ(Run("&uf('S0'),&uf('6twice')"), "[[b]]Title\r\n5");
  EXPECT_EQ(Run("'a',&uf('6bad'),'b'", &code), "a");
  EXPECT_EQ(code, kErrorBadDate);
  EXPECT_EQ(Run("&uf('6missing')"), "");
}

}  // namespace
}  // namespace talum
