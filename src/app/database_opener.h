#pragma once
// Opening a database: its record count, its settings and menus fetched in one
// group request, and what the main window shows for it; a blank record is then
// formatted with the per-record choice, so the first display formats are at hand. A database without a
// settings file gets the profile's search settings, but only after one that
// had its own (they are not read again for every such database).

#include <optional>
#include <string>
#include <vector>

#include "search/search_settings.h"
#include "station/database_menus.h"
#include "station/workstation.h"

namespace talum {

struct OpenedDatabase {
  std::string name;
  bool closed_to_orders = false;
  int record_count = 0;            // highest MFN; 0 when the server cannot say
  // True when the search settings were read again (from the database's file or
  // from the profile); the window then rebuilds the dictionary selector and the
  // qualifiers.
  bool search_settings_read = false;
  std::vector<NamedItem> formats;  // the format menu
  FormatSelectionTable format_table;
  std::vector<SortOrder> sort_orders;
  std::vector<NamedItem> relations;
  AnswerList worksheet;            // the database's worksheet, for the sequential search
  std::string status_text;         // status bar panel 0
  std::string title;               // the program's title
};

// Names of the per-database files ("10.NAME.file") in the order they are asked for.
struct DatabaseFileNames {
  std::string settings;
  std::string formats;
  std::string worksheet;
  std::string format_table;
  std::string sort_orders;
  std::string relations;
};
DatabaseFileNames DatabaseFileNamesOf(const IniStore& profile, std::string_view database);

// Status bar panel 0 and the title: message 243, the name, message 219, the
// count; message 241, message 243, the name.
std::string DatabaseStatusText(const MessageCatalogue& catalogue, std::string_view name, int record_count);
std::string DatabaseTitle(const MessageCatalogue& catalogue, std::string_view name);

class DatabaseOpener {
 public:
  explicit DatabaseOpener(Workstation& workstation) : workstation_(workstation) {}

  // Nothing happens (empty result) while an exchange runs.
  std::optional<OpenedDatabase> Open(const DatabaseEntry& database);

  // The settings in force: those of the last database that had a settings
  // file, or the profile's.
  const SearchSettings& Search() const { return search_; }

 private:
  Workstation& workstation_;
  SearchSettings search_;
  // Until the first opening the settings in force are nobody's, so the first
  // database without a settings file reads the profile's.
  bool had_own_settings_ = true;
};

}  // namespace talum
