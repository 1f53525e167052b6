/*
 * Turns the dialog's choice into a format-language condition and wraps it into a sequential
 * expression. BuildSequentialSearch takes either the typed condition, read by FreeCondition, or
 * one built from the field test. It then joins that condition with an earlier sequential base
 * through JoinConditions, or wraps it as a keep-if body, and writes the format and expression with
 * the sequential_query helpers. Text values become literals through FormatTextLiteral and numbers
 * are checked by IsNumber, while the description grows alongside the condition.
 */
#include "search/sequential_condition.h"

#include "records/numbers.h"
#include "search/sequential_query.h"

namespace talum {
namespace {

// Indexed by SequentialChoice::Comparison for the six single comparisons; kRange (6) never indexes
// it, since the range branch reads kRangeOperators instead.
constexpr const char* kOperators[] = {"=", "<>", ">", ">=", "<", "<="};
// Lower and upper operators of a range, by its bounds.
constexpr const char* kRangeOperators[4][2] = {{">=", "<="}, {">", "<"}, {">=", "<"}, {">", "<="}};

// Accepts one optional sign, then digits and at most one point; at least one digit is needed, so
// "", "-" and "." fail while "5." and ".5" pass.
bool IsNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  bool digits = false, point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

struct Condition {
  std::string text;
  bool enclose = false;
  int tag = 0;  // "|T": the format is run on records holding field T only
};

// The typed condition, as its rules read it.
Condition FreeCondition(std::string_view typed) {
  Condition condition;
  if (typed.starts_with('?')) typed.remove_prefix(1);
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  // A "|" always asks for enclosing parentheses; when ParseInt yields a non-zero number for the
  // text before the first blank, that number becomes the tag, otherwise the text after "|" stays
  // whole as the condition.
  if (typed.starts_with('|')) {
    typed.remove_prefix(1);
    condition.enclose = true;
    const size_t blank = typed.find(' ');
    const auto tag = ParseInt(typed.substr(0, blank));
    if (tag && *tag != 0) {
      condition.tag = *tag;
      // With no blank the whole rest was the tag, so the condition is left empty and the build
      // ends with kNothing.
      typed = blank == std::string_view::npos ? std::string_view() : typed.substr(blank + 1);
    }
  }
  condition.text = std::string(typed);
  return condition;
}

}  // namespace

// Apostrophes are preferred; when a value holds both quote kinds there is no literal, and the
// builder reports kBadValue.
std::optional<std::string> FormatTextLiteral(const std::string& value) {
  if (value.find('\'') == std::string::npos) return "'" + value + "'";
  if (value.find('`') == std::string::npos) return "`" + value + "`";
  return std::nullopt;
}

BuiltSequential BuildSequentialSearch(const SequentialChoice& choice, const std::optional<SequentialBase>& base,
                                      const SequentialTexts& texts) {
  using Outcome = BuiltSequential::Outcome;
  // Starts as kNothing, so each early return of `built` reports that no condition was formed.
  BuiltSequential built;
  std::string description = texts.caption + ": ";
  Condition condition;
  // A typed condition wins over any field choice; with nothing typed and a tag of 0 or less the
  // condition stays empty.
  if (!choice.free_condition.empty()) {
    condition = FreeCondition(choice.free_condition);
    description += choice.free_condition;
  } else if (choice.tag > 0) {
    // The field selector, e.g. tag 200 with subfield 'a' gives "V200^a".
    std::string selector = "V" + std::to_string(choice.tag);
    if (choice.subfield != 0) selector += std::string("^") + choice.subfield;
    description += choice.field_name;
    condition.enclose = true;
    switch (choice.test) {
      case SequentialChoice::Test::kPresence:
        condition.text = (choice.absent ? "A(" : "P(") + selector + ")";
        description += " - " + (choice.absent ? texts.absent : texts.present);
        break;
      case SequentialChoice::Test::kScan: {
        // An empty scan text means no search rather than an error.
        if (choice.scan_text.empty()) return built;
        const auto literal = FormatTextLiteral(choice.scan_text);
        if (!literal) return {Outcome::kBadValue, {}, {}};
        condition.text = selector + " : " + *literal;
        description += " " + texts.scan + " " + *literal;
        break;
      }
      case SequentialChoice::Test::kValue: {
        const bool range = choice.comparison == SequentialChoice::kRange;
        if (choice.value1.empty() || (range && choice.value2.empty())) return built;
        // A comparison outside kEqual..kRange also yields nothing, which keeps the kOperators
        // index in bounds.
        if (choice.comparison < 0 || choice.comparison > SequentialChoice::kRange) return built;
        std::string first = choice.value1, second = choice.value2;
        if (choice.numbers) {
          if (!IsNumber(first) || (range && !IsNumber(second))) return {Outcome::kBadValue, {}, {}};
          // Numbers are compared through val(), e.g. "val(V10)>=5"; texts are compared as quoted
          // literals, e.g. "V10='abc'".
          selector = "val(" + selector + ")";
        } else {
          const auto first_literal = FormatTextLiteral(first);
          const auto second_literal = FormatTextLiteral(second);
          if (!first_literal || (range && !second_literal)) return {Outcome::kBadValue, {}, {}};
          first = *first_literal;
          if (range) second = *second_literal;
        }
        if (range) {
          // Bounds outside 0..3 fall back to both ends included. Example: bounds 2 with numbers 1
          // and 9 on V10 gives "val(V10)>=1 and val(V10)<9".
          const auto& operators = kRangeOperators[choice.bounds >= 0 && choice.bounds < 4 ? choice.bounds : 0];
          condition.text = selector + operators[0] + first + " and " + selector + operators[1] + second;
          description += " " + texts.range + " " + first + " - " + second;
        } else {
          condition.text = selector + kOperators[choice.comparison] + first;
          description += std::string(" ") + kOperators[choice.comparison] + " " + first;
        }
        break;
      }
    }
  }
  // Reached empty when no field was chosen, or when a typed condition was only "|T" or blanks.
  if (condition.text.empty()) return built;

  // Fields are format, lowest, highest and base; the format and base are filled below.
  SequentialQuery query{{}, choice.lowest, choice.highest, {}};
  std::string body;
  // Only a base whose expression reads as a sequential query (starting with "?") is merged; any
  // other base simply becomes the new query's base expression.
  const std::optional<SequentialQuery> earlier = base ? ReadSequentialQuery(base->expression) : std::nullopt;
  if (earlier) {
    // The earlier search's whole condition stays, and so does its own base.
    body = JoinConditions(condition.text, ReadSequentialFormat(earlier->format).body);
    // The joined body is a complete if...fi, so no extra parentheses are wanted, e.g. "P(V10)"
    // over the earlier "if P(V20) then '1' else '0' fi" becomes "if (P(V10)) and (P(V20)) then '1'
    // else '0' fi".
    condition.enclose = false;
    query.base = earlier->base;
  } else {
    body = "if " + condition.text + " then '1' else '0' fi";
    if (base) query.base = base->expression;
  }
  // The tag test wraps the whole body, join included, so records without field T give empty output
  // instead of '0'.
  if (condition.tag != 0) body = "if p(v" + std::to_string(condition.tag) + ") then " + body + " fi";
  query.format = WriteSequentialFormat(body, choice.all_occurrences, condition.enclose);
  if (base) description += " (" + texts.in_result_of + " " + base->description + ")";
  built.outcome = Outcome::kBuilt;
  built.expression = WriteSequentialQuery(query);
  built.description = std::move(description);
  return built;
}

}  // namespace talum
