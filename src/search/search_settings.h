#pragma once
// The search settings of a database: its search kinds (the dictionary selector's
// items, each with its dictionary prefix) and the switches of the search
// windows, read from section Search of the database's settings file, or of the
// workstation profile for a database without one.

#include <string>
#include <vector>

#include "search/dictionary_types.h"
#include "search/search_source.h"
#include "station/ini_store.h"

namespace talum {

struct SearchKind {
  std::string name;                 // shown in the dictionary selector
  std::string prefix;               // upper case: terms of this kind are prefix + term
  int logic = 2;                    // highest combination operator offered, 0 to 4
  int dictionary_type = kPlainDictionary;
  std::string menu;                 // explanations (explained kind) or rubricator data
  std::string format;               // upper case: format for records found by this kind
  bool truncation = true;
  std::string hint;
  std::string expansion;            // "database,prefix,format"
};

struct Qualifier {
  std::string name;
  std::string value;
};

// A kind of similar documents: the format computes search lines from the shown
// record, each put between the prefix and the suffix and joined with the operator.
struct SimilarityKind {
  std::string name;
  std::string prefix;
  int logic = 0;  // the operator index, 0 to 4
  std::string format;
  std::string suffix;
};

struct WebResource {
  std::string name;
  std::string link;
};

struct SearchSettings {
  std::vector<SearchKind> kinds;
  bool deflex_keywords = false;
  bool complex_search = false;
  bool sequential_search = false;
  std::vector<Qualifier> qualifiers;
  std::string qualifier_prefix = "K=";
  int min_keyword_length = 4;
  int min_highlight_length = 4;
  int max_complex_items = 15;       // at least 1
  std::string simple_search_prefix = "DS=";
  bool restrictions = true;
  std::vector<WebResource> web_resources;
  std::vector<SimilarityKind> similarity_kinds;
  bool true_periodic = true;
  std::vector<SearchSource> sources;  // of the multi-source search
};

// ItemNumb kinds (default 1; "ItemName" i defaults to "Term" i), the further
// keys with their defaults. DebilPrefix falls back to the key of the same name
// in section MAIN of the same store, then to "DS=".
SearchSettings ReadSearchSettings(const IniStore& ini);

}  // namespace talum
