#pragma once
// The scanner of the format language: turns the loaded format text into tokens,
// one at a time, with one token of look-ahead. It only scans; the reader decides
// what the tokens mean.

#include <cstdint>
#include <string_view>

#include "format/format_tables.h"

namespace talum {

enum class TokenKind : uint8_t {
  kEnd,
  kFieldSelector,        // V123: number = tag
  kDummySelector,        // D123, N123: symbol = 'D' or 'N'
  kGlobalSelector,       // G5: number = variable
  kSpacing,              // Cn, Xn (symbol 'C' or 'X', number n), '#', '%', '/'
  kEscape,               // !dtextd: text
  kConditionalLiteral,   // "text"
  kUnconditionalLiteral, // 'text' or `text`
  kRepeatableLiteral,    // |text|
  kSubfieldCode,         // ^c: symbol = the upper-cased character
  kNumber,               // real
  kPunctuation,          // ( ) * + , - . ; [ ]: symbol
  kRelational,           // relation
  kKeyword,              // IF THEN ELSE FI MFN BREAK: keyword; MFN: number = width
  kMode,                 // MPL ... MDU: symbol = P, H or D; upper = case letter U
  kPageColumn,           // NP(n), NC(n): symbol 'P' or 'C', number = n
  kFunction,             // function
  kExternalFunction,     // &NAME: word = "&NAME"
  kIdentifier,           // any other word: word
};

enum class Keyword : uint8_t { kNone, kIf, kThen, kElse, kFi, kMfn, kBreak };

enum class Function : uint8_t { kNone, kRsum, kRmin, kRmax, kRavr, kVal, kF, kA, kP, kL, kRef, kS };

enum class Relation : uint8_t { kEqual, kNotEqual, kLess, kGreater, kLessEqual, kGreaterEqual, kContains };

struct Token {
  static constexpr int kWordLength = 10;  // characters of a word that count

  TokenKind kind = TokenKind::kEnd;
  char symbol = 0;
  bool upper = false;
  Keyword keyword = Keyword::kNone;
  Function function = Function::kNone;
  Relation relation = Relation::kEqual;
  uint8_t word_length = 0;
  char word[kWordLength] = {};  // upper-cased, the first kWordLength characters
  int32_t number = 0;
  double real = 0;
  std::string_view text;  // literal or escape text, a view into the source

  std::string_view Word() const { return {word, word_length}; }
  bool Is(char punctuation) const { return kind == TokenKind::kPunctuation && symbol == punctuation; }
  bool Is(Keyword k) const { return kind == TokenKind::kKeyword && keyword == k; }
};

class FormatScanner {
 public:
  explicit FormatScanner(const FormatTables& tables) : tables_(tables) {}

  // Starts on a new text; it ends at its first zero byte.
  void Reset(std::string_view source);
  // Scans the next token; after an error or Stop it is always End.
  const Token& Next();
  const Token& token() const { return token_; }

  // Reads an unsigned decimal number straight from the characters: skips up to the
  // first digit, then reads digits (saturating). Used after MFN(, NP(, NC(, '*' and
  // '.' of a selector and in indentation pairs.
  int32_t ReadNumber();

  // Reports an error: only the first one counts, and scanning ends.
  void Fail(int code);
  // Ends scanning without an error (BREAK).
  void Stop();
  int error() const { return error_; }
  bool stopped() const { return stopped_; }

  // The position of the next character, to come back to (repeat groups).
  size_t Mark() const { return position_; }
  // Goes back to a mark; ignored once scanning has ended.
  void Restore(size_t mark);

 private:
  char At(size_t i) const { return i < source_.size() ? source_[i] : '\0'; }
  char Upper(char c) const { return tables_.Upper(c); }
  bool IsWordChar(char c) const;
  void ScanWord();
  void ScanLiteral(TokenKind kind);
  void ScanNumberToken();
  void ReadWidth();

  const FormatTables& tables_;
  std::string_view source_;
  size_t position_ = 0;
  Token token_;
  int error_ = 0;
  bool stopped_ = false;
};

// Reads a decimal number ("12", "-1.5", "3E2", ".5") that takes the whole text.
bool ReadDecimal(std::string_view text, double& value);

}  // namespace talum
