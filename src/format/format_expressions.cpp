// Expressions of IF, F and REF. Values are numbers, booleans or strings; a
// string's bytes are written into the output past its position, and every level
// puts the position back on exit so that nothing stays in the output.

#include "format/format_engine.h"
#include "format/format_errors.h"
#include "format/format_reader.h"
#include "records/code_page.h"
#include "records/record.h"

namespace talum {
namespace {

// Puts the output position and column back when an expression level ends.
class PositionGuard {
 public:
  // Built at the start of a level and undone in its destructor. Whatever the operands wrote past
  // the saved position is dropped as the level returns, on error paths too.
  explicit PositionGuard(FormatOutput& out) : out_(out), position_(out.position()), column_(out.column()) {}
  ~PositionGuard() { out_.Restore(position_, column_); }

 private:
  FormatOutput& out_;
  size_t position_;
  int64_t column_;
};

// The ":" test. An empty right side matches only an empty left side; otherwise it is a substring
// search on upper-cased text, so "Moscow" : "sco" is true.
bool Contains(std::string_view left, std::string_view right) {
  if (right.empty()) return left.empty();
  if (left.size() < right.size()) return false;
  return Utf8UpperCase(left).find(Utf8UpperCase(right)) != std::string::npos;
}

}  // namespace

bool FormatReader::IsWord(std::string_view word) const {
  return token().kind == TokenKind::kIdentifier && token().Word() == word;
}

// A string value is only a span of the output; its text lives there, not in the Value.
FormatReader::Value FormatReader::StringValue(size_t start, size_t length) const {
  Value v;
  v.type = ValueType::kString;
  v.position = start;
  v.length = length;
  return v;
}

// condition = [NOT] conjunction { OR conjunction }
FormatReader::Value FormatReader::Condition() {
  // Only Condition counts depth. Primary re-enters here for "(", so this bounds nesting through
  // parentheses.
  DepthGuard depth(*this);
  PositionGuard guard(*out_);
  // NOT covers the first conjunction, so NOT a AND b is NOT (a AND b), but NOT a OR b is (NOT a)
  // OR b.
  const bool negate = IsWord("NOT");
  if (negate) Next();
  Value v = Conjunction();
  if (negate && !finished()) {
    if (v.type != ValueType::kBoolean) {
      Fail(kErrorTypes);
      return v;
    }
    v.number = v.number == 0 ? 1 : 0;
  }
  while (!finished() && IsWord("OR")) {
    Next();
    const Value right = Conjunction();
    // finished() after an operand means an error has already stopped the run, so the loop exits
    // without a second failure.
    if (finished()) break;
    if (v.type != ValueType::kBoolean || right.type != ValueType::kBoolean) {
      Fail(kErrorTypes);
      break;
    }
    v.number = (v.number != 0 || right.number != 0) ? 1 : 0;
  }
  return v;
}

// conjunction = relation { AND relation }; both sides booleans, or both numbers
// (true when both are 1)
FormatReader::Value FormatReader::Conjunction() {
  PositionGuard guard(*out_);
  Value v = Relation();
  while (!finished() && IsWord("AND")) {
    Next();
    const Value right = Relation();
    if (finished()) break;
    // Two numbers are accepted too and give a boolean that is true only when both equal 1; for
    // example, 1 AND 2 is false.
    if (v.type != right.type || v.type == ValueType::kString) {
      Fail(kErrorTypes);
      break;
    }
    v.type = ValueType::kBoolean;
    v.number = (v.number == 1 && right.number == 1) ? 1 : 0;
  }
  return v;
}

// relation = sum [ ( = <> < > <= >= : ) sum ]
FormatReader::Value FormatReader::Relation() {
  PositionGuard guard(*out_);
  const Value left = Sum();
  if (finished() || token().kind != TokenKind::kRelational) return left;
  // Qualified because the member function Relation hides the enum's name.
  const ::talum::Relation op = token().relation;
  Next();
  // The right operand's text must not overwrite the left one's.
  if (left.type == ValueType::kString) out_->Restore(left.position + left.length, out_->column());
  const Value right = Sum();
  if (finished()) return right;
  return Compare(left, op, right);
}

FormatReader::Value FormatReader::Compare(const Value& left, ::talum::Relation op, const Value& right) {
  Value result;
  result.type = ValueType::kBoolean;
  // Booleans and mixed types are not comparable. The run fails, and a false boolean is returned.
  if (left.type != right.type || left.type == ValueType::kBoolean) {
    Fail(kErrorTypes);
    return result;
  }
  int order;
  if (left.type == ValueType::kNumber) {
    if (op == ::talum::Relation::kContains) {
      Fail(kErrorStackEmpty);  // ':' gives no value for numbers
      return result;
    }
    order = left.number < right.number ? -1 : left.number > right.number ? 1 : 0;
  } else {
    const std::string_view a = out_->View(left.position, left.length);
    const std::string_view b = out_->View(right.position, right.length);
    if (op == ::talum::Relation::kContains) {
      result.number = Contains(a, b) ? 1 : 0;
      return result;
    }
    order = a.compare(b);  // unsigned bytes; a prefix is smaller
  }
  bool truth = false;
  switch (op) {
    case ::talum::Relation::kEqual: truth = order == 0; break;
    case ::talum::Relation::kNotEqual: truth = order != 0; break;
    case ::talum::Relation::kLess: truth = order < 0; break;
    case ::talum::Relation::kGreater: truth = order > 0; break;
    case ::talum::Relation::kLessEqual: truth = order <= 0; break;
    case ::talum::Relation::kGreaterEqual: truth = order >= 0; break;
    case ::talum::Relation::kContains: break;
  }
  result.number = truth ? 1 : 0;
  return result;
}

// sum = [ + | - ] term { ( + | - ) term }; numbers only
FormatReader::Value FormatReader::Sum() {
  PositionGuard guard(*out_);
  // A leading sign is allowed only before a number; for example, -'x' fails with kErrorTypes.
  const bool minus = token().Is('-');
  const bool sign = minus || token().Is('+');
  if (sign) Next();
  Value v = Term();
  if (finished()) return v;
  if (sign) {
    if (v.type != ValueType::kNumber) {
      Fail(kErrorTypes);
      return v;
    }
    if (minus) v.number = -v.number;
  }
  while (!finished() && (token().Is('+') || token().Is('-'))) {
    const bool subtract = token().Is('-');
    Next();
    const Value right = Term();
    if (finished()) break;
    if (v.type != ValueType::kNumber || right.type != ValueType::kNumber) {
      Fail(kErrorTypes);
      break;
    }
    v.number = subtract ? v.number - right.number : v.number + right.number;
  }
  return v;
}

// term = primary { ( * | / ) primary }; numbers only
FormatReader::Value FormatReader::Term() {
  Value v = Primary();
  // "/" reaches the expression as a spacing token, not as an operator token; within a term it is
  // taken as division.
  while (!finished() && (token().Is('*') || (token().kind == TokenKind::kSpacing && token().symbol == '/'))) {
    const bool divide = !token().Is('*');
    Next();
    const Value right = Primary();
    if (finished()) break;
    if (v.type != ValueType::kNumber || right.type != ValueType::kNumber) {
      Fail(kErrorTypes);
      break;
    }
    if (divide && right.number == 0) {
      Fail(kErrorDivisionByZero);
      break;
    }
    v.number = divide ? v.number / right.number : v.number * right.number;
  }
  return v;
}

// primary = number | 'literal' | V or G selector with modifiers | MFN | function
//         | '(' condition ')'
FormatReader::Value FormatReader::Primary() {
  const Token& t = token();
  Value v;
  switch (t.kind) {
    case TokenKind::kNumber:
      v.number = t.real;
      Next();
      return v;
    case TokenKind::kUnconditionalLiteral: {
      // The literal's text is written raw at the output position, and the written span becomes the
      // string value.
      const size_t start = out_->position();
      out_->Raw(t.text);
      Next();
      return StringValue(start, out_->position() - start);
    }
    case TokenKind::kFieldSelector:
    case TokenKind::kGlobalSelector: {
      // A selector's value is the span ExecuteField writes; if it writes nothing, the value is the
      // empty string.
      const size_t start = out_->position();
      FieldItem item;
      ReadSelector(item);
      if (!finished()) ExecuteField(item, false);
      return StringValue(start, out_->position() - start);
    }
    case TokenKind::kFunction:
    case TokenKind::kExternalFunction:
      return CallFunction(false);
    default:
      break;
  }
  if (t.Is(Keyword::kMfn)) {
    v.number = RecMfn(*run_->record);
    Next();
    return v;
  }
  if (t.Is('(')) {
    Next();
    // Parentheses restart at Condition, so a bracketed expression may use NOT, OR and relations,
    // and each level of brackets passes the depth bound.
    v = Condition();
    if (finished()) return v;
    if (!token().Is(')')) {
      Fail(kErrorNoClose);
      return v;
    }
    Next();
    return v;
  }
  // Any other token, including ")" or an operator where an operand is expected, fails with
  // kErrorBadOperand.
  Fail(kErrorBadOperand);
  return v;
}

}  // namespace talum
