/*
 * Tests ConvertNumbering, which rewrites a statement of comma- or semicolon-separated pieces
 * either compressed into ranges or expanded into single items, and the helpers it rests on.
 * ForEachNumberingPiece splits a statement, ClassifyNumberingPiece gives each piece a
 * NumberingKind with its lead, prefix, number, suffix and trailing parts, and NumberingTextKey
 * gives the key by which texts around numbers are compared. The cases go from classification
 * through conversion of plain and text-wrapped numbers, the kMaxExpandedNumbers limit, letter
 * alphabets and the order kinds are written in, to a seeded random round trip that checks
 * compression against expansion. An empty alphabet leaves letter pieces as written.
 */
#include "records/numbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "records/numbering_pieces.h"

namespace talum {
namespace {

using Kind = NumberingKind;

// Passing this alphabet turns single letters and letter ranges into items; the results spell
// letters as the alphabet does, in capitals, whatever the case of the input.
const std::vector<std::string> kRussian = {"А", "Б", "В", "Г", "Д", "Е", "Ж"};

// Both helpers pass an empty alphabet, so letter pieces stay verbatim in every test that uses
// them.
std::string Compress(std::string_view statement) { return ConvertNumbering({}, statement, true); }
std::string Expand(std::string_view statement) { return ConvertNumbering({}, statement, false); }

// Pieces come back trimmed and blank ones are left out, so the count equals the number of items
// written.
std::vector<std::string> Pieces(std::string_view statement) {
  std::vector<std::string> pieces;
  ForEachNumberingPiece(statement, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

// ---- Classification ----

struct ClassifyCase {
  std::string piece;
  Kind kind;
  // lead | prefix | first | suffix | last_prefix | last | last_suffix | trailing, or the text
  std::string parts;
};

// Lets gtest name a failing parameter by its piece rather than by raw bytes.
void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << '"' << c.piece << '"'; }

// Flattens a piece to its parts joined by "|", so one string compares all of them; for example
// "т.5а" gives "|т.|5|а|": empty lead, prefix "т.", number 5, suffix "а" and a closing bar.
std::string Describe(const NumberingPiece& p) {
  if (p.kind == Kind::kVerbatim) return std::string(p.text);
  if (p.kind == Kind::kLetterRange) return std::string(p.text) + "|" + std::string(p.last_text);
  std::string out;
  for (std::string_view part : {p.lead, p.prefix}) out += std::string(part) + "|";
  out += std::to_string(p.first) + "|" + std::string(p.suffix) + "|";
  // Ranges add the last side's prefix, number and suffix and the trailing text; for "1-3а" the
  // suffix "а" shows on both sides, "||1|а||3|а|".
  if (p.kind != Kind::kSingle) {
    out += std::string(p.last_prefix) + "|" + std::to_string(p.last) + "|" + std::string(p.last_suffix) + "|" +
           std::string(p.trailing);
  }
  return out;
}

class ClassifyTest : public testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, KindAndParts) {
  const ClassifyCase& c = GetParam();
  // True says an alphabet is present, which "а - в" needs to be read as a letter range.
  const NumberingPiece piece = ClassifyNumberingPiece(c.piece, true);
  EXPECT_EQ(piece.kind, c.kind) << c.piece;
  EXPECT_EQ(Describe(piece), c.parts) << c.piece;
}

// A prefix written once, as in "т.1-3", is a numeric range whose last side takes that prefix,
// while "т.1-т.3" writes it on both sides and is a letter-prefix range. A suffix only on the left
// ("1а-3") or only on the right after a prefix ("т.1-3а") makes the piece verbatim. 2147483647
// still fits in 32 bits; 2147483648 does not, so that piece is verbatim too.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClassifyTest,
    testing::Values(
        ClassifyCase{"т.5а", Kind::kSingle, "|т.|5|а|"},
        ClassifyCase{"  12  ", Kind::kSingle, "||12||"},
        ClassifyCase{"2147483647", Kind::kSingle, "||2147483647||"},
        ClassifyCase{"1-3", Kind::kNumericRange, "||1|||3||"},
        ClassifyCase{"т. 1 - 3", Kind::kNumericRange, "|т. |1||т. |3||"},
        ClassifyCase{"т.1-3", Kind::kNumericRange, "|т.|1||т.|3||"},
        ClassifyCase{"1-3а", Kind::kNumericRange, "||1|а||3|а|"},
        // Words after a blank on the right do not change the shape.
        ClassifyCase{"1-3 доп.", Kind::kNumericRange, "||1| доп.||3| доп.|"},
        ClassifyCase{"1а-3а", Kind::kLetterSuffixRange, "||1|а||3|а|"},
        ClassifyCase{"вып 1а-3б доп", Kind::kLetterSuffixRange, "вып ||1|а||3|б| доп"},
        ClassifyCase{"т.1-т.3", Kind::kLetterPrefixRange, "|т.|1||т.|3||"},
        ClassifyCase{"вып т.1-т.3 доп", Kind::kLetterPrefixRange, "вып |т.|1||т.|3|| доп"},
        ClassifyCase{"т.1а-ч.3б", Kind::kFramedRange, "|т.|1|а|ч.|3|б|"},
        ClassifyCase{"а - в", Kind::kLetterRange, "а|в"},
        ClassifyCase{"abc", Kind::kVerbatim, "abc"},
        ClassifyCase{"1-2-3", Kind::kVerbatim, "1-2-3"},
        ClassifyCase{"1а-3", Kind::kVerbatim, "1а-3"},
        ClassifyCase{"т.1-3а", Kind::kVerbatim, "т.1-3а"},
        ClassifyCase{"-5", Kind::kVerbatim, "-5"},
        ClassifyCase{"5-", Kind::kVerbatim, "5-"},
        ClassifyCase{"а-3", Kind::kVerbatim, "а-3"},
        // Numbers that do not fit in 32 bits are kept as written.
        ClassifyCase{"т.99999999999", Kind::kVerbatim, "т.99999999999"},
        ClassifyCase{"1-2147483648", Kind::kVerbatim, "1-2147483648"},
        ClassifyCase{"1а-99999999999а", Kind::kVerbatim, "1а-99999999999а"}));

TEST(NumberingPiecesTest, LetterRangeNeedsAnAlphabet) {
  // Without an alphabet the same shape that gives kLetterRange above is kept as text.
  EXPECT_EQ(ClassifyNumberingPiece("а-в", false).kind, Kind::kVerbatim);
}

TEST(NumberingPiecesTest, SplitsAtCommaAndSemicolonSkippingBlankPieces) {
  // Both separators split, pieces are trimmed, and the empty pieces between ",," and after the
  // last ";" are dropped.
  EXPECT_EQ(Pieces(" 1 ,, 2;3 ;  ;"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(Pieces("").empty());
}

TEST(NumberingPiecesTest, TextKeyTrimsCollapsesBlanksAndUpperCases) {
  // Inner runs of blanks become one blank, the ends are trimmed, and Cyrillic and Latin letters
  // are upper-cased alike.
  EXPECT_EQ(NumberingTextKey("  т.   5 a "), "Т. 5 A");
  EXPECT_EQ(NumberingTextKey(""), "");
}

// ---- Conversion ----

struct ConvertCase {
  std::string statement;
  std::string expected;
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << '"' << c.statement << '"'; }

class CompressTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(CompressTest, Writes) { EXPECT_EQ(Compress(GetParam().statement), GetParam().expected); }

// A run of three or more consecutive numbers becomes a range, while two stay singles ("1,2,5").
// Ranges that overlap or touch merge, so "1-3,5-7,4" gives "1-7". A repeated number extends a run
// ("3,1,2,2" gives "1-3") but stays repeated where no run forms ("1,1,5"). The last two cases end
// at 2147483647 to check that merging does not overflow at the top of the range.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CompressTest,
    testing::Values(
        ConvertCase{"1, 2, 3, 5", "1-3,5"},
        ConvertCase{"1,2,5", "1,2,5"},  // two consecutive numbers stay singles
        ConvertCase{"1-3, 4, 7-9, 8", "1-4,7-9"},
        ConvertCase{"3,1,2,2", "1-3"},  // equal numbers continue a run
        ConvertCase{"1,1,5", "1,1,5"},
        ConvertCase{"1-3,2-6,8-9,10", "1-6,8-10"},
        ConvertCase{"2-4,1-5", "1-5"},
        ConvertCase{"5-7,3,4", "3-7"},
        ConvertCase{"1-3,5-7,4", "1-7"},
        ConvertCase{"1-2", "1-2"},
        // A reversed range takes no part in merging: its neighbours stay.
        ConvertCase{"5-3,4,6", "4,5-3,6"},
        ConvertCase{"2147483646,2147483647,2147483645", "2147483645-2147483647"},
        ConvertCase{"2147483647,2147483640-2147483646", "2147483640-2147483647"}));

// Pieces whose texts have equal keys join one group and compress together. The output keeps the
// shape of the input: "т. 1" gives "т. 1-3" while "т.1" writes the prefix on both sides.
// Letter-prefix ranges are written before framed ranges, so "т.5-т.6" moves ahead of "т.1а-т.3а".
// The 0xFF byte is taken as prefix text like any other.
INSTANTIATE_TEST_SUITE_P(
    Texts, CompressTest,
    testing::Values(
        ConvertCase{"т. 1, т. 2, т. 3", "т. 1-3"},
        ConvertCase{"т.1,т.2,т.3,т.4", "т.1-т.4"},
        ConvertCase{"1а,2а,3а", "1а-3а"},
        ConvertCase{"т.1а,т.2а,т.3а", "т.1а-т.3а"},
        ConvertCase{"вып 1 доп,вып 2 доп,вып 3 доп", "вып 1-3 доп"},
        ConvertCase{"вып т.1,вып т.2,вып т.3", "вып т.1-т.3"},
        // Texts are equal without regard to case and repeated blanks; the range
        // takes the texts of the group's first piece.
        ConvertCase{"Т. 1,т.  2,т. 3", "Т. 1-3"},
        ConvertCase{"т.1а-т.3а,т.5-т.6", "т.5-т.6,т.1а-т.3а"},
        ConvertCase{"abc,x-y-z", "abc,x-y-z"},
        ConvertCase{"\xff" "1,\xff" "2,\xff" "3", "\xff" "1-\xff" "3"}));

// The same number with different texts around it belongs to different groups.
INSTANTIATE_TEST_SUITE_P(
    SameNumberOtherText, CompressTest,
    testing::Values(
        ConvertCase{"5,т.5", "5,т.5"},
        ConvertCase{"5,т.5,6,т.6,7,т.7", "5-7,т.5-т.7"},
        ConvertCase{"т.4,5,т.6,4,т.5,6", "4-6,т.4-т.6"},
        ConvertCase{"5а,5,6а,6,7", "5а,6а,5-7"}));

// Numbers are only numbers: no value is reserved for internal use.
INSTANTIATE_TEST_SUITE_P(
    NoReservedValues, CompressTest,
    testing::Values(
        ConvertCase{"9999999", "9999999"},
        ConvertCase{"9999998,9999999,10000000", "9999998-10000000"},
        ConvertCase{"9999999,9999998,9999998", "9999998,9999998,9999999"},
        ConvertCase{"9999997,9999999", "9999997,9999999"}));

class ExpandTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(ExpandTest, Writes) { EXPECT_EQ(Expand(GetParam().statement), GetParam().expected); }

// Expansion writes ranges as single numbers in ascending order. Numbers repeated by overlapping
// ranges are written once ("1-3,2-4"), while repeated singles stay ("4,4"). A reversed range, and
// one whose end does not fit in 32 bits, stays as written; the second goes after the numbers.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ExpandTest,
    testing::Values(
        ConvertCase{"1-3,5", "1,2,3,5"},
        ConvertCase{"5-3", "5-3"},
        ConvertCase{"7,2,1-3", "1,2,3,7"},
        ConvertCase{"1-3,2-4", "1,2,3,4"},
        ConvertCase{"4,4", "4,4"},
        ConvertCase{"2147483646-2147483647", "2147483646,2147483647"},
        ConvertCase{"9999997-10000001", "9999997,9999998,9999999,10000000,10000001"},
        ConvertCase{"1-99999999999,3", "3,1-99999999999"}));

// A letter-suffix range expands only when both suffixes match, and a framed range only when
// prefixes and suffixes both match. Letter-prefix sides are compared by key, so "т.1-Т.2" expands
// using the first side's spelling.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExpandTest,
    testing::Values(
        ConvertCase{"т. 1-3", "т. 1,т. 2,т. 3"},
        ConvertCase{"т.5-3", "т.5-т.3"},
        ConvertCase{"1-3 доп", "1 доп,2 доп,3 доп"},
        ConvertCase{"1а-3а", "1а,2а,3а"},
        ConvertCase{"1а-3б", "1а-3б"},
        ConvertCase{"т.1-т.3", "т.1,т.2,т.3"},
        ConvertCase{"т.1-Т.2", "т.1,т.2"},
        ConvertCase{"т.1-ч.3", "т.1-ч.3"},
        ConvertCase{"т.1а-т.3а", "т.1а,т.2а,т.3а"},
        ConvertCase{"т.1а-т.3б", "т.1а-т.3б"},
        ConvertCase{"вып 1а-3а доп", "вып 1а доп,вып 2а доп,вып 3а доп"},
        // Pieces written out from letter ranges are not repeated.
        ConvertCase{"x,т.2-т.3,т.1-т.3", "x,т.2,т.3,т.1"},
        ConvertCase{"abc,1,x-y-z", "1,abc,x-y-z"}));

