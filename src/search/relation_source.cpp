/*
 * Feeds the relations list by running the stored relation expression through one search operation,
 * whose query history belongs to this source alone.
 */
#include "search/relation_source.h"

namespace talum {

void RelationBriefSource::SetRelation(const std::string& database, const std::string& expression,
                                      const std::string& brief_format) {
  search_.SetDatabase(database);
  search_.SetBriefFormat(brief_format);
  expression_ = expression;
}

void RelationBriefSource::SetSort(const std::string& format, int limit) {
  search_.SetSortFormat(format);
  search_.SetSortLimit(limit);
}

int RelationBriefSource::Fetch(int, int count, int first, SearchPortion& portion) {
  // Without an expression nothing is searched: the portion is emptied and zero hits are reported.
  if (expression_.empty()) {
    portion = {};
    return 0;
  }
  return search_.Run(expression_, count, first, portion);
}

}  // namespace talum
