#include "search/query_history.h"

#include <algorithm>
#include <cassert>

namespace talum {
namespace {

// A chain of references can double the text at every level (#2 = #1*#1,
// #3 = #2*#2 ...); past this size the expansion fails rather than the client
// running out of memory.
constexpr size_t kMaxExpandedBytes = 1 << 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The row number named by the digits at the start of `text` (with their count
// in `length`), 0 when they name no row.
int RowNumberAt(std::string_view text, size_t& length) {
  length = 0;
  int number = 0;
  while (length < text.size() && IsDigit(text[length])) {
    if (number <= QueryHistory::kRows) number = number * 10 + (text[length] - '0');
    ++length;
  }
  return number <= QueryHistory::kRows ? number : 0;
}

}  // namespace

int QueryHistory::FindFreeRow() const {
  for (int number = 1; number <= kRows; ++number)
    if (!rows_[number].used) return number;
  return 0;
}

QueryRow& QueryHistory::Take(int number) {
  assert(number >= 1 && number <= kRows);
  rows_[number].used = true;
  return rows_[number];
}

const QueryRow& QueryHistory::Row(int number) const {
  assert(number >= 1 && number <= kRows);
  return rows_[number];
}

bool QueryHistory::Used(int number) const {
  return number >= 1 && number <= kRows && rows_[number].used;
}

void QueryHistory::Free(int number) {
  if (number >= 1 && number <= kRows) rows_[number] = QueryRow{};
}

void QueryHistory::Clear() { rows_.fill(QueryRow{}); }

// Expanding a row's expression where it is referred to, depth first, gives the
// same text as rescanning the inserted text from the left.
bool QueryHistory::ExpandInto(std::string_view text, std::vector<int>& open, std::string& out) const {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t mark = text.find('#', pos);
    if (mark == std::string_view::npos) break;
    out.append(text, pos, mark + 1 - pos);
    pos = mark + 1;
    size_t length = 0;
    const int number = RowNumberAt(text.substr(pos), length);
    if (!Used(number)) continue;
    const std::string& inner = rows_[number].expression;
    if (inner.starts_with('?') || inner.starts_with('!')) return false;
    if (std::find(open.begin(), open.end(), number) != open.end()) return false;
    if (out.size() + inner.size() + 2 > kMaxExpandedBytes) return false;
    out.back() = '(';
    open.push_back(number);
    if (!ExpandInto(inner, open, out)) return false;
    open.pop_back();
    out += ')';
    pos += length;
  }
  out.append(text, pos);
  return true;
}

std::optional<std::string> QueryHistory::ExpandReferences(std::string_view expression) const {
  std::string out;
  out.reserve(expression.size());
  std::vector<int> open;
  if (!ExpandInto(expression, open, out)) return std::nullopt;
  return out;
}

}  // namespace talum
