// IF, expressions and the built-in functions.

#include "format/format_errors.h"
#include "format_fixture.h"

namespace talum {
namespace {

TEST_F(FormatTest, Conditions) {
  // ':' tests whether the right string is contained in the left, with an empty right side matching
  // only an empty left; '=', '<' and '<>' compare characters with case kept, a prefix ordering
  // first; '/' divides as real numbers; in a repeat group each pass tests its own occurrence, and
  // the group's last pass finds v701 absent.
  const FormatCase cases[] = {
      {"if p(v200) then 'yes' else 'no' fi", "yes"},
      {"if a(v200) then 'yes' else 'no' fi", "no"},
      {"if p(v999) then 'y' fi,'z'", "z"},
      {"IF 1=1 THEN if 1=2 then 'a' else 'b' fi, 'c' FI", "bc"},
      {"if 1=2 then if 1=1 then 'a' fi 'x' else 'e' fi", "e"},
      {"if 1=2 then 'a' else if 1=1 then 'b' else 'c' fi fi", "b"},
      {"if 1=2 then ')' [ fi 'k'", "k"},  // a skipped branch is only scanned
      {"if v200^a = 'Title one' then 'eq' fi", "eq"},
      {"if v200^a : 'TITLE' then 'in' fi", "in"},
      {"if v960 : '\xD0\x9C\xD0\x98\xD0\xA0' then 'cyr' fi", "cyr"},  // ':' ignores case in Unicode
      {"if v200^a : '' then 'x' else 'y' fi", "y"},
      {"if '' : '' then 'x' fi", "x"},
      {"if 'ab' : 'abc' then 'x' else 'y' fi", "y"},
      {"if 'abc' < 'abd' then 'lt' fi", "lt"},
      {"if 'ab' < 'abc' then 'lt' fi", "lt"},
      {"if 'b' >= 'a' then 'ge' fi", "ge"},
      {"if 'a' <> 'A' then 'ne' fi", "ne"},
      {"if 2+3*4 = 14 then 'ok' fi", "ok"},
      {"if (2+3)*4 = 20 then 'ok' fi", "ok"},
      {"if -2 < 0 then 'neg' fi", "neg"},
      {"if 7/2 = 3.5 then 'ok' fi", "ok"},
      {"if 10-2-3 = 5 then 'ok' fi", "ok"},
      {"if mfn = 42 then 'm' fi", "m"},
      {"if not 1=2 then 'n' fi", "n"},
      {"if not 1=1 or 2=2 then 'n' fi", "n"},  // NOT binds the first conjunction only
      {"if 1=1 and 2=2 then 'and' fi", "and"},
      {"if 1=2 or 2=2 then 'or' fi", "or"},
      {"if 1 and 1 then 'both 1' fi", "both 1"},
      {"'<',if v200^a='x' then 'n' fi,'>'", "<>"},  // evaluating writes nothing
      {"'<',if s(v701^a)='PetrovSidorovKuznetsov' then 'all' fi,'>'", "<all>"},
      {"(if p(v701^b) then v701^a|;| fi)", "Petrov;Sidorov;"},
      {"(if a(v701) then 'none' fi,v701^a)", "PetrovSidorovKuznetsovnone"},
      {"if p(v700^b) then 'b' fi", "b"},
      {"if p(v700^e) then 'e' else 'no e' fi", "no e"},
      {"if p(v700^*) then 'text' fi", "text"},
      {"if p(v300) and a(v999) then 'pa' fi", "pa"},
  };
  // A skipped branch is scanned with its nested IF and FI paired, so an ELSE after an inner FI
  // belongs to the outer IF.
  for (const auto& c : cases) Check(c);
}

TEST_F(FormatTest, ExpressionErrors) {
  // Output written before an error stays, and a missing FI still writes the branch taken; IF, AND,
  // OR and NOT take only comparisons, arithmetic takes only numbers, and two comparisons cannot
  // themselves be compared.
  const FormatCase cases[] = {
      {"'a',if 1=1 'x' fi", "a", kErrorNoThen},
      {"if 1=1 then 'x'", "x", kErrorNoFi},
      {"if 1=2 then 'x'", "", kErrorNoFi},
      {"if 1=1 then 'x' else 'y'", "x", kErrorNoFi},
      {"if 'a' then 'x' fi", "", kErrorTypes},
      {"if 1 then 'x' fi", "", kErrorTypes},
      {"if 1='a' then fi", "", kErrorTypes},
      {"if -'a'='b' then fi", "", kErrorTypes},
      {"if 'a'+'b'='ab' then fi", "", kErrorTypes},
      {"if 'a'*2=1 then fi", "", kErrorTypes},
      {"if 'a' and 'b' then fi", "", kErrorTypes},
      {"if 1=1 and 2 then fi", "", kErrorTypes},
      {"if 1=1 or 2 then fi", "", kErrorTypes},
      {"if not 1 then fi", "", kErrorTypes},
      {"if (1=1)=(1=1) then fi", "", kErrorTypes},
      {"if then", "", kErrorBadOperand},
      {"if \"x\"='x' then fi", "", kErrorBadOperand},
      {"if d200 then fi", "", kErrorBadOperand},
      {"if (1=1 then fi", "", kErrorNoClose},
      {"if 1/0=1 then fi", "", kErrorDivisionByZero},
      {"if 1:2 then fi", "", kErrorStackEmpty},
      {"if rsum = 0 then fi", "", kErrorStackEmpty},
      {"if 1=1 then 'a' else 'b' else 'c' fi", "a", 0},
      {"if 1=2 then 'a' else 'b' else 'c' fi", "b", kErrorUnexpected},
  };
  // When the THEN branch is taken the second ELSE is never reached and the run ends with 0; when
  // the first ELSE is taken, the second one gives kErrorUnexpected.
  for (const auto& c : cases) Check(c);
}

TEST_F(FormatTest, NumericFunctions) {
  // v950 gives four numbers with sum 83.5, least -3.5 and most 70, so the mean is 83.5 / 4 =
  // 20.875, and val takes the first, 12; f(value, width, decimals) pads on the left, rounds 2.5 to
  // 2 and 3.5 to 4, fills the width with '*' when the value does not fit, and without width and
  // decimals writes a four-digit exponent.
  const FormatCase cases[] = {
      {"f(rsum(v950),5,1)", " 83.5"},
      {"f(rmin(v950),1,1)", "-3.5"},
      {"f(rmax(v950),1,0)", "70"},
      {"f(ravr(v950),1,3)", "20.875"},
      {"f(val(v950),1,0)", "12"},
      {"f(val('none'),1,0)", ""},
      {"f(rsum(''),3,0)", ""},
      {"f(val('Vol. 5'),1,0)", ""},  // the lone point is the first number, and reads as 0
      {"f(rmax('a-b 2'),1,0)", "2"},
      {"f(2.5,3,0)", "  2"},
      {"f(3.5,3,0)", "  4"},
      {"f(-7,1,0)", "-7"},
      {"f(1e10,4,0)", "****"},
      {"f(1234.5)", " 1.23450000000000E+0003"},
      {"f(-1,12)", "-1.000E+0000"},
      {"f(0.25,8,2)", "    0.25"},
      {"f(mfn,1,0)", "42"},
      {"f(0,5,2)", ""},
      {"'a',f('x')", "a", kErrorFNotNumber},
      {"f(1,2,3,4)", "", kErrorNoClose},
      {"f(1", "", kErrorNoClose},
      {"if f(5,1,0)='5' then 'str' fi", "str"},
  };
  // The rows with val('none'), rsum('') and f(0,5,2) show that a zero value writes nothing.
  for (const auto& c : cases) Check(c);
}

TEST_F(FormatTest, StringAndServerFunctions) {
  // s(...)(3) indents by 3 only when nothing precedes it on the line; ref with MFN 0 or -1 skips
  // its format and writes nothing; an unknown &function writes nothing and compares as ''.
  const FormatCase cases[] = {
      {"s(v200^a,'!')", "Title one!"},
      {"mhl,s('^aX^bY')", "X, Y"},
      {"s(v200^a)(3)", "   Title one"},
      {"'x's(v200^a)(3)", "xTitle one"},
      {"s", ""},  // no '(': nothing
      {"if s(v200^a,'x') = 'Title onex' then 'ok' fi", "ok"},
      {"if l(v999) = 0 then 'z' fi", "z"},
      {"ref(0,v200)'r'", "r"},
      {"ref(-1,(v701,if 1=1 then fi))'r'", "r"},
      {"&unknown(v200)'u'", "u"},
      {"if &unknown('x') = '' then 'empty' fi", "empty"},
      {"ref('a',v1)", "", kErrorRefArguments},
      {"ref(1 v1)", "", kErrorRefArguments},
      {"ref(0,v1 fi)", "", kErrorFiWithoutIf},
      {"ref(0,v1", "", kErrorNoClose},
      {"s(v1", "", kErrorNoClose},
      {"if p(999) then fi", "", kErrorNotSelector},
      {"if a(d200) then fi", "", kErrorNotSelector},
      {"if p(v1*3) then fi", "", kErrorNoClose},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(FormatTest, ServerOnlyConstructsGoToTheServer) {
  // This host cannot do ref and l itself, so each format goes whole to the server with '!' before
  // it, along with the database and the record of MFN 42, and the answer lines after the code are
  // joined with CRLF.
  const char* const formats[] = {"'a',ref(1,v200)", "if l(v200) = 0 then fi"};
  for (const char* format : formats) {
    host.server_calls.clear();
    host.server_answer = {{"0", 0}, {"from", 0}, {"server", 0}};
    int code = -1;
    EXPECT_EQ(Run(format, &code), "from\r\nserver") << format;
    EXPECT_EQ(code, 0) << format;
    ASSERT_EQ(host.server_calls.size(), 1u) << format;
    EXPECT_EQ(host.server_calls[0].format, "!" + std::string(format)) << format;
    EXPECT_EQ(host.server_calls[0].database, "IBIS");
    EXPECT_EQ(RecMfn(host.server_calls[0].record), 42);
  }
}

TEST_F(FormatTest, InclusionsPastTheLimitGoToTheServer) {
  std::string format = "'a'";
  // Builds 'a' followed by 102 inclusions of a format the host does not have.
  for (int i = 0; i < 102; ++i) format += "\x1C" "none\x1D";
  host.server_answer = {{"0", 0}, {"ok", 0}};
  int code = -1;
  // Past the inclusion limit the run goes to the server; the sent text shows the earlier
  // inclusions expanded to nothing and one still left as written.
  EXPECT_EQ(Run(format, &code), "ok");
  EXPECT_EQ(code, 0);
  ASSERT_EQ(host.server_calls.size(), 1u);
  EXPECT_EQ(host.server_calls[0].format, "!'a'\x1C" "none\x1D");  // the loaded text
}

}  // namespace
}  // namespace talum
