/*
 * Builds the addresses of the four start files from profile names, fetches them in one group
 * request and turns the answers into the alphabet bits and the database list. Address joins path
 * code, database and file with dots, so an empty database gives "1..NAME". Only the database list
 * stays optional, so that CheckDatabaseList can tell a file the server lacks from one with no
 * entries; the other three fall back to empty lists.
 */
#include "app/start_resources.h"

#include "records/numbers.h"
#include "records/record.h"
#include "station/profile_keys.h"

namespace talum {
namespace {

std::string Address(int path_code, std::string_view database, std::string_view file) {
  return std::to_string(path_code) + "." + std::string(database) + "." + std::string(file);
}

}  // namespace

StartResourceNames StartResourceNamesOf(const IniStore& profile) {
  StartResourceNames names;
  names.database_list_file = Read(profile, profile::kDbnNameCat);
  names.database_list = Address(1, "", names.database_list_file);
  // The profile names the alphabet table without its extension; ".TAB" is added here.
  names.alphabet = Address(0, "", Read(profile, profile::kAcTabName) + ".TAB");
  names.saved_queries = Address(0, "", Read(profile, profile::kIriMnu));
  names.address_menu = Address(10, Read(profile, profile::kRdrDbn), Read(profile, profile::kMrgMnu));
  return names;
}

StartResources FetchStartResources(ServerResources& resources, const StartResourceNames& names) {
  AnswerList file_addresses{{names.database_list, 0}, {names.alphabet, 0}, {names.saved_queries, 0},
                            {names.address_menu, 0}};
  AnswerList texts;
  resources.GetServerTexts(file_addresses, texts);

  // Picks one file's lines out of the group answer by its address; a file absent from the answer
  // gives no value.
  auto find = [&](const std::string& name) { return GroupFileLines(file_addresses, texts, name); };
  StartResources found;
  found.database_list = find(names.database_list);
  found.alphabet = find(names.alphabet).value_or(AnswerList{});
  found.saved_queries = find(names.saved_queries).value_or(AnswerList{});
  found.address_menu = find(names.address_menu).value_or(AnswerList{});
  return found;
}

std::bitset<256> ReadAlphabetTable(const AnswerList& lines) {
  std::bitset<256> letters;
  for (const TaggedLine& line : lines) {
    std::string_view rest = line.text;
    while (!rest.empty()) {
      const size_t blank = rest.find(' ');
      const std::string_view token = rest.substr(0, blank);
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
      // Tokens holding anything but digits, such as "-5" or "A1", are skipped, as are the empty
      // tokens between two blanks; "300" passes here but fails the range check below.
      if (token.empty() || token.find_first_not_of("0123456789") != std::string_view::npos) continue;
      const auto code = ParseInt(token);
      if (code && *code >= 0 && *code <= 255) letters.set(static_cast<size_t>(*code));
    }
  }
  return letters;
}

DatabaseListCheck CheckDatabaseList(const std::optional<AnswerList>& list,
                                    std::vector<DatabaseEntry>& databases) {
  // Cleared first, so a missing list leaves no entries from an earlier call.
  databases.clear();
  if (!list) return DatabaseListCheck::kMissing;
  databases = ReadDatabaseList(*list);
  return databases.empty() ? DatabaseListCheck::kEmpty : DatabaseListCheck::kReady;
}

}  // namespace talum
