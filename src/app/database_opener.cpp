/*
 * Opens a database for the main window. It reads the record count with a max-MFN query, then
 * fetches six per-database files named from the profile in one group request and parses them into
 * menus, a format table and a worksheet. The search settings come from the database's settings
 * file or the profile. The full-text settings are pushed into the engine, and the status and title
 * texts are built. `DatabaseOpener` keeps `search_` and `had_own_settings_` across openings.
 */
#include "app/database_opener.h"

#include "display/display_format_choice.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "net/server_resources.h"
#include "records/numbers.h"
#include "records/record.h"
#include "station/message_numbers.h"
#include "station/profile_keys.h"

namespace talum {
namespace {

// For example, database "BOOKS" and file "BOOKS.ini" give "10.BOOKS.BOOKS.ini".
std::string Address(std::string_view database, std::string_view file) {
  return "10." + std::string(database) + "." + std::string(file);
}

// The full-text search settings handed to the engine with every opening.
constexpr IntKey kFullTextMaxResult{"Navigator", "FULLTEXTMAXRESULT", 100};
constexpr BoolKey kFullTextMorphology{"NAVIGATOR", "FULLTEXTMorphology", false};

// An exchange failure or an empty answer counts as 0 records.
int RecordCount(ExchangeEngine& engine, std::string_view database) {
  AnswerList answer;
  if (GetMaxMfn(engine, database, answer) != kExchangeOk || answer.empty()) return 0;
  // The server answers one more than the highest MFN; a negative code means none.
  const auto next = ParseInt(answer[0].text);
  // For example, an answer of "11" gives 10, while "1", a negative code or unparsable text gives
  // 0.
  return next && *next > 1 ? *next - 1 : 0;
}

}  // namespace

// The settings file is the profile's search ini name, or the database name when that is empty,
// with ".ini" added. The worksheet gets ".WS" added, and the other four names are used as read.
DatabaseFileNames DatabaseFileNamesOf(const IniStore& profile, std::string_view database) {
  std::string settings = Read(profile, profile::kSearchIni);
  if (settings.empty()) settings = database;
  return {Address(database, settings + ".ini"),
          Address(database, Read(profile, profile::kPftMnu)),
          Address(database, Read(profile, profile::kWsFdt) + ".WS"),
          Address(database, Read(profile, profile::kPftOpt)),
          Address(database, Read(profile, profile::kSortMnu)),
          Address(database, Read(profile, profile::kRelationMnu))};
}

std::string DatabaseStatusText(const MessageCatalogue& catalogue, std::string_view name, int record_count) {
  return catalogue.Message(msg::kDatabaseShort) + " " + std::string(name) + " " +
         catalogue.Message(msg::kRecordCount) + " " + std::to_string(record_count);
}

std::string DatabaseTitle(const MessageCatalogue& catalogue, std::string_view name) {
  return catalogue.Message(msg::kProgramName) + " " + catalogue.Message(msg::kDatabaseShort) + " " +
         std::string(name);
}

// A busy workstation returns before any exchange is made; otherwise the record count is fetched
// before the group request.
std::optional<OpenedDatabase> DatabaseOpener::Open(const DatabaseEntry& database) {
  if (workstation_.Busy()) return std::nullopt;
  OpenedDatabase opened;
  opened.name = database.name;
  opened.closed_to_orders = database.closed_to_orders;
  opened.record_count = RecordCount(workstation_.engine(), database.name);

  const DatabaseFileNames names = DatabaseFileNamesOf(workstation_.profile(), database.name);
  // Every address is tagged 0, in the order of `DatabaseFileNames`. `file` picks one file's lines
  // out of the combined answer by name, and a file absent from it yields an empty list.
  AnswerList file_addresses{{names.settings, 0},     {names.formats, 0},     {names.worksheet, 0},
                            {names.format_table, 0}, {names.sort_orders, 0}, {names.relations, 0}};
  AnswerList texts;
  workstation_.resources().GetServerTexts(file_addresses, texts);
  auto file = [&](const std::string& name) {
    return GroupFileLines(file_addresses, texts, name).value_or(AnswerList{});
  };

  const AnswerList settings = file(names.settings);
  // For example, a database A with a settings file, then B and C without one: B reads the profile,
  // and C keeps B's settings with `search_settings_read` false.
  if (!settings.empty()) {
    std::string text;
    for (const TaggedLine& line : settings) text += line.text + "\n";
    search_ = ReadSearchSettings(IniStore::Parse(text));
    had_own_settings_ = true;
    opened.search_settings_read = true;
  } else if (had_own_settings_) {
    search_ = ReadSearchSettings(workstation_.profile());
    had_own_settings_ = false;
    opened.search_settings_read = true;
  }

  // This runs on every opening, after `search_` is settled, because the prefix comes from it.
  FullTextSettings& full_text = workstation_.engine().FullText();
  full_text.morphology = Read(workstation_.profile(), kFullTextMorphology);
  full_text.maximum = Read(workstation_.profile(), kFullTextMaxResult);
  full_text.prefix = search_.simple_search_prefix;

  opened.formats = ReadFormatMenu(file(names.formats));
  opened.worksheet = file(names.worksheet);
  opened.format_table = ReadFormatSelectionTable(file(names.format_table));
  opened.sort_orders = ReadSortMenu(file(names.sort_orders));
  opened.relations = ReadRelationMenu(file(names.relations));
  opened.status_text = DatabaseStatusText(workstation_.catalogue(), opened.name, opened.record_count);
  opened.title = DatabaseTitle(workstation_.catalogue(), opened.name);
  // Every opening starts with the per-record format choice.
  FormatBlankRecord(workstation_.formats(), opened.name, opened.format_table, kFormatPerRecordChoice);
  return opened;
}

}  // namespace talum
