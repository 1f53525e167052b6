#pragma once
// The issue request of a periodical order, made from the rows of the issue
// dialog: each row with a year of more than 3 characters and an issue list gives
// a part "^Q" year ["^F" volume] "^H" issues; parts are joined with "%". When the
// database orders periodicals issue by issue, the issue list is expanded first:
// blanks removed, comma-separated items, an item "A-B" whose ends are the same
// non-digit prefix followed by digits becomes every number from A to B with that
// prefix. Every issue becomes an order of its own, so the expansion is capped.
// The separators of the issue request ("^", "%") are dropped from what is typed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talum {

// The most issues one periodical order may hold (after expansion, over all rows).
// A typed "1-999999999" must not compose a billion orders.
inline constexpr size_t kMaxOrderIssues = 500;

struct IssueRow {
  std::string year;
  std::string volume;
  std::string issues;
};

// The expansion of one issue list. Items stay as typed when they are no range
// of the form above (1-A3, A3-A1, a range end longer than 18 digits); an item
// with equal ends is the single value; the numbers are written without leading
// zeros. `too_many` when the list would hold more than `budget` issues; `count`
// is the number of issues it holds.
struct ExpandedIssues {
  std::string text;
  size_t count = 0;
  bool too_many = false;
};
ExpandedIssues ExpandIssueList(std::string_view issues, size_t budget = kMaxOrderIssues);

struct IssueRequest {
  std::string text;       // empty: nothing to order
  bool too_many = false;  // more than kMaxOrderIssues issues: nothing is ordered
};
IssueRequest ComposeIssueRequest(const std::vector<IssueRow>& rows, bool issue_by_issue);

}  // namespace talum
