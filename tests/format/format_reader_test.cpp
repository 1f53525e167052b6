// Field items, commands, modes, repeat groups, BREAK and the errors of items.

#include "format/format_errors.h"
#include "format_fixture.h"

namespace talum {
namespace {

// ^* takes the first subfield, or the lead text before any code, as v905 shows. *n skips n
// characters and .n keeps n, applied to the subfield text: Title one skip 2 keep 3 gives tle. A
// selector on a repeated field runs all occurrences together.
TEST_F(FormatTest, FieldSelectors) {
  const FormatCase cases[] = {
      {"v200^a", "Title one"},
      {"V200^A", "Title one"},
      {"v200", "^aTitle one^eSubtitle^fAuthor"},
      {"v200^*", "Title one"},
      {"v905^*", "Lead"},
      {"v200^a*6", "one"},
      {"v200^a.5", "Title"},
      {"v200^a*2.3", "tle"},
      {"v960*7", "\xD0\xBC\xD0\xB8\xD1\x80"},  // offsets count characters, not bytes
      {"v960.6", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"v200^q", ""},
      {"v999", ""},
      {"v701^a", "PetrovSidorovKuznetsov"},
  };
  for (const auto& c : cases) Check(c);
}

// A repeatable literal goes with every occurrence, on whichever side it is written, and + drops
// the one at the edge. A conditional prefix prints once before the first non-empty occurrence and
// a suffix once after the last. Conditional and repeatable literals with no field after them print
// nothing.
TEST_F(FormatTest, LiteralsOfFieldItems) {
  const FormatCase cases[] = {
      {"v701^a|; |", "Petrov; Sidorov; Kuznetsov; "},
      {"v701^a+|; |", "Petrov; Sidorov; Kuznetsov"},
      {"v701^a\" (end)\"", "PetrovSidorovKuznetsov (end)"},
      {"\"Authors: \"v701^a|, |", "Authors: Petrov, Sidorov, Kuznetsov, "},
      {"\"A: \",v701^a", "A: PetrovSidorovKuznetsov"},  // commas may stand between prefix and selector
      {"|- |v701^a", "- Petrov- Sidorov- Kuznetsov"},
      {"|- |+v701^a", "Petrov- Sidorov- Kuznetsov"},
      {"\"N: \"v300|;|", "N: note one;note three;"},  // an empty occurrence prints nothing
      {"\"P: \"v310", "later"},                         // first occurrence empty: no prefix
      {"v311\"!\"", "a"},                               // last occurrence empty: no suffix
      {"\"x\"", ""},
      {"\"x\" 'y'", "y"},
      {"\"x\"|r|'y'", "y"},
      {"\"x\"v999'y'", "y"},
      {"\"a\"x2\"b\"mpu v200^a", "a  bTITLE ONE"},      // prefix entries run in order
      {"v200^a(3)", "   Title one"},
      {"'x'v200^a(3,5)", "xTitle one"},
  };
  for (const auto& c : cases) Check(c);
}

// d prints what is attached to it only when the field or subfield exists, and n only when it is
// absent. n310 prints although 310 has a later non-empty occurrence, so its empty first occurrence
// counts as absent.
TEST_F(FormatTest, DummySelectors) {
  const FormatCase cases[] = {
      {"\"has 200\"d200", "has 200"},
      {"\"has\"d999", ""},
      {"\"no 999\"n999", "no 999"},
      {"\"none\"n200", ""},
      {"\"no e\"n700^e", "no e"},
      {"\"has b\"d700^b", "has b"},
      {"d200", ""},
      {"|r|d200", "r"},
      {"\"first empty\"n310", "first empty"},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(FormatTest, GlobalSelectors) {
  // Variable 1 holds two lines around a blank one. g gives each non-empty line as an occurrence,
  // and an index past the list or an empty variable gives nothing.
  engine.global_variables() = {"zero", "alpha\r\n\r\nbeta", ""};
  const FormatCase cases[] = {
      {"g1|;|", "alpha;beta;"},
      {"g0", "zero"},
      {"\"e\"g2", ""},
      {"g7", ""},
      {"(g1|-|)", "alpha-beta-"},
      {"g1^*.2", "albe"},
  };
  for (const auto& c : cases) Check(c);
}

// / adds a break only when the output is not empty and does not already end in one, while # always
// adds one. c pads to the column, or breaks and indents when the text is already past it. mfn pads
// to the width given, ten at most and by default, and a width of 1 keeps only the first digit.
TEST_F(FormatTest, Commands) {
  const FormatCase cases[] = {
      {"'a'/'b'", "a\rb"},
      {"'a'//'b'", "a\rb"},
      {"/'a'", "a"},
      {"'a'#'b'", "a\rb"},
      {"'a'##'b'", "a\r\rb"},
      {"'a'x3'b'", "a   b"},
      {"'ab'c5'c'", "ab  c"},
      {"'abcdef'c3'x'", "abcdef\r  x"},
      {"'a'#%'b'", "a\rb"},
      {"'a'##%/'b'", "a\rb"},  // after %, one / gives exactly one new line
      {"'a'%//'b'", "a\rb"},
      {"'a'%'b'", "a\rb"},
      {"'a'!|zz|'b'", "a\x1Bzz"},  // an escape ends what callers see
      {"'a'np(65)'b'", "a\x0C" "Ab"},
      {"'a'nc(66)", "a\x0B" "B"},
      {"'a'np", "a\x0C"},
      {"mfn", "0000000042"},
      {"mfn(3)", "042"},
      {"mfn(1)", "4"},
      {"mfn(12)", "0000000042"},
      {"`q`'r'", "qr"},
      {"'open", "open"},
  };
  for (const auto& c : cases) Check(c);
}

// mh replaces subfield codes with punctuation that depends on the code and reduces <...> pieces,
// but literals keep their brackets. md also ends each occurrence with ".  " unless a repeatable
// suffix replaces it, and a conditional suffix replaces only the last. u upper-cases literals and
// multi-byte letters too.
TEST_F(FormatTest, Modes) {
  const FormatCase cases[] = {
      {"mhl,v200", "Title one, Subtitle, Author"},
      {"mhl,v700", "Ivanov, I.I."},
      {"mhl,v920", "x; a=b"},
      {"mhl,v921", "xa"},
      {"mpl,v920", "<x><a=b>"},
      {"mhl,v940", "x; y, z. w"},
      {"mhl,v930", "a^\xD0\x91" "b"},
      {"mhl,\"<p>\"v920", "<p>x; a=b"},  // literals keep their brackets
      {"mdl,v200^a", "Title one.  "},
      {"mdl,v700^b", "I.I.  "},
      {"mdl,v701^a", "Petrov.  Sidorov.  Kuznetsov.  "},
      {"mdl,v701^a|; |", "Petrov; Sidorov; Kuznetsov; "},
      {"mdl,v701^a+|; |", "Petrov; Sidorov; Kuznetsov.  "},
      {"mdl,v701^a\"!\"", "Petrov.  Sidorov.  Kuznetsov!"},
      {"mhu,v200^a", "TITLE ONE"},
      {"mhu,v960,mhl,v960",
       "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\x9C\xD0\x98\xD0\xA0"
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80"},
      {"mpu,'abc',mpl,'abc'", "ABCabc"},
      {"MDU v200^a", "TITLE ONE.  "},
  };
  for (const auto& c : cases) Check(c);
}

// A group reruns until a pass finds no occurrence of its field selectors, so unconditional
// literals print once more on the final pass. A group of literals alone runs once. break stops at
// once: the group inside one, the whole format outside.
TEST_F(FormatTest, RepeatGroups) {
  const FormatCase cases[] = {
      {"(v701^a/)", "Petrov\rSidorov\rKuznetsov\r"},
      {"(v701^a,'x')", "PetrovxSidorovxKuznetsovxx"},  // the last pass finds nothing
      {"('once')", "once"},
      {"(\"first: \"v701^a|, |)", "first: Petrov, Sidorov, Kuznetsov, "},
      {"(|; |+v701^a)", "Petrov; Sidorov; Kuznetsov"},
      {"(v701^a+|, |)", "Petrov, Sidorov, Kuznetsov"},
      {"(v701^a\".\")", "PetrovSidorovKuznetsov."},
      {"(v700^a|-|,v701^a|;|)", "Ivanov-Petrov;Sidorov;Kuznetsov;"},
      {"(|*|d701^b)", "*"},  // D and N do not make a group repeat
      {"(v701^a,break)", "Petrov"},
      {"(v701^a,if v701^a='Sidorov' then break fi,'|')", "Petrov|Sidorov|"},
      {"'a',break,'b'", "a"},
      {"'a',if 1=1 then 'b' break 'c' else 'd' fi,'e'", "ab"},
      {"'a',if 1=2 then 'b' else 'd' break 'x' fi,'e'", "ad"},
  };
  for (const auto& c : cases) Check(c);
}

// Output made before an error comes back with its code, as with 'a',12. An error found while
// reading an item, such as + with no repeatable suffix, leaves that item unprinted.
TEST_F(FormatTest, ItemErrors) {
  const FormatCase cases[] = {
      {"((v1))", "", kErrorNestedGroup},
      {"(v701^a", "Petrov", kErrorNoClose},
      {"'a',12", "a", kErrorUnexpected},
      {"abc", "", kErrorUnexpected},
      {"v1[1]", "", kErrorUnexpected},
      {"v 200", "", kErrorUnexpected},
      {"'a')", "a", kErrorUnexpected},
      {"fi", "", kErrorUnexpected},
      {"then", "", kErrorUnexpected},
      {"v200^a+'x'", "", kErrorPlusWithoutSuffix},
      {"v200^a(3", "", kErrorNoClose},
      {"mfn(3", "", kErrorNoClose},
      {"'a'\tv1", "a", kErrorUnexpected},
      {"rsum(v950)", "", kErrorNotString},
      {"p(v200)", "", kErrorNotString},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(FormatTest, PrefixEntriesAreBounded) {
  std::string format;
  // kMaxPrefixEntries prefixes are accepted and each prints, plus the four letters of Lead. One
  // more gives empty output with kErrorTooManyPrefixes.
  for (int i = 0; i < kMaxPrefixEntries; ++i) format += "\"a\"";
  EXPECT_EQ(Run(format + "v905^*").size(), static_cast<size_t>(kMaxPrefixEntries) + 4);
  int code = 0;
  EXPECT_EQ(Run(format + "\"a\"v905^*", &code), "");
  EXPECT_EQ(code, kErrorTooManyPrefixes);
}

TEST_F(FormatTest, GroupPassesAreBounded) {
  // With kMaxGroupPasses occurrences the group returns them all together with kErrorTooManyPasses.
  // After one occurrence is emptied, it finishes with code 0 and one x fewer.
  for (int i = 0; i < kMaxGroupPasses; ++i) RecInsertField(record, 5, 0, "x");
  int code = 0;
  EXPECT_EQ(Run("(v5)", &code), std::string(kMaxGroupPasses, 'x'));
  EXPECT_EQ(code, kErrorTooManyPasses);
  RecSetField(record, RecFindField(record, 5, 1), "");
  EXPECT_EQ(Run("(v5)", &code).size(), static_cast<size_t>(kMaxGroupPasses - 1));
  EXPECT_EQ(code, 0);
}

TEST_F(FormatTest, OutputAndNestingAreBounded) {
  // The length limit trips both through two spacing commands and through one column jump. The
  // depth limit trips both for nested function calls and for parenthesised conditions, while
  // shallow nesting passes.
  int code = 0;
  Run("x9999999,x9999999", &code);
  EXPECT_EQ(code, kErrorOutputTooLong);
  Run("c99999999", &code);
  EXPECT_EQ(code, kErrorOutputTooLong);
  const std::string deep = std::string(150, '(');
  std::string nested;
  for (int i = 0; i < 120; ++i) nested += "s(";
  Run(nested + "'x'" + std::string(120, ')'), &code);
  EXPECT_EQ(code, kErrorTooDeep);
  Run("if " + deep + "1=1" + std::string(150, ')') + " then fi", &code);
  EXPECT_EQ(code, kErrorTooDeep);
  Run("s(s(s('x')))", &code);
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace talum
