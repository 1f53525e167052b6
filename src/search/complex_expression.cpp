/*
 * Turns the complex search's term rows into one search-language expression, in row order. Entries
 * gives each row its own term, or the headings an enabled expansion yields.
 * ComposeComplexExpression wraps each run of one kind in parentheses, quotes every entry with the
 * kind's prefix and truncation, and joins rows with the previous row's operator.
 */
#include "search/complex_expression.h"

#include "records/deflexion.h"
#include "search/quoted_term.h"

namespace talum {
namespace {

// The row's entries: its term, or every heading the expansion gives for it.
std::vector<std::string> Entries(const ComplexRow& row, const SearchKind& kind, TermExpansion& expansion,
                                 std::string_view database) {
  const ExpansionSettings settings = ReadExpansionSettings(kind.expansion, database);
  if (!settings.enabled) return {row.term};
  // The expansion is asked for the kind's prefix joined to the term, in the expansion's own
  // database; when it yields no heading, the row still searches its own term.
  std::vector<std::string> list =
      ExpansionList(row.term, expansion.Expand(settings.database, settings.prefix + row.term, settings.format));
  if (list.empty()) list.push_back(row.term);
  return list;
}

}  // namespace

ComposedComplex ComposeComplexExpression(const std::vector<ComplexRow>& rows, const SearchSettings& settings,
                                         TermExpansion& expansion, std::string_view database) {
  using Outcome = ComposedComplex::Outcome;
  ComposedComplex composed;
  const ComplexRow* previous = nullptr;
  for (const ComplexRow& row : rows) {
    // A '#' term stops composing at once, even after rows were already composed and before the
    // row's kind is checked, so nothing is run.
    if (row.term.starts_with('#')) return {Outcome::kReference, {}, row.term, {}};
    if (row.kind < 0 || static_cast<size_t>(row.kind) >= settings.kinds.size() || row.term.empty()) continue;
    const SearchKind& kind = settings.kinds[static_cast<size_t>(row.kind)];
    std::string& expression = composed.expression;
    if (previous == nullptr) {
      expression += '(';
    } else {
      // With kinds A, A, B and operators op1, op2 the text so far is "(a op1 a) op2 (b". An
      // operator outside 0 to 2 adds nothing.
      const bool other_kind = previous->kind != row.kind;
      if (other_kind) expression += ')';
      if (previous->op >= 0 && previous->op < 3) expression += kOperators[static_cast<size_t>(previous->op)];
      if (other_kind) expression += '(';
    }
    const std::vector<std::string> entries = Entries(row, kind, expansion, database);
    const bool deflect = settings.deflex_keywords && row.truncate && kind.prefix == settings.qualifier_prefix;
    const bool qualified = row.qualifier >= 0 && static_cast<size_t>(row.qualifier) < settings.qualifiers.size();
    if (entries.size() > 1) expression += '(';
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i > 0) expression += '+';
      expression += QuotedTerm(kind.prefix, deflect ? RemoveEnding(entries[i]) : entries[i], row.truncate);
      // The qualifier follows every entry, not the group: two headings give "(e1 q + e2 q)".
      if (qualified) expression += settings.qualifiers[static_cast<size_t>(row.qualifier)].value;
    }
    if (entries.size() > 1) expression += ')';
    composed.terms.push_back(row.term);
    previous = &row;
  }
  if (composed.expression.empty()) return composed;
  // Each run of rows of one kind stands in parentheses, and so does the whole.
  composed.expression = "(" + composed.expression + "))";
  composed.outcome = Outcome::kComposed;
  return composed;
}

ComplexRow ComplexRowOfKind(int kind, const SearchSettings& settings) {
  ComplexRow row;
  row.kind = kind;
  const bool qualified = kind >= 0 && static_cast<size_t>(kind) < settings.kinds.size() &&
                         settings.kinds[static_cast<size_t>(kind)].prefix == settings.qualifier_prefix;
  row.qualifier = qualified && !settings.qualifiers.empty() ? 0 : -1;
  return row;
}

}  // namespace talum
