#pragma once
// The earlier queries a sequential search may read within.

#include <string_view>
#include <vector>

#include "search/query_history.h"

namespace talum {

// History rows from 1 up to the first free one that found records in
// `database` and are no full-text searches. Another database's query would
// search this one with that one's terms, so it is not offered.
std::vector<int> SequentialBaseRows(const QueryHistory& history, std::string_view database);

}  // namespace talum
