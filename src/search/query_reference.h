#pragma once
// Taking an earlier query into the query terms as "#N" (the query history
// window's select button).

#include <vector>

#include "search/query_history.h"
#include "search/query_terms.h"

namespace talum {

// Whether query `number` can stand in a search expression as "#N": a query
// that found nothing always can; otherwise neither its expression nor that of
// any query its description refers to ("#" and digits, read in turn) may be a
// sequential ("?") or full-text ("!") search.
bool QueryReferable(const QueryHistory& history, int number);

enum class ReferenceCheck {
  kAccepted,
  kNotReferable,       // message 149
  kNoFreeRow,          // message 147: every term row holds a term
  kAlreadyReferenced,  // message 1296: a row holds "#N" already
};

// The checks, in this order, before "#N" goes into the first empty term row.
ReferenceCheck CheckQueryReference(const QueryHistory& history, int number, const std::vector<QueryTerm>& terms);

}  // namespace talum
