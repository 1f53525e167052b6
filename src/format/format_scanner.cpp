/*
 * Breaks a format text into tokens, one per call to Next, and stores the current one in token_.
 * Reset keeps the source only up to its first zero byte. Fail records the first error and calls
 * Stop, which jumps to the end so that every later Next returns an empty token. Mark and Restore
 * let a group be read again, but Restore does nothing after a stop. ReadNumber and ReadWidth read
 * counts straight from the source, bypassing tokens. Integers saturate at INT32_MAX through
 * AddDigit.
 */
#include "format/format_scanner.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "format/format_errors.h"

namespace talum {
namespace {

constexpr char kBlank = ' ';
constexpr char kInclusionByte = '\x1C';  // an inclusion the loader left: only the server can run it

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct WordEntry {
  std::string_view word;
  TokenKind kind;
  Keyword keyword;
  Function function;
};

// Words are compared whole after upper-casing, so "MFNX" matches nothing and stays an identifier.
// For a mode entry the second letter is the mode, and a third letter 'U' sets upper case.
constexpr WordEntry kWords[] = {
    {"IF", TokenKind::kKeyword, Keyword::kIf, Function::kNone},
    {"THEN", TokenKind::kKeyword, Keyword::kThen, Function::kNone},
    {"ELSE", TokenKind::kKeyword, Keyword::kElse, Function::kNone},
    {"FI", TokenKind::kKeyword, Keyword::kFi, Function::kNone},
    {"MFN", TokenKind::kKeyword, Keyword::kMfn, Function::kNone},
    {"BREAK", TokenKind::kKeyword, Keyword::kBreak, Function::kNone},
    {"MDL", TokenKind::kMode, Keyword::kNone, Function::kNone},
    {"MDU", TokenKind::kMode, Keyword::kNone, Function::kNone},
    {"MPL", TokenKind::kMode, Keyword::kNone, Function::kNone},
    {"MPU", TokenKind::kMode, Keyword::kNone, Function::kNone},
    {"MHL", TokenKind::kMode, Keyword::kNone, Function::kNone},
    {"MHU", TokenKind::kMode, Keyword::kNone, Function::kNone},
    {"NP", TokenKind::kPageColumn, Keyword::kNone, Function::kNone},
    {"NC", TokenKind::kPageColumn, Keyword::kNone, Function::kNone},
    {"RSUM", TokenKind::kFunction, Keyword::kNone, Function::kRsum},
    {"RMIN", TokenKind::kFunction, Keyword::kNone, Function::kRmin},
    {"RMAX", TokenKind::kFunction, Keyword::kNone, Function::kRmax},
    {"RAVR", TokenKind::kFunction, Keyword::kNone, Function::kRavr},
    {"VAL", TokenKind::kFunction, Keyword::kNone, Function::kVal},
    {"F", TokenKind::kFunction, Keyword::kNone, Function::kF},
    {"A", TokenKind::kFunction, Keyword::kNone, Function::kA},
    {"P", TokenKind::kFunction, Keyword::kNone, Function::kP},
    {"L", TokenKind::kFunction, Keyword::kNone, Function::kL},
    {"REF", TokenKind::kFunction, Keyword::kNone, Function::kRef},
    {"S", TokenKind::kFunction, Keyword::kNone, Function::kS},
};

int32_t AddDigit(int32_t value, char digit) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const int d = digit - '0';
  // Saturates instead of overflowing. For example, 214748364 followed by 8 gives INT32_MAX,
  // because (2147483647 - 8) / 10 is 214748363, while followed by 7 it gives exactly 2147483647.
  return value > (kMax - d) / 10 ? kMax : value * 10 + d;
}

}  // namespace

bool ReadDecimal(std::string_view text, double& value) {
  // One leading '+' is dropped because from_chars does not accept it; "++1" is then rejected.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // The whole text must be consumed, so "1.2.3" or "2E" fails.
  return result.ec == std::errc() && result.ptr == end;
}

