#pragma once
// Where the brief list gets the records of a query: the search operation run
// again for a portion of the result, or a test double.

#include "search/result_cache.h"

namespace talum {

class QueryHistory;
class SearchOperation;

class BriefSource {
 public:
  virtual ~BriefSource() = default;
  // Runs query `query` (a history row) for `count` records from position
  // `first` (1-based) into `portion`; the hit count, or -1 on a failure.
  virtual int Fetch(int query, int count, int first, SearchPortion& portion) = 0;
};

// The search operation over the expression the history holds for the query.
class SearchBriefSource : public BriefSource {
 public:
  SearchBriefSource(const QueryHistory& history, SearchOperation& search) : history_(history), search_(search) {}
  int Fetch(int query, int count, int first, SearchPortion& portion) override;

 private:
  const QueryHistory& history_;
  SearchOperation& search_;
};

}  // namespace talum