INSTANTIATE_TEST_SUITE_P(
    SameNumberOtherText, ExpandTest,
    testing::Values(
        ConvertCase{"т.4-6,5", "т.4,т.5,т.6,5"},
        ConvertCase{"4-6,т.5", "4,5,6,т.5"},
        ConvertCase{"4-6,5,т.5", "4,5,6,т.5"},
        ConvertCase{"т.4-6,т.5,Т.  5", "т.4,т.5,Т.  5,т.6"}));

// ---- Expansion limits ----

size_t PieceCount(std::string_view statement) { return Pieces(statement).size(); }

TEST(NumberingExpandLimitTest, HugeRangeStaysARange) {
  // Ranges larger than the allowance are left as written, with or without texts around them.
  EXPECT_EQ(Expand("1-2000000000"), "1-2000000000");
  EXPECT_EQ(Expand("0-2147483647"), "0-2147483647");
  EXPECT_EQ(Expand("т.1а-т.2000000000а"), "т.1а-т.2000000000а");
}

TEST(NumberingExpandLimitTest, LimitCountsEveryRangeOfTheStatement) {
  // kMaxExpandedNumbers is 100000, as the final two pieces show; a range of exactly that many
  // numbers expands, and one more keeps it as a range.
  const std::string at_limit = Expand("1-" + std::to_string(kMaxExpandedNumbers));
  EXPECT_EQ(PieceCount(at_limit), static_cast<size_t>(kMaxExpandedNumbers));
  EXPECT_TRUE(at_limit.ends_with(",99999,100000"));
  const std::string over = "1-" + std::to_string(kMaxExpandedNumbers + 1);
  EXPECT_EQ(Expand(over), over);

  // The first range uses most of the allowance; the second no longer fits.
  const std::string two = Expand("1-60000,т.1-т.60000");
  // The plain range gives 60000 numbers; adding 60000 more would pass 100000, so the prefixed
  // range stays one piece, for 60001 in all.
  EXPECT_EQ(PieceCount(two), 60001u);
  EXPECT_TRUE(two.ends_with(",59999,60000,т.1-т.60000"));
}

