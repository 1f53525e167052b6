#pragma once
// The four files the start sequence fetches in one group request: the database
// list, the alphabet table, the saved-queries menu and the reader database's
// address menu; and what it makes of them.

#include <bitset>
#include <optional>
#include <string>

#include "net/server_resources.h"
#include "records/answer_list.h"
#include "station/database_menus.h"
#include "station/ini_store.h"

namespace talum {

// "path.database.file" of each start file, from the profile's names.
struct StartResourceNames {
  std::string database_list;  // 1..DBNNAMECAT
  std::string alphabet;       // 0..ACTabName.TAB
  std::string saved_queries;  // 0..IriMnu
  std::string address_menu;   // 10.RdrDBN.MRGMNU
  std::string database_list_file;  // the DBNNAMECAT name alone, for the error message
};
StartResourceNames StartResourceNamesOf(const IniStore& profile);

struct StartResources {
  std::optional<AnswerList> database_list;  // none when the server had no such file
  AnswerList alphabet;
  AnswerList saved_queries;
  AnswerList address_menu;
};

// One group request for the four files (files already cached are not fetched
// again). A file the answer lacks is missing (the database list) or empty.
StartResources FetchStartResources(ServerResources& resources, const StartResourceNames& names);

// The letters of the alphabet table: every blank-separated token that is a whole
// number from 0 to 255 sets its byte; other tokens are skipped.
std::bitset<256> ReadAlphabetTable(const AnswerList& lines);

// What the database list gives the start sequence.
enum class DatabaseListCheck { kReady, kMissing, kEmpty };
DatabaseListCheck CheckDatabaseList(const std::optional<AnswerList>& list,
                                    std::vector<DatabaseEntry>& databases);

}  // namespace talum