void FormatScanner::Reset(std::string_view source) {
  const size_t zero = source.find('\0');
  source_ = zero == std::string_view::npos ? source : source.substr(0, zero);
  position_ = 0;
  token_ = Token();
  error_ = 0;
  stopped_ = false;
}

void FormatScanner::Fail(int code) {
  // Only the first error is kept; later failures just stop the scan.
  if (error_ == 0) error_ = code;
  Stop();
}

void FormatScanner::Stop() {
  stopped_ = true;
  position_ = source_.size();
  token_ = Token();
}

void FormatScanner::Restore(size_t mark) {
  if (!stopped_) position_ = mark;
}

int32_t FormatScanner::ReadNumber() {
  while (position_ < source_.size() && !IsDigit(source_[position_])) ++position_;
  int32_t value = 0;
  while (position_ < source_.size() && IsDigit(source_[position_])) value = AddDigit(value, source_[position_++]);
  return value;
}

bool FormatScanner::IsWordChar(char c) const {
  const char u = Upper(c);
  return IsDigit(u) || (u >= 'A' && u <= 'Z');
}

const Token& FormatScanner::Next() {
  token_ = Token();
  if (stopped_) return token_;
  while (At(position_) == kBlank) ++position_;
  const char c = At(position_);
  if (c == kInclusionByte) {
    Fail(kServerOnly);
    return token_;
  }
  const char u = Upper(c);
  // std::strchr also matches the string's terminating zero, so '\0' must be excluded first.
  // Examples: "V200" is field selector 200, "X3" gives three blanks, and "C10" moves to column 10.
  // A 'V' followed by a letter falls through to word scanning.
  if (u != '\0' && std::strchr("CDGNVX", u) && IsDigit(At(position_ + 1))) {
    ++position_;
    int32_t value = 0;
    while (IsDigit(At(position_))) value = AddDigit(value, source_[position_++]);
    token_.number = value;
    token_.symbol = u;
    switch (u) {
      case 'C': case 'X': token_.kind = TokenKind::kSpacing; break;
      case 'D': case 'N': token_.kind = TokenKind::kDummySelector; break;
      case 'G': token_.kind = TokenKind::kGlobalSelector; break;
      default: token_.kind = TokenKind::kFieldSelector; break;
    }
    return token_;
  }
  // '&' begins an external function name.
  if (c == '&' || (u >= 'A' && u <= 'Z')) {
    ScanWord();
    return token_;
  }
  switch (c) {
    case '"': ScanLiteral(TokenKind::kConditionalLiteral); break;
    case '\'': case '`': ScanLiteral(TokenKind::kUnconditionalLiteral); break;
    case '|': ScanLiteral(TokenKind::kRepeatableLiteral); break;
    case '^':
      token_.kind = TokenKind::kSubfieldCode;
      token_.symbol = Upper(At(position_ + 1));
      // A '^' at the very end consumes only itself.
      position_ += At(position_ + 1) != '\0' ? 2 : 1;
      break;
    case '!': {
      token_.kind = TokenKind::kEscape;
      // The character after '!' is the delimiter, and the text runs to its next occurrence. For
      // example, "!/abc/" gives "abc". Without a closing delimiter the text runs to the end of the
      // source.
      const char delimiter = At(position_ + 1);
      if (delimiter == '\0') {
        ++position_;
        break;
      }
      const size_t start = position_ + 2;
      size_t close = source_.find(delimiter, start);
      if (close == std::string_view::npos) close = source_.size();
      token_.text = source_.substr(std::min(start, source_.size()), close - std::min(start, close));
      position_ = close + 1;
      break;
    }
    case '#': case '%': case '/':
      token_.kind = TokenKind::kSpacing;
      token_.symbol = c;
      ++position_;
      break;
    case '(': case ')': case '*': case '+': case ',': case '-': case '.': case ';': case '[': case ']':
      token_.kind = TokenKind::kPunctuation;
      token_.symbol = c;
      ++position_;
      break;
    case ':': token_.kind = TokenKind::kRelational; token_.relation = Relation::kContains; ++position_; break;
    case '=': token_.kind = TokenKind::kRelational; token_.relation = Relation::kEqual; ++position_; break;
    case '<': {
      token_.kind = TokenKind::kRelational;
      const char next = At(position_ + 1);
      // "<>" and "<=" take two characters; any other '<' takes one.
      token_.relation = next == '>' ? Relation::kNotEqual : next == '=' ? Relation::kLessEqual : Relation::kLess;
      position_ += (next == '>' || next == '=') ? 2 : 1;
      break;
    }
    case '>': {
      token_.kind = TokenKind::kRelational;
      const bool equal = At(position_ + 1) == '=';
      token_.relation = equal ? Relation::kGreaterEqual : Relation::kGreater;
      position_ += equal ? 2 : 1;
      break;
    }
    case '\0':
      break;
    default:
      // A number token starts only with a digit; a leading '.' or sign is scanned as punctuation.
      if (IsDigit(c)) {
        ScanNumberToken();
      } else {
        Fail(kErrorUnexpected);
      }
  }
  return token_;
}

