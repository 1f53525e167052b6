/*
 * Pure string helpers for relations: they split a relation menu entry into format and database and
 * a format's first output line into hint and expression, and they build the tab caption, list
 * header and history description from message texts the caller passes in.
 */
#include "search/relation_query.h"

#include "records/code_page.h"
#include "records/text_functions.h"

namespace talum {

RelationKind ReadRelationKind(std::string_view name, std::string_view current_database) {
  RelationKind kind;
  const size_t comma = name.find(',');
  kind.format = std::string(Trim(name.substr(0, comma)));
  // Only the first comma splits: "FMT, abc" gives format "FMT" and database "ABC". Without a comma
  // the whole name is the format, and an empty database part falls back to the current database.
  const std::string_view database = comma == std::string_view::npos ? std::string_view() : Trim(name.substr(comma + 1));
  kind.database = Utf8UpperCase(database.empty() ? current_database : database);
  return kind;
}

RelationExpression ReadRelationExpression(std::string_view first_line, std::string_view database) {
  constexpr std::string_view kMark = "@@";
  RelationExpression relation;
  relation.database = std::string(database);
  std::string_view rest = first_line;
  if (rest.starts_with(kMark)) {
    // The closing mark is searched after the opening one. Without it the whole line, marks
    // included, becomes the expression and the hint stays empty. "@@Hint@@ A=X" gives hint "Hint",
    // untrimmed, and expression "A=X".
    const size_t end = rest.find(kMark, kMark.size());
    if (end != std::string_view::npos) {
      relation.hint = std::string(rest.substr(kMark.size(), end - kMark.size()));
      rest = rest.substr(end + kMark.size());
    }
  }
  relation.expression = std::string(Trim(rest));
  return relation;
}

std::string RelationTabCaption(std::string_view relations, std::string_view none, std::string_view some, int hits,
                               bool loaded) {
  std::string caption(relations);
  if (!loaded) return caption + " ...";
  caption += " (";
  caption += hits > 0 ? some : none;
  caption += ")";
  return caption;
}

std::string RelationListHeader(std::string_view database_word, std::string_view relation_database,
                               std::string_view current_database) {
  if (relation_database == current_database) return {};
  return std::string(database_word) + " " + std::string(relation_database);
}

std::string RelationDescription(std::string_view hint, std::string_view relations) {
  return std::string(hint) + " (" + std::string(relations) + ")";
}

}  // namespace talum
