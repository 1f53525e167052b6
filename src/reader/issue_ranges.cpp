/*
 * Expands issue lists and composes the periodical issue request. ComposeIssueRequest strips '^'
 * and '%' from each typed row and skips rows with a short year or no issues. When ordering issue
 * by issue, it passes each row the budget still left, so the kMaxOrderIssues cap holds across all
 * rows. One overflowing row discards the whole request.
 */
#include "reader/issue_ranges.h"

#include <cstdint>
#include <optional>

#include "records/text_functions.h"

namespace talum {
namespace {

// Longer numbers would not fit the count; such an item stays as typed.
constexpr size_t kMaxRangeDigits = 18;

struct RangeEnd {
  std::string_view prefix;
  uint64_t number = 0;
};

// A non-digit prefix followed by 1 to kMaxRangeDigits digits.
std::optional<RangeEnd> ReadRangeEnd(std::string_view text) {
  // Walks back over trailing digits. "No12" gives prefix "No" and number 12; "1A2" is rejected
  // because its prefix "1A" holds a digit.
  size_t digits = text.size();
  while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') --digits;
  const std::string_view number = text.substr(digits);
  // At most 18 digits keeps the number below 10^18, so accumulating it in uint64_t cannot
  // overflow.
  if (number.empty() || number.size() > kMaxRangeDigits) return std::nullopt;
  RangeEnd end{text.substr(0, digits), 0};
  for (char c : end.prefix)
    if (c >= '0' && c <= '9') return std::nullopt;
  for (char c : number) end.number = end.number * 10 + static_cast<uint64_t>(c - '0');
  return end;
}

void Append(std::string& list, std::string_view item) {
  if (!list.empty()) list += ',';
  list += item;
}

}  // namespace

ExpandedIssues ExpandIssueList(std::string_view issues, size_t budget) {
  std::string compact;
  for (char c : issues)
    if (c != ' ') compact += c;
  ExpandedIssues expanded;
  size_t start = 0;
  // Using `<=` also reads the item after the last comma. An empty list therefore yields one empty
  // item, which counts as one issue.
  while (start <= compact.size()) {
    size_t end = compact.find(',', start);
    if (end == std::string::npos) end = compact.size();
    const std::string_view item = std::string_view(compact).substr(start, end - start);
    start = end + 1;
    const size_t dash = item.find('-');
    std::optional<RangeEnd> first;
    std::optional<RangeEnd> last;
    if (dash != std::string_view::npos) {
      first = ReadRangeEnd(item.substr(0, dash));
      last = ReadRangeEnd(item.substr(dash + 1));
    }
    if (first && last && first->prefix == last->prefix && first->number <= last->number) {
      // A range adds last-first+1 issues, tested without the +1. With budget 500 and count 0,
      // "1-500" fits (499 < 500) but "1-501" is refused.
      if (last->number - first->number >= budget - expanded.count) {
        expanded.too_many = true;
        return expanded;
      }
      for (uint64_t n = first->number; n <= last->number; ++n) {
        Append(expanded.text, std::string(first->prefix) + std::to_string(n));
        ++expanded.count;
      }
      continue;
    }
    // An item that is not a range needs one free place; once count equals budget, the list is too
    // long.
    if (expanded.count == budget) {
      expanded.too_many = true;
      return expanded;
    }
    Append(expanded.text, item);
    ++expanded.count;
  }
  return expanded;
}

namespace {

// "^" opens a subfield and "%" a part of the issue request: typed, they would
// make parts and issues of their own, past the cap.
std::string WithoutSeparators(std::string_view typed) {
  std::string text;
  for (char c : typed)
    if (c != '^' && c != '%') text += c;
  return text;
}

}  // namespace

IssueRequest ComposeIssueRequest(const std::vector<IssueRow>& typed_rows, bool issue_by_issue) {
  IssueRequest issue_request;
  size_t issues = 0;
  for (const IssueRow& typed : typed_rows) {
    // Separators are stripped before the checks, so the year's length and emptiness are judged on
    // the cleaned text.
    const IssueRow row{WithoutSeparators(typed.year), WithoutSeparators(typed.volume), WithoutSeparators(typed.issues)};
    // The year's length is counted in UTF-8 characters, not bytes.
    if (Utf8CharacterCount(row.year) <= 3 || row.issues.empty()) continue;
    std::string list = row.issues;
    if (issue_by_issue) {
      // Only the budget left after earlier rows is passed on: if 300 issues are already counted,
      // this row may add 200.
      const ExpandedIssues expanded = ExpandIssueList(row.issues, kMaxOrderIssues - issues);
      // Parts already composed are dropped along with the text, so nothing at all is ordered.
      if (expanded.too_many) return {{}, true};
      issues += expanded.count;
      list = expanded.text;
    }
    // Year "2020", no volume and list "1,2" give "^Q2020^H1,2".
    std::string part = "^Q" + row.year;
    if (!row.volume.empty()) part += "^F" + row.volume;
    part += "^H" + list;
    if (!issue_request.text.empty()) issue_request.text += '%';
    issue_request.text += part;
  }
  return issue_request;
}

}  // namespace talum