// ---- Letters ----

struct LetterCase {
  std::string statement;
  std::string compressed;
  std::string expanded;
};

void PrintTo(const LetterCase& c, std::ostream* os) { *os << '"' << c.statement << '"'; }

class LetterTest : public testing::TestWithParam<LetterCase> {};

TEST_P(LetterTest, BothDirections) {
  const LetterCase& c = GetParam();
  // Both directions share the alphabet; compressed letters come out in the alphabet's capital
  // spelling.
  EXPECT_EQ(ConvertNumbering(kRussian, c.statement, true), c.compressed) << c.statement;
  EXPECT_EQ(ConvertNumbering(kRussian, c.statement, false), c.expanded) << c.statement;
}

// Letters compress like numbers: three or more in a row make a range, two stay singles ("а,б"),
// and overlapping or touching ranges merge. A range whose side is missing from the seven-letter
// alphabet, such as "я", stays as written. The trailing blank piece of the last case is dropped.
INSTANTIATE_TEST_SUITE_P(
    Russian, LetterTest,
    testing::Values(
        LetterCase{"а,б,в,д", "А-В,Д", "А,Б,В,Д"},
        LetterCase{"а.,Б.,в", "А-В", "А,Б,В"},  // one "." after a letter is allowed
        LetterCase{"а-в", "А-В", "А,Б,В"},
        LetterCase{"в-д,б,е", "Б-Е", "Б,В,Г,Д,Е"},
        LetterCase{"а-б,г-д", "А-Б,Г-Д", "А,Б,Г,Д"},
        LetterCase{"а-в,б-д", "А-Д", "А,Б,В,Г,Д"},
        LetterCase{"а-б,в-г", "А-Г", "А,Б,В,Г"},
        LetterCase{"ж,б,а-в", "А-В,Ж", "А,Б,В,Ж"},
        LetterCase{"а,б", "А,Б", "А,Б"},
        // Reversed, unknown and half-known letter ranges are kept as written.
        LetterCase{"д-б", "д-б", "д-б"},
        LetterCase{"я-ю,а-я", "я-ю,а-я", "я-ю,а-я"},
        // Texts that are not one letter stay as written.
        LetterCase{".,а..,аб, ", ".,а..,аб", ".,а..,аб"}));

