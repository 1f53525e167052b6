/*
 * Builds a search expression and its description side by side from the rows of the term grid.
 * Build cleans the rows, then walks them, writing the chosen operator between contributing rows.
 * Each row becomes a checked reference to a history query, a single quoted term (AddTerm) or a
 * parenthesised list of alternatives fetched through the TermExpansion interface
 * (AddExpandedTerm). After the rows, AddKindName adds the kind to the description and Narrow wraps
 * the result in an earlier query. Settings, history, words and expansion are held by reference and
 * must outlive the builder.
 */
#include "search/query_builder.h"

#include <algorithm>

#include "net/commands.h"
#include "net/protocol.h"
#include "records/code_page.h"
#include "records/deflexion.h"
#include "records/record.h"
#include "records/text_functions.h"
#include "station/quoted_term.h"
#include "search/sequential_query.h"

namespace talum {

ExpansionSettings ReadExpansionSettings(std::string_view item_adv, std::string_view current_database) {
  ExpansionSettings settings;
  if (item_adv.empty()) return settings;
  settings.enabled = true;
  const size_t first = item_adv.find(',');
  // For "thes,K=,brief" the database is "THES", the prefix "K=" and the format "brief"; an empty
  // first part falls back to the current database as given, not upper-cased. With fewer than two
  // commas prefix and format stay empty, and the format keeps any further commas.
  settings.database = Utf8UpperCase(item_adv.substr(0, first));
  if (settings.database.empty()) settings.database = current_database;
  if (first == std::string_view::npos) return settings;
  const size_t second = item_adv.find(',', first + 1);
  if (second == std::string_view::npos) return settings;
  settings.prefix = item_adv.substr(first + 1, second - first - 1);
  settings.format = item_adv.substr(second + 1);
  return settings;
}

std::string EngineTermExpansion::Expand(std::string_view database, std::string_view key,
                                        std::string_view format) {
  AnswerList postings;
  AnswerList texts;
  // A failed exchange gives an empty text, which makes ExpansionList empty and Build fall back to
  // the plain term.
  if (ReadPostingsFormatted(engine_, database, key, 1, postings, texts, format, 1) != kExchangeOk) return {};
  std::string text;
  for (const TaggedLine& line : texts) {
    // Lines are joined with the one-line LF byte, which ExpansionList splits on again.
    if (!text.empty()) text += kOneLineLf;
    text += line.text;
  }
  return text;
}

std::vector<std::string> ExpansionList(std::string_view term, std::string_view formatted) {
  std::vector<std::string> list;
  AnswerList lines;
  SplitLinesInto(formatted, lines, kOneLineCr, kOneLineLf);
  for (const TaggedLine& line : lines) {
    // The text may hold real line breaks as well as their one-line bytes.
    for (const TaggedLine& part : SplitLines(line.text))
      if (!part.text.empty()) list.push_back(Utf8UpperCase(part.text));
  }
  if (list.empty()) return list;
  std::string upper = Utf8UpperCase(term);
  // The term is compared and inserted upper-cased: term "cat" with lines "FELINE" and "CATS" gives
  // "CAT", "FELINE", "CATS".
  if (std::find(list.begin(), list.end(), upper) == list.end()) list.insert(list.begin(), std::move(upper));
  return list;
}

TermCleaning QueryBuilder::Cleaning(const QueryOptions& options) const {
  const SearchKind* kind = Kind(options);
  const bool expanded = kind != nullptr && !kind->expansion.empty();
  // Ending removal is chosen only for truncated searches with the qualifier selector enabled, the
  // deflexion setting on and no expansion for the kind.
  if (options.qualifier_enabled && settings_.deflex_keywords && options.truncate && !expanded)
    return TermCleaning::kRemoveEndingsThenByPrefix;
  return options.truncate ? TermCleaning::kByPrefix : TermCleaning::kExact;
}

const SearchKind* QueryBuilder::Kind(const QueryOptions& options) const {
  // A kind of -1 or past the end of the list gives no kind.
  if (options.kind < 0 || static_cast<size_t>(options.kind) >= settings_.kinds.size()) return nullptr;
  return &settings_.kinds[static_cast<size_t>(options.kind)];
}

const Qualifier* QueryBuilder::RowQualifier(const QueryTerm& row) const {
  if (row.qualifier < 0 || static_cast<size_t>(row.qualifier) >= settings_.qualifiers.size()) return nullptr;
  return &settings_.qualifiers[static_cast<size_t>(row.qualifier)];
}

BuiltQuery QueryBuilder::Build(std::vector<QueryTerm>& rows, const QueryOptions& options) {
  // Cleaning comes first and works in place, so the caller's rows hold the cleaned text
  // afterwards.
  CleanTerms(rows, Cleaning(options));
  // An index outside the group is pulled to its nearest end: 7 becomes 4, -1 becomes 0.
  const int op = std::clamp(options.op, 0, kOperatorCount - 1);
  const SearchKind* kind = Kind(options);
  const ExpansionSettings expansion =
      kind != nullptr ? ReadExpansionSettings(kind->expansion, database_) : ExpansionSettings{};

  BuiltQuery query;
  bool first = true;
  // first turns false only when a row contributes, so skipped empty rows and cleared references
  // never leave a leading operator.
  auto add_operator = [&] {
    if (!first) {
      query.expression += kOperators[op];
      query.description += ' ';
      query.description += words_.operators[op];
      query.description += ' ';
    }
    first = false;
  };
  for (QueryTerm& row : rows) {
    if (row.Empty()) continue;
    if (row.IsReference()) {
      // The text after the first character must equal a used row's number as written by to_string,
      // so a reference written "#03" names no query and is cleared.
      const std::string_view number = std::string_view(row.text).substr(1);
      bool named = false;
      for (int n = 1; n <= QueryHistory::kRows && !named; ++n)
        named = history_.Used(n) && std::to_string(n) == number;
      if (!named) {
        row.text.clear();
        continue;
      }
      add_operator();
      query.expression += row.text;
      query.description += row.text;
      continue;
    }
    std::vector<std::string> list;
    // The lookup key is the kind's expansion prefix followed by the cleaned term.
    if (expansion.enabled)
      list = ExpansionList(row.text, expansion_.Expand(expansion.database, expansion.prefix + row.text,
                                                       expansion.format));
    add_operator();
    if (list.empty()) {
      AddTerm(row, options, query);
    } else {
      AddExpandedTerm(row, list, options, query);
    }
    // References do not set this, so a query made only of references gets no kind name.
    query.plain_terms = true;
  }
  if (query.plain_terms) AddKindName(options, query);
  // Narrowing is skipped when nothing contributed, which keeps both strings empty.
  if (options.narrow > 0 && history_.Used(options.narrow) && !query.expression.empty())
    Narrow(options.narrow, query);
  return query;
}

void QueryBuilder::AddTerm(const QueryTerm& row, const QueryOptions& options, BuiltQuery& query) {
  const SearchKind* kind = Kind(options);
  const bool rubricator = kind != nullptr && kind->dictionary_type == kRubricatorDictionary;
  // A short keyword truncated would bring in too many words.
  const bool short_keyword = !settings_.kinds.empty() && row.prefix == settings_.kinds.front().prefix &&
                             Utf8CharacterCount(row.text) < static_cast<size_t>(std::max(settings_.min_keyword_length, 0));
  const bool truncate = options.truncate && !rubricator && !short_keyword;
  query.expression += QuotedTerm(row.prefix, row.text, truncate);
  query.description += '"' + row.text + (truncate ? "$\"" : "\"");
  // The qualifier's value follows the quoted term in the expression only; the description does not
  // show it.
  if (const Qualifier* qualifier = RowQualifier(row)) query.expression += qualifier->value;
}

void QueryBuilder::AddExpandedTerm(const QueryTerm& row, const std::vector<std::string>& list,
                                   const QueryOptions& options, BuiltQuery& query) {
  const bool deflect = options.qualifier_enabled && settings_.deflex_keywords && options.truncate;
  const Qualifier* qualifier = RowQualifier(row);
  query.expression += '(';
  query.description += '(';
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) {
      // Alternatives are always joined with the first operator, whatever operator joins the rows,
      // and each is truncated by the option alone, without the rubricator and short-keyword checks
      // of AddTerm.
      query.expression += kOperators[0];
      query.description += ' ';
      query.description += words_.operators[0];
      query.description += ' ';
    }
    const std::string term = deflect ? RemoveEnding(list[i]) : list[i];
    query.expression += QuotedTerm(row.prefix, term, options.truncate);
    query.description += '"' + term + (options.truncate ? "$\"" : "\"");
    if (qualifier != nullptr) query.expression += qualifier->value;
  }
  query.expression += ')';
  query.description += ')';
}

