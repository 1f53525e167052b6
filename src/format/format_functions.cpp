// Function calls of the format language: RSUM RMIN RMAX RAVR VAL F A P L REF S
// and the external functions &name(...).

#include <algorithm>

#include "format/external_functions.h"
#include "format/format_engine.h"
#include "format/format_errors.h"
#include "format/format_numbers.h"
#include "format/format_reader.h"
#include "records/code_page.h"

namespace talum {
namespace {

bool IsStringFunction(const Token& name) {
  return name.kind == TokenKind::kExternalFunction || name.function == Function::kF ||
         name.function == Function::kRef || name.function == Function::kS;
}

bool HasDelimiter(std::string_view text, char code, const FormatTables& tables) {
  for (size_t at = text.find('^'); at != std::string_view::npos; at = text.find('^', at + 1)) {
    if (at + 1 < text.size() && tables.Upper(text[at + 1]) == code) return true;
  }
  return false;
}

// At most `limit` bytes of the text, cut on a character boundary.
std::string_view CutText(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
  return text.substr(0, limit);
}

}  // namespace

void FormatReader::FunctionStatement() { CallFunction(true); }

FormatReader::Value FormatReader::PutString(std::string_view text) {
  const size_t start = out_->position();
  out_->Raw(text);
  return StringValue(start, out_->position() - start);
}

// function = name '(' argument ')'; a name without '(' does nothing (and so gives
// no value in an expression).
FormatReader::Value FormatReader::CallFunction(bool statement) {
  const Token name = token();
  if (statement && !IsStringFunction(name)) {
    Fail(kErrorNotString);
    return {};
  }
  Next();
  if (!token().Is('(')) {
    if (!statement) Fail(kErrorStackEmpty);
    return {};
  }
  if (name.kind == TokenKind::kExternalFunction) return ExternalFunction(name, statement);
  switch (name.function) {
    case Function::kF: return FunctionF(statement);
    case Function::kA: return PresenceFunction(true);
    case Function::kP: return PresenceFunction(false);
    case Function::kRef: return RefFunction(statement);
    default: break;
  }
  size_t start = 0;
  size_t length = 0;
  if (!ArgumentFormat(start, length)) return {};
  Value v;
  if (name.function == Function::kS) {
    const int32_t indent = token().Is('(') ? ReadIndentation() : 0;
    if (finished() || !statement) return StringValue(start, length);
    if (out_->position() + 2 * length >= kMaxOutputBytes) {
      Fail(kErrorOutputTooLong);
      return {};
    }
    scratch_.assign(out_->View(start, length));
    PrintResult(scratch_, indent);
    return {};
  }
  if (name.function == Function::kL) {
    if (length == 0) return v;
    int32_t mfn = 0;
    const std::string term = Utf8UpperCase(out_->View(start, length));
    if (!engine_.host().FirstPosting(run_->database, term, mfn)) Fail(kServerOnly);
    v.number = mfn;
    return v;
  }
  NumbersInText(out_->View(start, length), numbers_);
  if (numbers_.empty()) return v;
  switch (name.function) {
    case Function::kVal: v.number = numbers_.front(); break;
    case Function::kRmin: v.number = *std::min_element(numbers_.begin(), numbers_.end()); break;
    case Function::kRmax: v.number = *std::max_element(numbers_.begin(), numbers_.end()); break;
    default:
      for (double n : numbers_) v.number += n;
      if (name.function == Function::kRavr) v.number /= static_cast<double>(numbers_.size());
  }
  return v;
}

// A format argument, from '(' to its ')': run into the output at the position,
// which is then put back; the text stays past it for the function to read.
bool FormatReader::ArgumentFormat(size_t& start, size_t& length) {
  Next();
  start = out_->position();
  const int64_t column = out_->column();
  Items(kStopParen);
  length = out_->position() - start;
  out_->Restore(start, column);
  mode_start_ = std::min(mode_start_, start);
  if (finished()) return false;
  if (!token().Is(')')) {
    Fail(kErrorNoClose);
    return false;
  }
  Next();
  return true;
}

// F(value [, width [, decimals]])
FormatReader::Value FormatReader::FunctionF(bool statement) {
  Next();
  double args[3] = {0, 0, 0};
  int count = 0;
  for (;;) {
    const Value v = Condition();
    if (finished()) return {};
    if (v.type != ValueType::kNumber) {
      Fail(kErrorFNotNumber);
      return {};
    }
    args[count++] = v.number;
    if (!token().Is(',')) break;
    if (count == 3) {
      Fail(kErrorNoClose);
      return {};
    }
    Next();
  }
  if (!token().Is(')')) {
    Fail(kErrorNoClose);
    return {};
  }
  Next();
  const std::string text = FormatNumber(args[0], count, args[1], args[2]);
  if (!statement) return PutString(text);
  if (!text.empty()) out_->Text(text);
  return {};
}

// A(selector), P(selector): whether the occurrence (of the pass, in a group) is
// absent or present; with a subfield code only that one occurrence is looked at.
FormatReader::Value FormatReader::PresenceFunction(bool absent) {
  Next();
  const Token& t = token();
  if (t.kind != TokenKind::kFieldSelector && t.kind != TokenKind::kGlobalSelector) {
    Fail(kErrorNotSelector);
    return {};
  }
  const char kind = t.kind == TokenKind::kGlobalSelector ? 'G' : 'V';
  const int32_t tag = t.number;
  Next();
  char code = 0;
  if (token().kind == TokenKind::kSubfieldCode) {
    code = token().symbol;
    Next();
  }
  if (!token().Is(')')) {
    Fail(kErrorNoClose);
    return {};
  }
  Next();
  CollectOccurrences(kind, tag, iteration_);
  bool present = false;
  if (iteration_ > 0 || code != 0) {
    // Only the occurrence of the pass, or the first one.
    if (!occurrences_.empty()) {
      if (iteration_ > 0) repeat_again_ = true;
      const std::string_view text = occurrences_.front();
      present = !text.empty() && (code == 0 || code == '*' || HasDelimiter(text, code, engine_.tables()));
    }
  } else {
    present = std::any_of(occurrences_.begin(), occurrences_.end(), [](std::string_view s) { return !s.empty(); });
  }
  Value v;
  v.type = ValueType::kBoolean;
  v.number = present != absent ? 1 : 0;
  return v;
}

// REF(number, format): the format run on record `number` of the database. Only a
// host that holds the records reads it; otherwise a number of 1 or more sends the
// run to the server. Below 1 (or a record that cannot be read) the format is
// skipped and gives nothing.
FormatReader::Value FormatReader::RefFunction(bool statement) {
  Next();
  const Value n = Condition();
  if (finished()) return {};
  if (n.type != ValueType::kNumber || !token().Is(',')) {
    Fail(kErrorRefArguments);
    return {};
  }
  if (n.number >= 1) {
    AnswerList other;
    if (!engine_.host().ReadRecord(run_->database, static_cast<int32_t>(n.number), other)) {
      Fail(kServerOnly);
      return {};
    }
    if (other.size() >= 3) {
      AnswerList* own = run_->record;
      run_->record = &other;
      size_t start = 0;
      size_t length = 0;
      const bool ok = ArgumentFormat(start, length);
      run_->record = own;
      if (!ok) return {};
      if (!statement) return StringValue(start, length);
      scratch_.assign(out_->View(start, length));
      PrintResult(scratch_, 0);
      return {};
    }
  }
  Next();
  SkipArgument();
  if (finished()) return {};
  Next();
  return StringValue(out_->position(), 0);
}

// Skips tokens up to the ')' that closes the argument, counting parentheses and
// IF ... FI.
void FormatReader::SkipArgument() {
  int parentheses = 0;
  int ifs = 0;
  for (;; Next()) {
    const Token& t = token();
    if (t.kind == TokenKind::kEnd) {
      if (!finished()) Fail(kErrorNoClose);
      return;
    }
    if (t.Is('(')) {
      ++parentheses;
    } else if (t.Is(')')) {
      if (parentheses == 0) return;
      --parentheses;
    } else if (t.Is(Keyword::kIf)) {
      ++ifs;
    } else if (t.Is(Keyword::kFi)) {
      if (ifs == 0) return Fail(kErrorFiWithoutIf);
      --ifs;
    }
  }
}

// &name(format) [indentation]: the argument's text goes to the dispatch point;
// its result is printed like a field text.
FormatReader::Value FormatReader::ExternalFunction(const Token& name, bool statement) {
  size_t start = 0;
  size_t length = 0;
  if (!ArgumentFormat(start, length)) return {};
  const int32_t indent = token().Is('(') ? ReadIndentation() : 0;
  if (finished()) return {};
  argument_.assign(CutText(out_->View(start, length), kMaxArgumentBytes));
  result_.clear();
  if (ExternalFunctions* functions = engine_.external_functions()) {
    const ExternalCall call{name.Word().substr(1), argument_, iteration_, *run_, engine_};
    const int code = functions->Call(call, result_);
    if (code == kServerOnly || IsExternalFunctionError(code)) {
      Fail(code);
      return {};
    }
  }
  if (!statement) return PutString(result_);
  PrintResult(result_, indent);
  return {};
}

// A function's text printed as a field text: the mode rules, and the first-line
// indent at column 1.
void FormatReader::PrintResult(std::string_view text, int32_t indent) {
  if (text.empty()) return;
  if (out_->column() == 1 && indent > 0) out_->Blanks(indent);
  PrintFieldText(text);
}

}  // namespace talum
