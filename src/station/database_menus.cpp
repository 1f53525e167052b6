/*
 * Turns the menu answers the server sends in the single-byte code page into UTF-8 lists for the
 * workstation's selectors. Every reader goes through ReadMenuPairs, which pairs the lines and
 * converts them. The readers then shape each pair: database names lose a leading "-" and are
 * upper-cased, format items get a selector text, and sort orders keep the text after the first
 * comma. The lookups compare upper-cased names.
 */
#include "station/database_menus.h"

#include "records/code_page.h"
#include "records/numbers.h"
#include "records/text_functions.h"

namespace talum {
namespace {

std::string NameWithText(const MenuPair& pair, std::string name) {
  // An empty description leaves the name alone, with no " - ".
  return pair.text.empty() ? name : name + " - " + pair.text;
}

}  // namespace

std::vector<MenuPair> ReadMenuPairs(const AnswerList& ansi_lines) {
  std::vector<MenuPair> pairs;
  // The check "i + 1 < size" leaves a lone last line unread; the "*" test runs on the raw line
  // before any conversion.
  for (size_t i = 0; i + 1 < ansi_lines.size(); i += 2) {
    if (ansi_lines[i].text.starts_with('*')) break;
    pairs.push_back({AnsiToUtf8(ansi_lines[i].text), AnsiToUtf8(ansi_lines[i + 1].text)});
  }
  return pairs;
}

std::string DatabaseEntry::SelectorText() const { return name + " - " + description; }

std::vector<DatabaseEntry> ReadDatabaseList(const AnswerList& ansi_lines) {
  std::vector<DatabaseEntry> databases;
  for (MenuPair& pair : ReadMenuPairs(ansi_lines)) {
    DatabaseEntry entry;
    std::string_view name = pair.code;
    // Only one "-" is removed: "-ABC" is closed with the name "ABC", and "--ABC" is named "-ABC".
    if (name.starts_with('-')) {
      entry.closed_to_orders = true;
      name.remove_prefix(1);
    }
    entry.name = Utf8UpperCase(name);
    entry.description = std::move(pair.text);
    databases.push_back(std::move(entry));
  }
  return databases;
}

size_t DefaultDatabaseIndex(const std::vector<DatabaseEntry>& databases, std::string_view default_name) {
  // The result is also 0 when nothing matches or the list is empty.
  if (default_name.empty()) return 0;
  const std::string wanted = Utf8UpperCase(default_name);
  for (size_t i = 0; i < databases.size(); ++i)
    if (databases[i].name == wanted) return i;
  return 0;
}

std::vector<NamedItem> ReadFormatMenu(const AnswerList& ansi_lines) {
  std::vector<NamedItem> items;
  for (const MenuPair& pair : ReadMenuPairs(ansi_lines)) {
    std::string name = Utf8UpperCase(pair.code);
    items.push_back({name, NameWithText(pair, name)});
  }
  return items;
}

std::vector<SortOrder> ReadSortMenu(const AnswerList& ansi_lines) {
  std::vector<SortOrder> orders;
  for (const MenuPair& pair : ReadMenuPairs(ansi_lines)) {
    const size_t comma = pair.code.find(',');
    // For the code "1,SORTKEY" the format name is "SORTKEY"; the description is the text line as
    // read.
    orders.push_back({pair.text, comma == std::string::npos ? pair.code : pair.code.substr(comma + 1)});
  }
  return orders;
}

std::optional<size_t> FindDatabase(const std::vector<DatabaseEntry>& databases, std::string_view name) {
  const std::string upper = Utf8UpperCase(name);
  for (size_t i = 0; i < databases.size(); ++i)
    if (Utf8UpperCase(databases[i].name) == upper) return i;
  return std::nullopt;
}

}  // namespace talum
