/*
 * Reads section Search of an IniStore into SearchSettings. Each list (kinds, qualifiers, web
 * resources, similarity kinds) is a count key followed by keys numbered from 0: ItemNumb=2 reads
 * ItemName0 and ItemName1. Counts pass through Count, so a negative count reads nothing and a
 * count of 5000 reads 1000 entries. Out-of-range values are pulled back to a default or a limit,
 * and the multi-source search's sources come from ReadSearchSources.
 */
#include "search/search_settings.h"

#include <algorithm>

#include "records/code_page.h"

namespace talum {
namespace {

constexpr std::string_view kSearch = "Search";
// Settings files hold at most this many kinds, qualifiers or resources; a
// larger count is a typing error that must not make the window build millions
// of items.
constexpr int kMaxItems = 1000;

// Numbered("ItemName", 3) gives "ItemName3".
std::string Numbered(std::string_view key, int i) { return std::string(key) + std::to_string(i); }

int Count(const IniStore& ini, std::string_view key, int fallback) {
  return std::clamp(ini.ReadInteger(kSearch, key, fallback), 0, kMaxItems);
}

}  // namespace

SearchSettings ReadSearchSettings(const IniStore& ini) {
  SearchSettings settings;
  const int kinds = Count(ini, "ItemNumb", 1);
  for (int i = 0; i < kinds; ++i) {
    SearchKind kind;
    kind.name = ini.ReadString(kSearch, Numbered("ItemName", i), Numbered("Term", i));
    // The prefix is upper-cased here, so a kind typed as "k=" still equals the default qualifier
    // prefix "K=" in QualifiersApply, which compares exactly.
    kind.prefix = Utf8UpperCase(ini.ReadString(kSearch, Numbered("ItemPref", i), ""));
    kind.logic = ini.ReadInteger(kSearch, Numbered("ItemLogic", i), 2);
    // An out-of-range logic is reset to 2 rather than clamped: 7 becomes 2, not 4.
    if (kind.logic < 0 || kind.logic > 4) kind.logic = 2;
    kind.dictionary_type = ini.ReadInteger(kSearch, Numbered("ItemDictionType", i), kPlainDictionary);
    kind.menu = ini.ReadString(kSearch, Numbered("ItemMenu", i), "");
    // The kind's format name is upper-cased as well, unlike the similarity kinds' format below.
    kind.format = Utf8UpperCase(ini.ReadString(kSearch, Numbered("ItemPft", i), ""));
    kind.truncation = ini.ReadBool(kSearch, Numbered("ItemTranc", i), true);
    kind.hint = ini.ReadString(kSearch, Numbered("ItemHint", i), "");
    kind.expansion = ini.ReadString(kSearch, Numbered("ItemAdv", i), "");
    settings.kinds.push_back(std::move(kind));
  }
  settings.deflex_keywords = ini.ReadBool(kSearch, "DeflexKW", false);
  settings.complex_search = ini.ReadBool(kSearch, "ComplSearch", false);
  settings.sequential_search = ini.ReadBool(kSearch, "SeqSearch", false);
  const int qualifiers = Count(ini, "CvalifNumb", 0);
  for (int i = 0; i < qualifiers; ++i) {
    settings.qualifiers.push_back({ini.ReadString(kSearch, Numbered("CvalifName", i), ""),
                                   ini.ReadString(kSearch, Numbered("CvalifValue", i), "")});
  }
  settings.qualifier_prefix = ini.ReadString(kSearch, "CvalifPrefix", "K=");
  settings.min_keyword_length = ini.ReadInteger(kSearch, "MinLKeyWord", 4);
  settings.min_highlight_length = ini.ReadInteger(kSearch, "MinLKWLight", 4);
  // A zero or negative MaxComplItem gives 1.
  settings.max_complex_items = std::max(1, ini.ReadInteger(kSearch, "MaxComplItem", 15));
  settings.simple_search_prefix =
      ini.ReadString(kSearch, "DebilPrefix", ini.ReadString("MAIN", "DebilPrefix", "DS="));
  settings.restrictions = ini.ReadBool(kSearch, "OgrSearch", true);
  const int resources = Count(ini, "WNNumb", 0);
  for (int i = 0; i < resources; ++i) {
    settings.web_resources.push_back({ini.ReadString(kSearch, Numbered("WNName", i), ""),
                                      ini.ReadString(kSearch, Numbered("WNLink", i), "")});
  }
  const int similarity_kinds = Count(ini, "ScntNumb", 0);
  for (int i = 0; i < similarity_kinds; ++i) {
    SimilarityKind kind;
    // A missing name is "Relation" followed by the index, for example "Relation0".
    kind.name = ini.ReadString(kSearch, Numbered("ScntName", i), "Relation" + std::to_string(i));
    kind.prefix = ini.ReadString(kSearch, Numbered("ScntPref", i), "");
    // Unlike a search kind's logic, this one is clamped: 7 becomes 4 and -1 becomes 0.
    kind.logic = std::clamp(ini.ReadInteger(kSearch, Numbered("ScntLogic", i), 0), 0, 4);
    kind.format = ini.ReadString(kSearch, Numbered("ScntFormat", i), "");
    kind.suffix = ini.ReadString(kSearch, Numbered("ScntSuffix", i), "");
    settings.similarity_kinds.push_back(std::move(kind));
  }
  settings.true_periodic = ini.ReadBool(kSearch, "TRUEPERIODIC", true);
  settings.sources = ReadSearchSources(ini);
  return settings;
}

}  // namespace talum
