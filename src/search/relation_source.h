#pragma once
// Where the relations list gets its records: the relation expression searched
// in the relation database with the same result format as every search,
// portion by portion.

#include <string>

#include "search/brief_source.h"
#include "search/query_history.h"
#include "search/search_operation.h"

namespace talum {

class RelationBriefSource : public BriefSource {
 public:
  RelationBriefSource(ExchangeEngine& engine, ServerResources& resources) : search_(engine, resources, history_) {}

  // The expression searched in `database`, its records shown by `brief_format`.
  void SetRelation(const std::string& database, const std::string& expression, const std::string& brief_format);
  const std::string& expression() const { return expression_; }
  // The chosen sort order's format (empty: none) and the hits above which it is dropped.
  void SetSort(const std::string& format, int limit);

  // Any `query`: the list has one result, the relation's.
  int Fetch(int query, int count, int first, SearchPortion& portion) override;

 private:
  QueryHistory history_;  // a relation expression holds no references to queries
  SearchOperation search_;
  std::string expression_;
};

}  // namespace talum
