#pragma once
// The sources of the multi-source search: what a catalogue's settings file
// names in section Search (IntNumb, then IntName, IntType, IntAddata and
// IntPref followed by the index), and the parameters of an authority file and
// of a classification tree read from a source's IntAddata.

#include <string>
#include <string_view>
#include <vector>

#include "station/ini_store.h"

namespace talum {

enum class SourceType { kAuthority = 0, kThesaurus = 1, kEmpty = 2, kTree = 3 };

struct SearchSource {
  std::string name;
  SourceType type = SourceType::kAuthority;
  std::string data;    // IntAddata, by type
  std::string prefix;  // put before every ticked term in the expression
};

// IntNumb sources (a missing or bad count is 0, a huge one is cut); a missing
// name is the index as text, an unknown type is an authority file.
std::vector<SearchSource> ReadSearchSources(const IniStore& ini);

// "DB,PREFIX,MARK,FORMAT": each part ends at its comma; a part without a comma
// after it is empty and leaves the rest for the parts after it, so a text
// without commas is all format.
struct AuthorityParams {
  std::string database;
  std::string prefix;               // upper case
  std::string mark = "000";
  std::string format;               // "@" and a file name, or a format text
  // A mark beginning with "4" names the linked headings (710) "see also" too.
  bool LinkedAreSeeAlso() const { return mark.starts_with('4'); }
};
AuthorityParams ParseAuthorityParams(std::string_view data);

// "FILE[\PLACE[\SEPARATOR]]": a place mark holding "SYS" in any letter case
// takes the file from the server's system path, any other from the database's.
struct TreeParams {
  std::string file;
  bool system_path = false;
  std::string separator;  // ends the search term inside an entry's text; empty: none
};
TreeParams ParseTreeParams(std::string_view data);

}  // namespace talum
