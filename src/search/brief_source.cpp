/*
 * Runs the search expression stored in a used history row; any other row number gives -1 and an
 * emptied portion.
 */
#include "search/brief_source.h"

#include "search/query_history.h"
#include "search/search_operation.h"

namespace talum {

int SearchBriefSource::Fetch(int query, int count, int first, SearchPortion& portion) {
  if (query < 1 || query > QueryHistory::kRows || !history_.Used(query)) {
    portion = {};
    return -1;
  }
  return search_.Run(history_.Row(query).expression, count, first, portion);
}

}  // namespace talum
