/*
 * Builds the strings the query area's selectors and hint box show, from query history rows and
 * catalogue texts given by the caller. The functions keep no state of their own.
 */
#include "search/query_area_texts.h"

#include <algorithm>

#include "records/code_page.h"
#include "records/text_functions.h"
#include "search/query_terms.h"
#include "station/quoted_term.h"

namespace talum {

std::vector<QueryItem> NarrowItems(const QueryHistory& history, std::string_view database,
                                   std::string_view no_narrowing) {
  std::vector<QueryItem> items{{std::string(no_narrowing), 0}};
  for (int number = 1; number <= QueryHistory::kRows; ++number) {
    if (!history.Used(number)) continue;
    const QueryRow& row = history.Row(number);
    if (row.expression.starts_with('!')) continue;
    // Rows of this database with no hits, or unknown hits below zero, are left out; a row of
    // another database is kept even with none. A row "CAT" with 12 hits in BOOKS shows "CAT - 12 -
    // BOOKS"; unknown hits leave the middle part empty.
    if (row.database == database && row.hits < 1) continue;
    items.push_back({row.description + " - " + (row.hits >= 0 ? std::to_string(row.hits) : std::string()) +
                         " - " + row.database,
                     number});
  }
  return items;
}

std::string QueryItemText(const QueryRow& row) {
  return row.description + " - " + (row.hits >= 0 ? std::to_string(row.hits) : std::string());
}

std::vector<std::string> HintLines(const HintCauses& causes, const HintTexts& texts) {
  std::vector<std::string> lines;
  if (causes.narrowed) lines.push_back(texts.narrowed);
  if (causes.op > 0) lines.push_back(texts.op + " " + causes.operator_name);
  if (causes.exact) lines.push_back(texts.exact);
  if (causes.restricted) lines.push_back(texts.restricted);
  // The heading is added only above at least one cause line.
  if (!lines.empty()) lines.insert(lines.begin(), texts.heading);
  return lines;
}

LinkQuery MakeLinkQuery(std::string_view expression, std::string_view similar_documents, int min_highlight_length) {
  LinkQuery query;
  query.expression = QuotedTerm("", expression, false);
  query.description = query.expression + " (" + std::string(similar_documents) + ")";
  // A negative minimum counts as zero, so every expression is then highlighted; length is counted
  // in characters, not bytes.
  if (Utf8CharacterCount(expression) >= static_cast<size_t>(std::max(min_highlight_length, 0)))
    query.highlight_words.push_back(Utf8UpperCase(expression));
  return query;
}

}  // namespace talum
