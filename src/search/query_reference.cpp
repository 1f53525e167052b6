/*
 * Decides whether an earlier query may be put into the term rows as "#N", and checks the reasons
 * to refuse in a fixed order.
 */
#include "search/query_reference.h"

#include <algorithm>
#include <string>

namespace talum {
namespace {

bool Sequential(const QueryRow& row) { return row.expression.starts_with('?') || row.expression.starts_with('!'); }

}  // namespace

bool QueryReferable(const QueryHistory& history, int number) {
  if (!history.Used(number)) return false;
  const QueryRow& row = history.Row(number);
  // A query with no hits is referable even if it was sequential.
  if (row.hits == 0) return true;
  if (Sequential(row)) return false;
  const std::string& description = row.description;
  for (size_t mark = description.find('#'); mark != std::string::npos; mark = description.find('#', mark + 1)) {
    size_t end = mark + 1;
    while (end < description.size() && description[end] >= '0' && description[end] <= '9') ++end;
    // Only "#" followed by one or two digits counts. "#12" gives end - mark = 3 and is read, while
    // "#123" gives 4 and is skipped, so stoi never sees an empty or over-long number.
    if (end == mark + 1 || end - mark > 3) continue;
    const int referred = std::stoi(description.substr(mark + 1, end - mark - 1));
    if (history.Used(referred) && Sequential(history.Row(referred))) return false;
  }
  return true;
}

ReferenceCheck CheckQueryReference(const QueryHistory& history, int number, const std::vector<QueryTerm>& terms) {
  if (!QueryReferable(history, number)) return ReferenceCheck::kNotReferable;
  if (std::none_of(terms.begin(), terms.end(), [](const QueryTerm& term) { return term.Empty(); }))
    return ReferenceCheck::kNoFreeRow;
  const std::string reference = "#" + std::to_string(number);
  // The texts are compared whole, so "#7" does not match a row holding "#70".
  if (std::any_of(terms.begin(), terms.end(), [&](const QueryTerm& term) { return term.text == reference; }))
    return ReferenceCheck::kAlreadyReferenced;
  return ReferenceCheck::kAccepted;
}

}  // namespace talum
