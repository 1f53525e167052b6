/*
 * Turns saved queries, similar-document lines and reader recommendations into search expressions
 * with descriptions. The similar-documents query joins quoted terms with an operator chosen by the
 * kind's logic index, and builds the description and highlight words in the same pass. The
 * recommendation runs one search in the reader database and takes its expression from the answer.
 */
#include "search/ready_queries.h"

#include <algorithm>

#include "net/commands.h"
#include "net/protocol.h"
#include "records/code_page.h"
#include "records/record.h"
#include "records/text_functions.h"
#include "search/query_builder.h"
#include "search/query_messages.h"
#include "station/message_catalogue.h"
#include "station/quoted_term.h"

namespace talum {

std::optional<ReadyQuery> ReadSavedQuery(std::string_view expression, std::string_view description) {
  if (Trim(expression).empty()) return std::nullopt;
  ReadyQuery query;
  // Only a sequential expression (starting with '?') has its separators converted; any other is
  // kept as given.
  query.expression = expression.starts_with('?') ? GroupSepToCr(expression) : std::string(expression);
  query.description = description.empty() ? std::string(expression) : std::string(description);
  return query;
}

std::optional<ReadyQuery> SimilarDocumentsQuery(const SimilarityKind& kind, const std::vector<std::string>& lines,
                                                const MessageCatalogue& catalogue, int min_highlight_length) {
  // A logic index outside the operator table falls back to operator 0.
  const size_t op = kind.logic >= 0 && kind.logic < kOperatorCount ? static_cast<size_t>(kind.logic) : 0;
  const std::string operator_text = " " + std::string(Trim(kOperators[op])) + " ";
  const std::string operator_word = " " + catalogue.Message(msg::kOperatorWords[op]) + " ";
  ReadyQuery query;
  std::string terms;
  for (const std::string& line : lines) {
    if (Trim(line).empty()) continue;
    // The operator goes only between terms, never before the first.
    if (!query.expression.empty()) {
      query.expression += operator_text;
      terms += operator_word;
    }
    // Double quotes are removed from prefix, line and suffix together before the whole is quoted.
    query.expression += '"' + WithoutDoubleQuotes(kind.prefix + line + kind.suffix) + '"';
    terms += line;
    if (Utf8CharacterCount(line) >= static_cast<size_t>(std::max(min_highlight_length, 0)))
      query.highlight_words.push_back(Utf8UpperCase(line));
  }
  if (query.expression.empty()) return std::nullopt;
  query.description = catalogue.Message(msg::kSimilarDocuments) + " - " + kind.name + ": " + terms;
  return query;
}

std::optional<std::string> RecommendationExpression(ExchangeEngine& engine, std::string_view reader_database,
                                                    std::string_view prefix, std::string_view identifier,
                                                    std::string_view format_name) {
  AnswerList answer;
  const int result = Search(engine, reader_database, QuotedTerm(prefix, identifier, false), 1, answer,
                            "@" + std::string(format_name), 1);
  // Needs a good exchange, at least three answer lines and "0" in the first line; the expression
  // is read from the third.
  if (result != kExchangeOk || answer.size() < 3 || answer[0].text != "0") return std::nullopt;
  const std::string expression(Trim(DecodeLineBreaks(answer[2].text)));
  if (expression.empty()) return std::nullopt;
  return expression;
}

}  // namespace talum