void QueryBuilder::AddKindName(const QueryOptions& options, BuiltQuery& query) const {
  const SearchKind* kind = Kind(options);
  if (kind == nullptr) return;
  query.description += " (";
  query.description += kind->name;
  // Qualifier index 0 is not named; a higher valid index adds the qualifying word and the
  // qualifier's name inside the parentheses.
  const bool other_qualifier = options.qualifier_enabled && options.qualifier > 0 &&
                               static_cast<size_t>(options.qualifier) < settings_.qualifiers.size();
  if (other_qualifier) {
    query.description += ' ';
    query.description += words_.qualified_by;
    query.description += ' ';
    query.description += settings_.qualifiers[static_cast<size_t>(options.qualifier)].name;
  }
  query.description += ')';
}

// An earlier sequential search keeps its condition and record range and gets
// the new expression joined to its base expression.
void QueryBuilder::Narrow(int number, BuiltQuery& query) const {
  const QueryRow& row = history_.Row(number);
  // An expression not starting with '?' is an ordinary query: row 2 and expression E give
  // "#2*(E)", described with the second operator's word.
  if (!row.expression.starts_with('?')) {
    const std::string reference = "#" + std::to_string(number);
    query.expression = reference + "*(" + query.expression + ")";
    query.description = reference + " " + words_.operators[1] + " (" + query.description + ")";
    return;
  }
  SequentialQuery sequential = *ReadSequentialQuery(row.expression);
  std::string& base = sequential.base;
  // A base B becomes "(B)*(E)"; an empty base is simply replaced by E.
  base = base.empty() ? query.expression : "(" + base + ")*(" + query.expression + ")";
  query.expression = WriteSequentialQuery(sequential);
  query.description += " (" + words_.in_result_of + " " + row.description + ")";
}

}  // namespace talum
