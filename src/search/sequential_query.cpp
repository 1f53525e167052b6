/*
 * Reads and writes the four-line sequential expression and its format, and merges a new condition
 * with an earlier format body. ReadSequentialFormat strips the marks and one pair of outer
 * parentheses that WriteSequentialFormat may have added. JoinConditions relies on SimpleCondition
 * to recognise the plain keep-if body that the condition builder writes.
 */
#include "search/sequential_query.h"

#include "records/record.h"
#include "records/text_functions.h"

namespace talum {
namespace {

// The tail shared by the keep-if bodies this file reads and writes.
constexpr std::string_view kKeep = " then '1' else '0' fi";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Where the parenthesis opened at `open` closes, stepping over the format
// language's literals ('...', `...`, "...", |...|); npos when it does not.
size_t ClosingParenthesis(std::string_view text, size_t open) {
  // Characters inside a literal are not counted, so a parenthesis inside quotes or bars is
  // ignored; an unclosed literal or parenthesis yields npos.
  int depth = 0;
  char literal = 0;
  for (size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (literal != 0) {
      if (c == literal) literal = 0;
    } else if (c == '\'' || c == '`' || c == '"' || c == '|') {
      literal = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// The condition C of a body that is exactly "if C then '1' else '0' fi".
std::optional<std::string_view> SimpleCondition(std::string_view body) {
  if (!StartsWithNoCase(body, "if ") || !EndsWithNoCase(body, kKeep)) return std::nullopt;
  // The text between "if " and the tail, trimmed, e.g. "if P(V10) then '1' else '0' fi" gives
  // "P(V10)".
  const std::string_view condition = Trim(body.substr(3, body.size() - 3 - kKeep.size()));
  // A condition holding "then" is no plain condition: an if inside it.
  for (size_t i = 0; i + 4 <= condition.size(); ++i)
    if (EqualsNoCase(condition.substr(i, 4), "then")) return std::nullopt;
  // A body such as "if  then '1' else '0' fi" has no condition and is not treated as simple.
  if (condition.empty()) return std::nullopt;
  return condition;
}

}  // namespace

std::optional<SequentialQuery> ReadSequentialQuery(std::string_view expression) {
  if (!expression.starts_with('?')) return std::nullopt;
  AnswerList lines = SplitLines(expression.substr(1));
  // resize pads with empty entries, so the indexes 0..3 below stay in bounds for any line count.
  lines.resize(4);
  return SequentialQuery{lines[0].text, lines[1].text, lines[2].text, lines[3].text};
}

std::string WriteSequentialQuery(const SequentialQuery& query) {
  return "?" + query.format + "\r\n" + query.lowest + "\r\n" + query.highest + "\r\n" + query.base + "\r\n";
}

SequentialFormat ReadSequentialFormat(std::string_view format) {
  SequentialFormat read;
  format = Trim(format);
  if (format.starts_with('*')) {
    read.all_occurrences = true;
    format.remove_prefix(1);
  }
  // The "!" is removed once, after a possible "*", matching the "*!" order that
  // WriteSequentialFormat writes.
  if (format.starts_with('!')) format.remove_prefix(1);
  format = Trim(format);
  // Outer parentheses are dropped only when the first one closes at the very end, so "(a) and (b)"
  // keeps them.
  if (format.starts_with('(') && ClosingParenthesis(format, 0) == format.size() - 1)
    format = Trim(format.substr(1, format.size() - 2));
  read.body = std::string(format);
  return read;
}

std::string WriteSequentialFormat(std::string_view body, bool all_occurrences, bool enclose) {
  std::string format = all_occurrences ? "*!" : "!";
  if (enclose) {
    format += '(';
    format += body;
    format += ')';
  } else {
    format += body;
  }
  return format;
}

std::string JoinConditions(std::string_view condition, std::string_view earlier_body) {
  earlier_body = Trim(earlier_body);
  // Example: "A(V5)" with the earlier body "if P(V7) then '1' else '0' fi" gives "if (A(V5)) and
  // (P(V7)) then '1' else '0' fi".
  if (const auto earlier = SimpleCondition(earlier_body))
    return "if (" + std::string(condition) + ") and (" + std::string(*earlier) + ")" + std::string(kKeep);
  // Any other earlier body is nested whole after "then", so its own output decides once the new
  // condition holds.
  return "if " + std::string(condition) + " then " + std::string(earlier_body) + " else '0' fi";
}

}  // namespace talum