TEST(NumberingLettersTest, WithoutAlphabetLettersStayAsWritten) {
  EXPECT_EQ(Compress("а,б,в,г-д"), "а,б,в,г-д");
  EXPECT_EQ(Expand("а-в"), "а-в");
}

TEST(NumberingLettersTest, LetterOfSeveralCharactersMatchesItsBeginning) {
  // Letters may be longer than one character; their position in this list, not the byte order,
  // decides what follows what, so "b,c,ch" are three in a row.
  const std::vector<std::string> latin = {"a", "b", "c", "ch", "d"};
  EXPECT_EQ(ConvertNumbering(latin, "b,c,ch", true), "b-ch");
  EXPECT_EQ(ConvertNumbering(latin, "CH,d", true), "ch,d");
  // Range sides take the last letter they match: "c" stands for "ch" there.
  EXPECT_EQ(ConvertNumbering(latin, "a-c", false), "a,b,c,ch");
}

TEST(NumberingWriteTest, OrderOfKinds) {
  const std::string statement = "x,т.1-т.3,е,1а-3б,1,2,3,я-ю,а-б,т.1а-т.2б,5,т.7";
  // numbers by groups, letter ranges, letters, unmatched letter ranges, verbatim,
  // then letter-suffix, letter-prefix and framed ranges
  EXPECT_EQ(ConvertNumbering(kRussian, statement, true), "1-3,5,т.7,А-Б,Е,я-ю,x,1а-3б,т.1-т.3,т.1а-т.2б");
  // Letter-prefix range т.1-т.3 expands into singles written after the verbatim text, while the
  // two ranges with different suffixes stay whole.
  EXPECT_EQ(ConvertNumbering(kRussian, statement, false),
            "1,2,3,5,т.7,А,Б,Е,я-ю,x,т.1,т.2,т.3,1а-3б,т.1а-т.2б");
}

