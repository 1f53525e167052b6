/*
 * Tests the tokenizer that turns format text into tokens. Scan runs a fresh FormatScanner over a
 * text and renders each token through Describe, so a whole token sequence compares as one line
 * alongside the error code. The later tests drive the scanner directly: reading numbers, marking
 * and restoring a position, and ending at a zero byte.
 */
#include "format/format_scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "format/format_errors.h"

namespace talum {
namespace {

std::string Describe(const Token& t) {
  // Indexed by the relation's enum value, so the order here must match that enum.
  static const char* const kRelations[] = {"=", "<>", "<", ">", "<=", ">=", ":"};
  switch (t.kind) {
    case TokenKind::kEnd: return "END";
    case TokenKind::kFieldSelector:
    case TokenKind::kDummySelector:
    // The symbol is stored upper-cased, so v200 shows as V200.
    case TokenKind::kGlobalSelector: return std::string(1, t.symbol) + std::to_string(t.number);
    case TokenKind::kSpacing:
      return t.symbol == 'C' || t.symbol == 'X' ? std::string(1, t.symbol) + std::to_string(t.number)
                                                : std::string(1, t.symbol);
    case TokenKind::kEscape: return "!{" + std::string(t.text) + "}";
    case TokenKind::kConditionalLiteral: return "\"" + std::string(t.text) + "\"";
    case TokenKind::kUnconditionalLiteral: return "'" + std::string(t.text) + "'";
    case TokenKind::kRepeatableLiteral: return "|" + std::string(t.text) + "|";
    case TokenKind::kSubfieldCode: return std::string("^") + t.symbol;
    case TokenKind::kNumber: {
      char s[32];
      // %g drops trailing zeros, so 2E3 shows as n2000 and 3e-1 as n0.3.
      std::snprintf(s, sizeof s, "n%g", t.real);
      return s;
    }
    case TokenKind::kPunctuation: return std::string(1, t.symbol);
    case TokenKind::kRelational: return kRelations[static_cast<int>(t.relation)];
    case TokenKind::kKeyword:
      // Only mfn shows its number, which is 0 when no width was written.
      return std::string(t.Word()) + (t.Is(Keyword::kMfn) ? "(" + std::to_string(t.number) + ")" : "");
    case TokenKind::kMode: return std::string("M") + t.symbol + (t.upper ? "U" : "L");
    case TokenKind::kPageColumn: return std::string("N") + t.symbol + "(" + std::to_string(t.number) + ")";
    case TokenKind::kFunction: return "f:" + std::string(t.Word());
    case TokenKind::kExternalFunction: return std::string(t.Word());
    case TokenKind::kIdentifier: return "id:" + std::string(t.Word());
  }
  return "?";
}

struct ScanResult {
  std::string tokens;
  int error;
};

ScanResult Scan(std::string_view text) {
  // Built once and shared by every Scan call; each call still gets its own scanner.
  static const FormatTables tables;
  FormatScanner scanner(tables);
  scanner.Reset(text);
  std::string out;
  // Stops after 100 tokens even if kEnd never comes, so a scanner that loops cannot hang the test.
  for (int guard = 0; guard < 100; ++guard) {
    const Token& t = scanner.Next();
    if (!out.empty()) out += ' ';
    out += Describe(t);
    if (t.kind == TokenKind::kEnd) break;
  }
  return {out, scanner.error()};
}

// A space between v and its number leaves an identifier and a number. Words beyond ten letters
// keep the first ten, and not, and and or scan as plain identifiers.
TEST(FormatScannerTest, Tokens) {
  const struct {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"v200^a,d70 n71 g3", "V200 ^A , D70 N71 G3 END"},
      {"V200 v 200", "V200 id:V n200 END"},
      {"x5 c10 # % /", "X5 C10 # % / END"},
      {"'abc' `q` \"c\" |r|", "'abc' 'q' \"c\" |r| END"},
      {"'open", "'open' END"},
      {"!|esc|!x", "!{esc} !{} END"},
      {"mpl MHU mdl", "MPL MHU MDL END"},
      {"if then else fi break", "IF THEN ELSE FI BREAK END"},
      {"mfn mfn(5) np nc(3) np( 7 )", "MFN(0) MFN(5) NP(0) NC(3) NP(7) END"},
      {"rsum rmin rmax ravr val f a p l ref s", "f:RSUM f:RMIN f:RMAX f:RAVR f:VAL f:F f:A f:P f:L f:REF f:S END"},
      {"&uf &zududa( &", "&UF &ZUDUDA ( & END"},
      {"abc not and or", "id:ABC id:NOT id:AND id:OR END"},
      {"12 1.5 2E3 3e-1 .", "n12 n1.5 n2000 n0.3 . END"},
      {"( ) * + , - . ; [ ]", "( ) * + , - . ; [ ] END"},
      {": = < > <> <= >=", ": = < > <> <= >= END"},
      {"v1\x1Fv2", "V1 END"},
      {"BREAKBREAKX", "id:BREAKBREAK END"},          // 11 letters: the first 10 count
      {"&ABCDEFGHIJKL(", "&ABCDEFGHI ( END"},
      {"ifx", "id:IFX END"},
      {"v1q", "V1 id:Q END"},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.text).tokens, c.tokens) << c.text;
}

// On an error the scanner returns END and drops the rest; an unclosed mfn( or np( loses the whole
// token. Inclusion brackets that reach the scanner give kServerOnly.
TEST(FormatScannerTest, Errors) {
  const struct {
    const char* text;
    const char* tokens;
    int error;
  } cases[] = {
      {"v1\tv2", "V1 END", kErrorUnexpected},
      {"v1\rv2", "V1 END", kErrorUnexpected},
      {"@", "END", kErrorUnexpected},
      {"mfn(5", "END", kErrorNoClose},
      {"np(x", "END", kErrorNoClose},
      {"v1 \x1C" "a\x1D", "V1 END", kServerOnly},
  };
  for (const auto& c : cases) {
    const ScanResult r = Scan(c.text);
    EXPECT_EQ(r.tokens, c.tokens) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
}

TEST(FormatScannerTest, ReadNumberSkipsToDigits) {
  const FormatTables tables;
  FormatScanner scanner(tables);
  // ReadNumber skips to the first digit, stops at the first non-digit and clamps a value past the
  // int range to 2147483647.
  scanner.Reset("ab12)99999999999");
  EXPECT_EQ(scanner.ReadNumber(), 12);
  EXPECT_EQ(scanner.Next().symbol, ')');
  EXPECT_EQ(scanner.ReadNumber(), 2147483647);  // saturates
}

TEST(FormatScannerTest, MarkAndRestore) {
  const FormatTables tables;
  FormatScanner scanner(tables);
  scanner.Reset("(v1) v2");
  scanner.Next();
  // Restore returns to the marked position, so the same token is read again. After Stop it no
  // longer moves, and the scanner stays at the end with no error.
  const size_t mark = scanner.Mark();
  EXPECT_EQ(scanner.Next().number, 1);
  scanner.Next();
  scanner.Restore(mark);
  EXPECT_EQ(scanner.Next().number, 1);
  scanner.Stop();
  scanner.Restore(mark);  // ignored after the end
  EXPECT_EQ(scanner.Next().kind, TokenKind::kEnd);
  EXPECT_EQ(scanner.error(), 0);
}

TEST(FormatScannerTest, TextEndsAtZeroByte) {
  // The view holds five bytes, but scanning stops at the zero byte, so v2 is never read.
  EXPECT_EQ(Scan(std::string_view("v1\0v2", 5)).tokens, "V1 END");
}

}  // namespace
}  // namespace talum
