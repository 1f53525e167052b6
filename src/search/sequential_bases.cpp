/*
 * Lists the history rows a sequential search may narrow within, stopping at the first unused row
 * and skipping "!" expressions.
 */
#include "search/sequential_bases.h"

namespace talum {

std::vector<int> SequentialBaseRows(const QueryHistory& history, std::string_view database) {
  std::vector<int> rows;
  for (int number = 1; number <= QueryHistory::kRows && history.Used(number); ++number) {
    const QueryRow& row = history.Row(number);
    if (row.database == database && row.hits > 0 && !row.expression.starts_with('!')) rows.push_back(number);
  }
  return rows;
}

}  // namespace talum