TEST(NumberingWriteTest, GroupsInOrderOfFirstAppearanceNumbersAscending) {
  // The "т." group appears first, so it is written first; numbers ascend inside each group.
  EXPECT_EQ(Compress("т.9,20,т.1,3-5,1"), "т.1,т.9,1,3-5,20");
  EXPECT_EQ(Expand("т.9,20,т.1,3-5,1"), "т.1,т.9,1,3,4,5,20");
  // On equal numbers a range comes before a single.
  EXPECT_EQ(Expand("5,5-3"), "5-3,5");
  // Ranges with letters are written by kind, then group, then ascending numbers.
  EXPECT_EQ(Compress("т.7-т.9,1а-2а,ч.1-ч.2,т.1-т.3"), "1а-2а,т.1-т.3,т.7-т.9,ч.1-ч.2");
}

TEST(NumberingWriteTest, EmptyStatements) {
  EXPECT_EQ(Compress(""), "");
  // A statement of only separators and blanks gives an empty result rather than empty pieces.
  EXPECT_EQ(Expand(" , ;"), "");
  EXPECT_EQ(ConvertNumbering(kRussian, ",", true), "");
}

// ---- Compression against expansion on random statements of plain numbers ----

std::set<int> Numbers(std::string_view expanded) {
  std::set<int> numbers;
  // A set drops repeats, so the piece count is checked separately to catch numbers written twice.
  for (const std::string& piece : Pieces(expanded)) numbers.insert(std::stoi(piece));
  return numbers;
}