void FormatScanner::ScanLiteral(TokenKind kind) {
  const char quote = source_[position_];
  const size_t start = position_ + 1;
  // There is no escaping: the literal ends at the next identical quote, or at the end of the
  // source when there is none.
  size_t close = source_.find(quote, start);
  if (close == std::string_view::npos) close = source_.size();
  token_.kind = kind;
  token_.text = source_.substr(start, close - start);
  position_ = close + 1;
}

void FormatScanner::ScanNumberToken() {
  const size_t start = position_;
  while (IsDigit(At(position_)) || At(position_) == '.') ++position_;
  if (Upper(At(position_)) == 'E') {
    ++position_;
    if (At(position_) == '+' || At(position_) == '-') ++position_;
    while (IsDigit(At(position_))) ++position_;
  }
  token_.kind = TokenKind::kNumber;
  // A malformed run such as "1.2.3" gives 0.
  if (!ReadDecimal(source_.substr(start, position_ - start), token_.real)) token_.real = 0;
}

void FormatScanner::ScanWord() {
  const size_t start = position_;
  ++position_;
  while (IsWordChar(At(position_))) ++position_;
  const size_t length = position_ - start;
  // Only the first kWordLength characters are kept, upper-cased, for matching.
  token_.word_length = static_cast<uint8_t>(std::min<size_t>(length, Token::kWordLength));
  for (size_t i = 0; i < token_.word_length; ++i) token_.word[i] = Upper(source_[start + i]);
  const std::string_view word = token_.Word();
  // External function names are never looked up in kWords.
  token_.kind = word.front() == '&' ? TokenKind::kExternalFunction : TokenKind::kIdentifier;
  if (token_.kind == TokenKind::kExternalFunction) return;
  for (const WordEntry& entry : kWords) {
    if (entry.word != word) continue;
    token_.kind = entry.kind;
    token_.keyword = entry.keyword;
    token_.function = entry.function;
    break;
  }
  if (token_.kind == TokenKind::kMode) {
    // Safe to index because only three-letter mode entries reach here. For example, "MPU" gives
    // mode 'P' in upper case.
    token_.symbol = word[1];
    token_.upper = word[2] == 'U';
  } else if (token_.kind == TokenKind::kPageColumn) {
    token_.symbol = word[1];
    ReadWidth();
  } else if (token_.Is(Keyword::kMfn)) {
    ReadWidth();
  }
}

// "(n)" right after MFN, NP or NC gives the width n.
void FormatScanner::ReadWidth() {
  // The '(' must follow the word directly; in "MFN (5)" the width stays 0.
  if (At(position_) != '(') return;
  ++position_;
  // ReadNumber skips non-digits, so "MFN(x5)" also reads 5; blanks before the ')' are allowed.
  const int32_t width = ReadNumber();
  while (At(position_) == kBlank) ++position_;
  if (At(position_) != ')') {
    Fail(kErrorNoClose);
    return;
  }
  ++position_;
  token_.number = width;
}

}  // namespace talum
