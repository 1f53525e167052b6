#include "format/format_reader.h"

#include <algorithm>
#include <string>

#include "format/format_engine.h"
#include "format/format_errors.h"
#include "format/format_text.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr char kEscapeByte = '\x1B';
constexpr char kPageByte = '\x0C';
constexpr char kColumnByte = '\x0B';
constexpr int32_t kDefaultMfnWidth = 10;

}  // namespace

FormatReader::DepthGuard::DepthGuard(FormatReader& reader) : reader_(reader) {
  if (++reader_.depth_ > kMaxNestingDepth) reader_.Fail(kErrorTooDeep);
}

FormatReader::FormatReader(FormatEngine& engine) : engine_(engine), scanner_(engine.tables()) {}

int FormatReader::Run(FormatRun& run, std::string_view text) {
  run_ = &run;
  out_ = &run.output;
  mode_ = 'P';
  upper_ = false;
  mode_start_ = 0;
  iteration_ = 0;
  in_group_ = repeat_again_ = group_break_ = false;
  depth_ = 0;
  scanner_.Reset(text);
  Next();
  Items(0);
  FinishUpperCase();
  if (out_->overflowed()) Fail(kErrorOutputTooLong);
  return scanner_.error();
}

// items = { item | ',' } up to End or one of the stop tokens
void FormatReader::Items(unsigned stops) {
  DepthGuard guard(*this);
  while (!finished()) {
    const Token& t = token();
    if (t.kind == TokenKind::kEnd) return;
    if ((stops & kStopParen) && t.Is(')')) return;
    if (t.kind == TokenKind::kKeyword) {
      if (((stops & kStopElse) && t.keyword == Keyword::kElse) || ((stops & kStopFi) && t.keyword == Keyword::kFi) ||
          ((stops & kStopBreak) && t.keyword == Keyword::kBreak)) {
        return;
      }
    }
    if (t.Is(',')) {
      Next();
      continue;
    }
    Item();
    if (out_->overflowed()) Fail(kErrorOutputTooLong);
  }
}

// item = field item | literal | command | mode | IF | NP/NC | MFN | BREAK | group | function
void FormatReader::Item() {
  const Token& t = token();
  switch (t.kind) {
    case TokenKind::kConditionalLiteral:
    case TokenKind::kRepeatableLiteral:
    case TokenKind::kFieldSelector:
    case TokenKind::kDummySelector:
    case TokenKind::kGlobalSelector:
      FieldItemStatement();
      return;
    case TokenKind::kUnconditionalLiteral:
      Literal(t.text);
      Next();
      return;
    case TokenKind::kSpacing:
    case TokenKind::kEscape:
      Command(t);
      Next();
      return;
    case TokenKind::kMode:
      ChangeMode(t.symbol, t.upper);
      Next();
      return;
    case TokenKind::kPageColumn:
      out_->RawByte(t.symbol == 'P' ? kPageByte : kColumnByte);
      out_->RawByte(static_cast<char>(t.number & 0xFF));
      Next();
      return;
    case TokenKind::kKeyword:
      if (t.keyword == Keyword::kIf) {
        IfItem();
      } else if (t.keyword == Keyword::kMfn) {
        Mfn(t.number);
        Next();
      } else if (t.keyword == Keyword::kBreak) {
        scanner_.Stop();
      } else {
        Fail(kErrorUnexpected);
      }
      return;
    case TokenKind::kFunction:
    case TokenKind::kExternalFunction:
      FunctionStatement();
      return;
    default:
      if (t.Is('(')) {
        Group();
      } else {
        Fail(kErrorUnexpected);
      }
  }
}

// The spacing commands / # % Xn Cn and the escape !dtextd.
void FormatReader::Command(const Token& t) {
  if (t.kind == TokenKind::kEscape) {
    out_->RawByte(kEscapeByte);
    out_->Raw(t.text);
    out_->RawByte('\0');
    return;
  }
  switch (t.symbol) {
    case '/':
      if (out_->column() != 1) out_->NewLine();
      break;
    case '#':
      out_->NewLine();
      break;
    case '%':
      out_->DropTrailingLineEnds();
      break;
    case 'X':
      out_->Blanks(t.number);
      break;
    case 'C':
      out_->ToColumn(t.number);
      break;
  }
}

