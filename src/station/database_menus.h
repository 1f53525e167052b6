#pragma once
// The menus and tables the workstation fetches with every database: the
// database list itself, the display formats, the format-selection table, the
// sort orders and the relation kinds. All are server text files in the
// single-byte code page; what is read here comes out in UTF-8.

#include <optional>
#include <string>
#include <vector>

#include "format/format_selection.h"
#include "records/answer_list.h"

namespace talum {

struct MenuPair {
  std::string code;
  std::string text;
};

// Line pairs, code then text, converted to UTF-8, up to the first pair whose
// code line begins with "*" or the end of the lines (a lone last line is no pair).
std::vector<MenuPair> ReadMenuPairs(const AnswerList& ansi_lines);

// An entry of the database list. A name written with a leading "-" is closed to
// orders; names are kept in upper case.
struct DatabaseEntry {
  std::string name;
  std::string description;
  bool closed_to_orders = false;

  // "NAME - description".
  std::string SelectorText() const;
};

// The index of the database `name` (letter case ignored) in the selector's list.
std::optional<size_t> FindDatabase(const std::vector<DatabaseEntry>& databases, std::string_view name);
std::vector<DatabaseEntry> ReadDatabaseList(const AnswerList& ansi_lines);
// The entry named `default_name` (letter case ignored), else the first: 0.
size_t DefaultDatabaseIndex(const std::vector<DatabaseEntry>& databases, std::string_view default_name);

// A display format of the format menu: NAME (upper case) and the selector text,
// "NAME - description" or NAME alone when the description is empty.
struct NamedItem {
  std::string name;
  std::string text;
};
std::vector<NamedItem> ReadFormatMenu(const AnswerList& ansi_lines);
// Relation kinds read the same way.
inline std::vector<NamedItem> ReadRelationMenu(const AnswerList& ansi_lines) { return ReadFormatMenu(ansi_lines); }

// A sort order: the description shown in the selector and the name of the
// format that computes the sort key (the text after the first "," of the
// menu line, or the whole line).
struct SortOrder {
  std::string description;
  std::string format_name;
};
std::vector<SortOrder> ReadSortMenu(const AnswerList& ansi_lines);

// The format-selection table is read by format/format_selection.h.

}  // namespace talum
