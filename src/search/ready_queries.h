#pragma once
// The queries the main window makes without terms: a saved query of the
// library's list, the similar documents of the record shown, and the
// recommended literature of the registered reader. Here what each becomes: its
// expression, description and words to highlight.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"
#include "search/search_settings.h"

namespace talum {

class ExchangeEngine;
class MessageCatalogue;

struct ReadyQuery {
  std::string description;
  std::string expression;
  std::vector<std::string> highlight_words;  // upper case
};

// A saved query (expression and description of the list): a sequential
// search has its lines separated by byte 29, which become carriage returns;
// an empty description is replaced by the expression. None for an empty expression.
std::optional<ReadyQuery> ReadSavedQuery(std::string_view expression, std::string_view description);

// The similar documents of kind `kind` for the lines its format gave for the
// shown record: each non-empty line quoted between the kind's prefix and
// suffix, joined with the kind's operator; the description message 82, " - ",
// the kind's name, ": " and the lines joined with the operator's word; lines of
// at least `min_highlight_length` characters are highlighted. None when no
// line gives a term (an empty term would find every record).
std::optional<ReadyQuery> SimilarDocumentsQuery(const SimilarityKind& kind, const std::vector<std::string>& lines,
                                                const MessageCatalogue& catalogue, int min_highlight_length);

// The reader database's recommendation for reader `identifier`: the format
// file "@" + `format_name` run on the reader's record, searched under `prefix`.
// None when the reader is not found, the search failed or the text is empty.
std::optional<std::string> RecommendationExpression(ExchangeEngine& engine, std::string_view reader_database,
                                                    std::string_view prefix, std::string_view identifier,
                                                    std::string_view format_name);

}  // namespace talum
