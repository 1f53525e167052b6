#pragma once
// The query history: the queries run in this session, numbered 1 to 99 in
// the order rows were taken (a freed row is taken again first). A query is
// referred to as "#N" inside later expressions and by the query selector, the
// narrowing selector and the brief list. Rows live while the program runs.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talum {

struct QueryRow {
  bool used = false;
  std::string database;
  int hits = -1;                 // -1 until the search answered (shown empty)
  std::string description;       // the readable form of the query
  std::string expression;        // the search expression, references not expanded
  int kind = -1;                 // index of the search kind used; -1 for none
  std::vector<std::string> highlight_words;  // upper case, for the full display
};

class QueryHistory {
 public:
  static constexpr int kRows = 99;

  // The first free row (1 to 99), 0 when every row is used.
  int FindFreeRow() const;
  // Row `number` (1 to 99). Taking a row marks it used.
  QueryRow& Take(int number);
  const QueryRow& Row(int number) const;
  bool Used(int number) const;
  void Free(int number);
  void Clear();

  // The expression with every "#N" (N > 0 a used row) replaced by "(" + the
  // expression of row N + ")", scanning on right after the "#" replaced so
  // that references inside the inserted text are expanded too. A "#" not
  // followed by the number of a used row stays as it is. Nothing when the
  // expansion cannot be made: a query that refers to itself, directly or
  // through others (so no chain is deeper than the rows), an expansion beyond
  // 1 MiB, or a reference to a sequential ("?") or full-text ("!")
  // query, which no search expression can hold.
  std::optional<std::string> ExpandReferences(std::string_view expression) const;

 private:
  bool ExpandInto(std::string_view text, std::vector<int>& open, std::string& out) const;

  std::array<QueryRow, kRows + 1> rows_{};  // index 0 unused
};

}  // namespace talum
