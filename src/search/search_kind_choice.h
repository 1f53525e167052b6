#pragma once
// What choosing a search kind in the dictionary selector means: whether the
// qualifiers apply, whether the dictionary shows the kind's terms, and the
// explanations of a kind whose terms come with them.

#include <string>
#include <string_view>
#include <vector>

#include "search/search_settings.h"

namespace talum {

class ServerResources;

struct SearchKindChoice {
  const SearchKind* kind = nullptr;       // null when the index names no kind
  bool qualifiers = false;                // the qualifier selector is enabled, its first item chosen
  bool dictionary = false;                // the dictionary panel shows the kind's terms
  std::vector<std::string> explanations;  // UTF-8 lines of the kind's menu (explained kinds)
};

// Qualifiers narrow the keyword kind only (the kind whose prefix is the
// qualifier prefix), and only when the database has some.
bool QualifiersApply(const SearchSettings& search, const SearchKind& kind, bool any_qualifiers);

// The choice of kind `index` of the database `database`. The explanations of
// an explained kind are read from its menu among the database's files through
// `resources` (fetched once per run); the rubricator's kind has a panel of its
// own, so the dictionary does not show it.
SearchKindChoice ChooseSearchKind(const SearchSettings& search, int index, bool any_qualifiers,
                                  ServerResources& resources, std::string_view database);

}  // namespace talum
