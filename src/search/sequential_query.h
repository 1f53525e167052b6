#pragma once
// A sequential search expression: "?" and four lines, each ended by CR LF: the
// format that gives '1' for the records to keep, the lowest and the highest MFN
// to read, and the base expression whose hits alone are read (empty: every
// record in the range). The narrowing of the query area, the sequential search
// dialog and the restrictions read and write it here.

#include <optional>
#include <string>
#include <string_view>

namespace talum {

struct SequentialQuery {
  std::string format;
  std::string lowest;
  std::string highest;
  std::string base;
};

// The parts of an expression that begins with "?"; nothing for any other.
// Missing lines are empty; lines past the fourth are not read.
std::optional<SequentialQuery> ReadSequentialQuery(std::string_view expression);
// "?" and the four parts, each followed by CR LF.
std::string WriteSequentialQuery(const SequentialQuery& query);

// The marks ahead of a sequential format: "!" (always written) and "*" ahead
// of it for every occurrence; the body follows them.
struct SequentialFormat {
  bool all_occurrences = false;
  std::string body;  // without the marks and without one pair of enclosing parentheses
};
SequentialFormat ReadSequentialFormat(std::string_view format);
// "*" when all occurrences, "!", then the body, in parentheses when `enclose`.
std::string WriteSequentialFormat(std::string_view body, bool all_occurrences, bool enclose);

// The body that keeps the records for which both `condition` (a condition of
// the format language) and the earlier body hold. When the earlier body is
// exactly "if C then '1' else '0' fi" the two conditions are joined as
// "(condition) and (C)"; any other body (a nested or tagged condition) is kept
// whole inside "if condition then ... else '0' fi", so no part of it is lost.
std::string JoinConditions(std::string_view condition, std::string_view earlier_body);

}  // namespace talum