TEST(NumberingRoundTripTest, CompressionKeepsEveryNumberAndIsStable) {
  // A fixed seed keeps the 300 statements the same on every run, so a failure can be repeated.
  std::mt19937 random(20240501);
  for (int round = 0; round < 300; ++round) {
    std::string statement;
    std::set<int> expected, singles;
    // Each statement has 1 to 12 pieces with numbers 0 to 39; about a third are ranges of up to
    // five numbers.
    const int pieces = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < pieces; ++i) {
      const int first = static_cast<int>(random() % 40);
      if (!statement.empty()) statement += ',';
      if (random() % 3 == 0) {
        const int last = first + static_cast<int>(random() % 5);
        statement += std::to_string(first) + "-" + std::to_string(last);
        for (int n = first; n <= last; ++n) expected.insert(n);
      } else if (singles.insert(first).second) {
        statement += std::to_string(first);
        expected.insert(first);
      } else {
        // Singles are never repeated, because expansion keeps repeated singles and the piece count
        // would then exceed the set; a repeat removes the comma just added.
        statement.pop_back();
      }
    }
    const std::string compressed = Compress(statement);
    const std::string expanded = Expand(statement);
    SCOPED_TRACE(statement + " -> " + compressed);
    EXPECT_EQ(Numbers(expanded), expected);
    EXPECT_EQ(PieceCount(expanded), expected.size());
    // Expanding the compressed form must give what expanding the original gives, and compressing
    // twice must change nothing.
    EXPECT_EQ(Expand(compressed), expanded);
    EXPECT_EQ(Compress(compressed), compressed);
    // Pieces come out ascending and apart: nothing left to merge.
    int previous_end = -2;
    bool previous_range = false;
    for (const std::string& piece : Pieces(compressed)) {
      const size_t dash = piece.find('-');
      const bool range = dash != std::string::npos;
      const int first = std::stoi(piece.substr(0, dash));
      const int last = range ? std::stoi(piece.substr(dash + 1)) : first;
      // Next to a range, each piece must leave at least one number out ("1-3,4" fails, since 4 is
      // not above 3+1), as touching pieces would merge; two singles may be consecutive because two
      // numbers stay singles.
      EXPECT_GT(first, previous_end + (range || previous_range ? 1 : 0));
      previous_end = last;
      previous_range = range;
    }
  }
}

}  // namespace
}  // namespace talum
