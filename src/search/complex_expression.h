#pragma once
// The complex search's expression: term rows, each of its own search kind, with
// its own truncation, qualifier and operator to the next row, composed into one
// expression of the search language.

#include <string>
#include <string_view>
#include <vector>

#include "search/query_builder.h"
#include "search/search_settings.h"

namespace talum {

struct ComplexRow {
  int kind = -1;          // index of the search kind; -1: an empty row
  std::string term;       // UTF-8
  bool truncate = true;
  int qualifier = -1;     // index of the qualifier; -1: none
  int op = 1;             // to the next row: 0 "+" (or), 1 "*" (and), 2 "^" (and not)
};

// A row given the search kind `kind`: its term cleared, truncated, the first
// qualifier when the kind is the qualified one and qualifiers exist, joined to
// the next row with "and".
ComplexRow ComplexRowOfKind(int kind, const SearchSettings& settings);

struct ComposedComplex {
  enum class Outcome {
    kComposed,
    kReference,  // a row's term begins with "#": `term` names it, nothing is run
    kEmpty,      // no row gives a term
  };
  Outcome outcome = Outcome::kEmpty;
  std::string expression;
  std::string term;                 // the blocking reference
  std::vector<std::string> terms;   // the terms of the rows that gave some, for the found words
};

// Rows without a kind or a term give nothing. Consecutive rows of one kind
// stand together inside one pair of parentheses, a change of kind closes and
// opens them around the operator of the row before; the last row's operator is
// never used. A kind with an expansion (`ItemAdv`) searches every heading the
// expansion database gives for the term, joined with "+"; a truncated keyword
// (the qualifier prefix) loses its ending when `DeflexKW` is set. The whole is
// put in parentheses.
ComposedComplex ComposeComplexExpression(const std::vector<ComplexRow>& rows, const SearchSettings& settings,
                                         TermExpansion& expansion, std::string_view database);

}  // namespace talum
