#pragma once
// What a relation kind makes of the record shown in full: the kind's format
// and database, the relation expression (with its hint) the format computes,
// whether it is the one the relations list already shows, and the captions of
// the relations tab and list.

#include <string>
#include <string_view>

namespace talum {

// A relation kind of the relation menu: "FORMAT" or "FORMAT,DATABASE".
struct RelationKind {
  std::string format;
  std::string database;  // upper case; the current database when the entry names none
};
RelationKind ReadRelationKind(std::string_view name, std::string_view current_database);

// The relation format's first output line: "@@hint@@expression" or the expression alone.
struct RelationExpression {
  std::string hint;
  std::string expression;
  std::string database;  // where the expression is searched

  bool operator==(const RelationExpression&) const = default;
};
RelationExpression ReadRelationExpression(std::string_view first_line, std::string_view database);

// The tab's caption: message 760, then " (" message 43 ")" without related
// records or " (" message 114 ")" with them; before they are `loaded`, " ...".
std::string RelationTabCaption(std::string_view relations, std::string_view none, std::string_view some, int hits,
                               bool loaded);

// The text column's header: message 243, a blank and the relation database
// when it is not the current one, else nothing.
std::string RelationListHeader(std::string_view database_word, std::string_view relation_database,
                               std::string_view current_database);

// The history row's description of a relation result: hint, " (", message 760, ")".
std::string RelationDescription(std::string_view hint, std::string_view relations);

}  // namespace talum
