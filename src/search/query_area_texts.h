#pragma once
// What the query area shows besides the terms: the narrowing selector's
// items, the query selector's item for a query, the hint after a search that
// found nothing, and the query a link of the full display asks for.

#include <string>
#include <string_view>
#include <vector>

#include "search/query_history.h"

namespace talum {

struct QueryItem {
  std::string text;
  int row = 0;  // history row; 0 for "no narrowing"
};

// "No narrowing" (message 43) first, then every used row, in row order, whose
// expression is not a full-text search and that either found something or
// belongs to another database: description - hits - database.
std::vector<QueryItem> NarrowItems(const QueryHistory& history, std::string_view database,
                                   std::string_view no_narrowing);

// The query selector's item for history row `row`: description - hits.
std::string QueryItemText(const QueryRow& row);

struct HintTexts {
  std::string heading;       // message 871
  std::string narrowed;      // message 872
  std::string op;            // message 873, followed by the operator's name
  std::string exact;         // message 874
  std::string restricted;    // message 933
};

struct HintCauses {
  bool narrowed = false;
  int op = 0;                 // index of the operator used
  std::string operator_name{};  // its caption in the operator group
  bool exact = false;
  bool restricted = false;
};

// The lines of the hint box after a search that found nothing; empty when
// nothing but plain terms with the first operator and truncation were used.
std::vector<std::string> HintLines(const HintCauses& causes, const HintTexts& texts);

// A search asked for by a link: the expression quoted, described as the
// quoted expression and message 82 in parentheses, no search kind, the
// expression itself highlighted when it is long enough.
struct LinkQuery {
  std::string expression;
  std::string description;
  std::vector<std::string> highlight_words;
};
LinkQuery MakeLinkQuery(std::string_view expression, std::string_view similar_documents, int min_highlight_length);

}  // namespace talum
