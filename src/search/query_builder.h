#pragma once
// Turning the term grid into a search expression of the server's search
// language and a readable description: terms quoted with their dictionary
// prefixes, truncated or exact, qualified, expanded through an expansion
// database, references to earlier queries, the combination operator between
// them, and the narrowing by an earlier query.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "search/query_history.h"
#include "search/query_terms.h"
#include "search/search_settings.h"

namespace talum {

constexpr int kOperatorCount = 5;
// The combination operators as written into expressions, in the order of the operator group.
inline constexpr std::array<std::string_view, kOperatorCount> kOperators = {"+", "*", "^", "(F)", " . "};

// The catalogue texts a description is made of.
struct QueryWords {
  std::array<std::string, kOperatorCount> operators;  // messages 37, 38, 39, 1019, 1020
  std::string qualified_by;                           // message 637
  std::string in_result_of;                           // message 107
};

// The choices of the query area when the search button is pressed.
struct QueryOptions {
  int op = 0;                      // index in the operator group
  bool truncate = true;            // false: exact search
  int kind = -1;                   // the search kind chosen; -1 none
  bool qualifier_enabled = false;  // the qualifier selector is enabled (a keyword kind)
  int qualifier = -1;              // the qualifier selector's index
  int narrow = 0;                  // history row to narrow by; 0 none
};

// Where a kind's terms are expanded: `ItemAdv`, "database,prefix,format".
struct ExpansionSettings {
  bool enabled = false;
  std::string database;  // upper case; the current database when `ItemAdv` names none
  std::string prefix;
  std::string format;
};
ExpansionSettings ReadExpansionSettings(std::string_view item_adv, std::string_view current_database);

// Looks a term up in the expansion database: the formatted text of the
// records holding `key` (prefix and term), empty when there is none.
class TermExpansion {
 public:
  virtual ~TermExpansion() = default;
  virtual std::string Expand(std::string_view database, std::string_view key, std::string_view format) = 0;
};

class ExchangeEngine;

// The expansion through the server: the first record holding the key,
// formatted with command I.
class EngineTermExpansion : public TermExpansion {
 public:
  explicit EngineTermExpansion(ExchangeEngine& engine) : engine_(engine) {}
  std::string Expand(std::string_view database, std::string_view key, std::string_view format) override;

 private:
  ExchangeEngine& engine_;
};

// The expansion list of a term from the formatted text (bytes 0x1F and 0x1E
// standing for CR and LF): its non-empty lines upper-cased, with the term in
// front when it is not among them. Empty for an empty text.
std::vector<std::string> ExpansionList(std::string_view term, std::string_view formatted);

struct BuiltQuery {
  std::string expression;
  std::string description;
  bool plain_terms = false;  // at least one term that is not a reference was used
};

class QueryBuilder {
 public:
  QueryBuilder(const SearchSettings& settings, const QueryHistory& history, const QueryWords& words,
               TermExpansion& expansion, std::string database)
      : settings_(settings), history_(history), words_(words), expansion_(expansion),
        database_(std::move(database)) {}

  // How the terms are cleaned before a search with these options.
  TermCleaning Cleaning(const QueryOptions& options) const;

  // Cleans the rows (in place, as the grid then shows them), clears the
  // references that name no query, and builds the expression and description;
  // both are empty when no row contributes.
  BuiltQuery Build(std::vector<QueryTerm>& rows, const QueryOptions& options);

 private:
  const SearchKind* Kind(const QueryOptions& options) const;
  const Qualifier* RowQualifier(const QueryTerm& row) const;
  void AddTerm(const QueryTerm& row, const QueryOptions& options, BuiltQuery& query);
  void AddExpandedTerm(const QueryTerm& row, const std::vector<std::string>& list, const QueryOptions& options,
                       BuiltQuery& query);
  void AddKindName(const QueryOptions& options, BuiltQuery& query) const;
  void Narrow(int row, BuiltQuery& query) const;

  const SearchSettings& settings_;
  const QueryHistory& history_;
  const QueryWords& words_;
  TermExpansion& expansion_;
  std::string database_;
};

}  // namespace talum
