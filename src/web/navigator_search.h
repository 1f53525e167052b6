#pragma once
// The search expression of a page's search form (command 2): each condition is
// a parameter whose name holds the search parameter's name ("S21STR"); the text
// before it in the name, followed by the companions' names, names the
// condition's title, term rule, truncation, prefix, qualifier and operator.

#include <span>
#include <string>
#include <vector>

#include "web/navigator_names.h"
#include "web/navigator_request.h"

namespace talum {

struct NavigatorSearch {
  std::string expression;   // empty: nothing to search
  std::string description;  // the conditions as the reader reads them
  std::vector<std::string> highlight_words;
  // Whether the conditions ended on a rule that takes the selected results
  // (rule 4); without an expression that lists no records in MFN order.
  bool selected_rule = false;
};

// What the conditions' words need from the database and the profile.
struct SearchWordRules {
  std::span<const std::string> stop_words;  // upper case
  int min_highlight_length = 4;             // MinLKWLight
};

// Rules 1 and 3 split the value into words (rule 3 cuts their endings); rule 2
// takes the value up to its first blank; rule 4 the selected results; any
// other the whole value. A condition left empty (a rule other than 4) is
// passed over. Conditions are joined by "+" when the request's own operator
// parameter is 0 and by "*" otherwise; a ready expression (S21ALL) is joined
// to them by " * ".
NavigatorSearch BuildNavigatorSearch(const NavigatorRequest& request, const NavigatorNames& names,
                                     std::span<const std::string> selected, const SearchWordRules& rules);

}  // namespace talum
