/*
 * Turns a dictionary-selector index into a SearchKindChoice. An index outside the kind list gives
 * the default choice with a null kind. Otherwise the qualifiers follow QualifiersApply, and the
 * dictionary shows every kind except the rubricator's. An explained kind also gets its menu file's
 * lines from the server, converted to UTF-8.
 */
#include "search/search_kind_choice.h"

#include "format/path_codes.h"
#include "net/server_resources.h"
#include "records/code_page.h"

namespace talum {

bool QualifiersApply(const SearchSettings& search, const SearchKind& kind, bool any_qualifiers) {
  return any_qualifiers && kind.prefix == search.qualifier_prefix;
}

SearchKindChoice ChooseSearchKind(const SearchSettings& search, int index, bool any_qualifiers,
                                  ServerResources& resources, std::string_view database) {
  SearchKindChoice choice;
  // The negative test comes first, so the cast to size_t cannot turn -1 into a huge index.
  if (index < 0 || static_cast<size_t>(index) >= search.kinds.size()) return choice;
  const SearchKind& kind = search.kinds[static_cast<size_t>(index)];
  choice.kind = &kind;
  choice.qualifiers = QualifiersApply(search, kind, any_qualifiers);
  choice.dictionary = kind.dictionary_type != kRubricatorDictionary;
  if (kind.dictionary_type == kExplainedDictionary) {
    AnswerList lines;
    resources.GetServerText(kDatabaseSettings, database, kind.menu, lines);
    for (const TaggedLine& line : lines) choice.explanations.push_back(AnsiToUtf8(line.text));  // menus are ANSI
  }
  return choice;
}

}  // namespace talum