void FormatReader::ChangeMode(char mode, bool upper) {
  FinishUpperCase();
  mode_ = mode;
  upper_ = upper;
  mode_start_ = out_->position();
}

// Upper case applies to everything written since the mode began.
void FormatReader::FinishUpperCase() {
  if (upper_ && out_->position() > mode_start_) {
    Utf8UpperCaseInPlace(out_->MutableData() + mode_start_, out_->position() - mode_start_);
  }
}

void FormatReader::Literal(std::string_view text) { out_->Text(text); }

// MFN(w): the MFN right-aligned in w positions with leading zeros (its first w
// digits when longer); w is 10 when omitted, 0 or above 10.
void FormatReader::Mfn(int32_t width) {
  if (width <= 0 || width > kDefaultMfnWidth) width = kDefaultMfnWidth;
  const std::string digits = std::to_string(std::max(0, RecMfn(*run_->record)));
  const size_t w = static_cast<size_t>(width);
  out_->Text(digits.size() >= w ? digits.substr(0, w) : std::string(w - digits.size(), '0') + digits);
}

// if = IF condition THEN items [ELSE items] FI
void FormatReader::IfItem() {
  Next();
  const Value condition = Condition();
  if (finished()) return;
  if (condition.type != ValueType::kBoolean) return Fail(kErrorTypes);
  if (!token().Is(Keyword::kThen)) return Fail(kErrorNoThen);
  Next();
  if (condition.number != 0) {
    Items(kStopElse | kStopFi | kStopBreak);
    if (!finished()) EndBranch();
    return;
  }
  SkipBranch(true);
  if (finished()) return;
  const bool has_else = token().Is(Keyword::kElse);
  Next();
  if (!has_else) return;
  Items(kStopFi | kStopBreak);
  if (!finished()) EndBranch();
}

// After the executed branch: FI ends the IF; ELSE skips the other branch; BREAK
// skips to FI and then stops the group after this pass, or outside a group the run.
void FormatReader::EndBranch() {
  const Token& t = token();
  if (t.kind == TokenKind::kEnd) return Fail(kErrorNoFi);
  const bool is_break = t.Is(Keyword::kBreak);
  if (is_break || t.Is(Keyword::kElse)) {
    Next();
    SkipBranch(false);
    if (finished()) return;
  }
  Next();
  if (!is_break) return;
  if (in_group_) {
    group_break_ = true;
  } else {
    scanner_.Stop();
  }
}

// Skips tokens up to the FI of this IF (or its ELSE), counting nested IF ... FI.
void FormatReader::SkipBranch(bool stop_at_else) {
  int depth = 0;
  for (;; Next()) {
    const Token& t = token();
    if (t.kind == TokenKind::kEnd) {
      if (!finished()) Fail(kErrorNoFi);
      return;
    }
    if (t.kind != TokenKind::kKeyword) continue;
    if (t.keyword == Keyword::kIf) {
      ++depth;
    } else if (t.keyword == Keyword::kFi) {
      if (depth == 0) return;
      --depth;
    } else if (t.keyword == Keyword::kElse && depth == 0 && stop_at_else) {
      return;
    }
  }
}

// group = '(' items ')', read again for pass 1, 2, ... while a selector of the
// pass found its occurrence
void FormatReader::Group() {
  if (in_group_) return Fail(kErrorNestedGroup);
  const size_t mark = scanner_.Mark();
  in_group_ = true;
  for (int pass = 1;; ++pass) {
    scanner_.Restore(mark);
    Next();
    iteration_ = pass;
    repeat_again_ = group_break_ = false;
    Items(kStopParen);
    if (finished()) break;
    if (!token().Is(')')) {
      Fail(kErrorNoClose);
      break;
    }
    if (pass > kMaxGroupPasses) {
      Fail(kErrorTooManyPasses);
      break;
    }
    if (!repeat_again_ || group_break_) break;
  }
  in_group_ = repeat_again_ = group_break_ = false;
  iteration_ = 0;
  Next();
}

// indentation = '(' n [',' m] ')'; gives n, the first-line indent (the current
// token is the '(')
int32_t FormatReader::ReadIndentation() {
  const int32_t first = scanner_.ReadNumber();
  Next();
  if (token().Is(',')) {
    scanner_.ReadNumber();
    Next();
  }
  if (!token().Is(')')) {
    Fail(kErrorNoClose);
    return 0;
  }
  Next();
  return first;
}

}  // namespace talum
