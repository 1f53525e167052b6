#pragma once
// The search language: terms in double quotes ("K=WORD", "$" at the end truncates),
// "+" or, "*" and, "^" and not, "(F)" same field occurrence, "(G)" same field,
// " . " the next word in the same occurrence, parentheses. A term may be followed
// by "/(" and a comma-separated list of field tags ")": it is then found only in
// those fields ("K=WAR"/(200) finds the word in titles only).
//
// Precedence, tightest first: (F) (G) . ; then * ^ ; then +. Operators of one
// level group from the left. Terms are compared upper-cased.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/store.h"
#include "server/work_budget.h"

namespace talum {

constexpr size_t kMaxExpressionBytes = 64 * 1024;
constexpr int kMaxExpressionDepth = 64;       // nested parentheses
constexpr size_t kMaxTermTags = 32;           // tags of one field qualifier
constexpr size_t kMaxExpressionTerms = 2048;
// Postings one dictionary look-up of a format on the server reads at most.
constexpr size_t kMaxSearchPostings = 8 * 1024 * 1024;

struct SearchNode {
  enum class Kind { kTerm, kOr, kAnd, kNot, kSameOccurrence, kSameField, kAdjacent };
  Kind kind = Kind::kTerm;
  std::string term;        // kTerm: upper-cased, without "$"
  bool truncated = false;  // kTerm: "$" at the end
  std::vector<int32_t> tags;  // kTerm: the fields it is looked for in; empty for all
  int left = -1;           // operators: node indexes of the operands
  int right = -1;
};

struct SearchExpression {
  std::vector<SearchNode> nodes;
  int root = -1;
};

// Parses text; 0 and the tree, or -4 (with the reason in error) when malformed.
int ParseSearchExpression(std::string_view text, SearchExpression& expression,
                          std::string* error = nullptr);

// A term of an expression joined by "+", "*" and "^" (the full-text search's),
// kept for ranking: the term as the search looked it up, the number of records
// holding it, and (read for the ranking, not by the search) postings of it.
struct KeptTerm {
  std::string term;        // upper-cased, without "$"
  bool truncated = false;  // every term it begins
  std::vector<int32_t> tags;  // the fields it is looked for in; empty for all
  size_t records = 0;
  std::vector<Posting> postings;  // in (MFN, tag, occurrence, position) order
};

// Evaluates a parsed expression: the MFNs found, ascending. Spends the postings it
// reads from the budget; returns 0, or -7 when the budget is spent. With `kept`,
// the terms that are operands of "+", "*" and "^" (or the whole expression) are
// listed there in the order they are read, without postings: keeping every
// posting of a common word would cost more than reading those of the hits again.
int EvaluateSearch(const SearchExpression& expression, PostingSource& source,
                   std::vector<int32_t>& mfns, WorkBudget& budget, std::vector<KeptTerm>* kept = nullptr);

// Parses and evaluates; 0, -4 or -7.
int RunSearch(std::string_view text, PostingSource& source, std::vector<int32_t>& mfns,
              WorkBudget& budget, std::vector<KeptTerm>* kept = nullptr);

}  // namespace talum
