/*
 * Builds the search expression, its description and the words to highlight from a request's search
 * form. Each parameter whose name contains the configured search name is a condition. The text
 * before that name is a stem that prefixes the names of the condition's companion parameters, such
 * as rule, prefix, qualifier, truncation, logic and display name. Conditions combine in the order
 * read. A key serves when none gave terms, a ready-made expression goes in front, and extra
 * highlight words come from the mark-words parameter.
 */
#include "web/navigator_search.h"

#include "records/code_page.h"
#include "records/text_functions.h"
#include "records/word_split.h"
#include "station/quoted_term.h"

namespace talum {
namespace {

// Maps a condition's logic number to the text placed between its terms. Any number but 1, 2 or 3
// gives '+'.
std::string TermOperator(int logic) {
  switch (logic) {
    case 1:
      return "*";
    case 2:
      return " . ";
    case 3:
      return "^";
    default:
      return "+";
  }
}

std::vector<std::string> ConditionTerms(int rule, const std::string& value, std::span<const std::string> selected,
                                        const SearchWordRules& rules) {
  // Rule 4 takes the selected results, and rule 2 the value up to its first blank. Rules 1 and 3
  // take the value's upper-cased words without stop words, and any other rule takes the value
  // whole.
  if (rule == 4) return {selected.begin(), selected.end()};
  if (rule == 2) return {value.substr(0, value.find(' '))};
  if (rule == 1 || rule == 3) {
    std::vector<std::string> words;
    for (const TaggedLine& word : SplitWords(Utf8UpperCase(value), rules.stop_words, rule == 3))
      words.push_back(word.text);
    return words;
  }
  return {value};
}

}  // namespace

NavigatorSearch BuildNavigatorSearch(const NavigatorRequest& request, const NavigatorNames& names,
                                     std::span<const std::string> selected, const SearchWordRules& rules) {
  NavigatorSearch search;
  const std::string& condition_name = names.Name(NavParam::kSearch);
  // The default is 1, so conditions join with '*' unless this parameter is 0. For a condition
  // named exactly the search name, the stem is empty, so this parameter also picks its term
  // operator.
  const bool or_conditions = request.Integer(names.Name(NavParam::kLogic), 1) == 0;
  for (const auto& [name, value] : request.parameters) {
    const size_t at = name.find(condition_name);
    if (condition_name.empty() || at == std::string::npos) continue;
    const std::string stem = name.substr(0, at);
    const auto companion = [&](NavParam p) { return request.Value(stem + names.Name(p)); };
    const int rule = request.Integer(stem + names.Name(NavParam::kTrmRule), 0);
    // Set for each condition, so it ends up holding the last condition's rule.
    search.selected_rule = rule == 4;
    // A condition the reader left empty is passed over: a form of several
    // conditions must not lose the later ones because an earlier one is blank.
    if (Trim(value).empty() && rule != 4) continue;
    const std::string prefix = companion(NavParam::kPrefix);
    const std::string qualifier = companion(NavParam::kQualifier);
    const bool truncate = companion(NavParam::kTruncate) == "1";
    const std::string op = TermOperator(request.Integer(stem + names.Name(NavParam::kLogic), 0));
    std::string expression, words;
    for (const std::string& term : ConditionTerms(rule, value, selected, rules)) {
      if (term.empty()) continue;
      if (!expression.empty()) expression += op;
      // Example: terms 'WAR' and 'PEACE' with logic 1 give the two quoted terms joined by '*',
      // each followed by '/(q)' when a qualifier q is set.
      expression += QuotedTerm(prefix, term, truncate);
      if (!qualifier.empty()) expression += "/(" + WithoutDoubleQuotes(qualifier) + ")";
      words += (words.empty() ? "" : " ") + term;
      if (static_cast<int>(Utf8CharacterCount(term)) >= rules.min_highlight_length)
        search.highlight_words.push_back(Utf8UpperCase(term));
    }
    if (expression.empty()) continue;
    const std::string description = companion(NavParam::kSearchName) + ": " + words;
    if (search.expression.empty()) {
      search.expression = expression;
      search.description = description;
    } else {
      // Each further condition wraps what came before: '(E1)*(E2)', then '((E1)*(E2))*(E3)'.
      // Descriptions join with ';  '.
      search.expression = "(" + search.expression + ")" + (or_conditions ? "+" : "*") + "(" + expression + ")";
      search.description += ";  " + description;
    }
  }
  if (search.expression.empty()) {
    // The key is used only when no condition gave terms.
    if (const std::string* key = request.Find(names.Name(NavParam::kKey)); key && !key->empty())
      search.expression = QuotedTerm("", *key, false);
  }
  const std::string ready = request.Value(names.Name(NavParam::kSexp));
  if (!ready.empty()) {
    // The ready expression goes in front of the built one, and the query text is noted in the
    // description.
    search.expression = search.expression.empty() ? ready : "(" + ready + ") * (" + search.expression + ")";
    const std::string query = request.Value(names.Name(NavParam::kQuery));
    if (!query.empty()) search.description += " (Уточняемый запрос: " + query + ")";
  }
  const std::string mark_text = request.Value(names.Name(NavParam::kMarkWords));
  // Example: 'war | peace||' gives 'WAR' and 'PEACE'; empty pieces are skipped.
  for (std::string_view rest = mark_text; !rest.empty();) {
    const size_t bar = rest.find('|');
    const std::string_view word = Trim(rest.substr(0, bar));
    if (!word.empty()) search.highlight_words.push_back(Utf8UpperCase(word));
    rest.remove_prefix(bar == std::string_view::npos ? rest.size() : bar + 1);
  }
  return search;
}

}  // namespace talum
