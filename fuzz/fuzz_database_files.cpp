// Drives the readers of the files the workstation fetches at start and with
// every database (database list, format, sort and relation menus, the
// format-selection table, the alphabet table, a database's search settings,
// its worksheets)
// with arbitrary bytes, as a damaged or hostile server would send them, and
// checks what they promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/shortcuts.h"
#include "app/start_resources.h"
#include "records/code_page.h"
#include "records/record.h"
#include "records/worksheet.h"
#include "search/search_settings.h"
#include "station/database_menus.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool ValidUtf8(std::string_view text) { return talum::WideToUtf8(talum::Utf8ToWide(text)) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const talum::AnswerList lines = talum::SplitLines(bytes);

  for (const talum::DatabaseEntry& database : talum::ReadDatabaseList(lines)) {
    Check(talum::Utf8UpperCase(database.name) == database.name);
    Check(ValidUtf8(database.SelectorText()));
  }
  const auto databases = talum::ReadDatabaseList(lines);
  Check(databases.size() <= lines.size() / 2);
  Check(talum::DefaultDatabaseIndex(databases, lines.empty() ? "" : lines[0].text) <=
        (databases.empty() ? 0 : databases.size() - 1));

  for (const talum::NamedItem& item : talum::ReadFormatMenu(lines)) {
    Check(item.text.starts_with(item.name));
    Check(ValidUtf8(item.text));
  }
  for (const talum::SortOrder& order : talum::ReadSortMenu(lines)) Check(ValidUtf8(order.format_name));

  const talum::FormatSelectionTable table = talum::ReadFormatSelectionTable(lines);
  Check(table.empty() || lines.size() >= 3);
  if (table.empty()) Check(table.tag == -1 && table.expression.empty() && table.width == 0);
  Check(table.tag == -1 || table.tag >= 1);
  Check(table.width >= 0);
  Check(table.choices.size() + 2 <= lines.size() || table.empty());

  const auto letters = talum::ReadAlphabetTable(lines);
  Check(letters.count() <= 256);

  const talum::IniStore ini = talum::IniStore::Parse(bytes);
  const talum::SearchSettings settings = talum::ReadSearchSettings(ini);
  Check(settings.kinds.size() <= 1000 && settings.qualifiers.size() <= 1000 &&
        settings.web_resources.size() <= 1000);
  for (const talum::SearchKind& kind : settings.kinds) {
    Check(kind.logic >= 0 && kind.logic <= 4);
    Check(talum::Utf8UpperCase(kind.prefix) == kind.prefix);
  }
  Check(settings.max_complex_items >= 1);
  Check(settings.similarity_kinds.size() <= 1000);
  for (const talum::SimilarityKind& kind : settings.similarity_kinds) Check(kind.logic >= 0 && kind.logic <= 4);

  // Every entry stands on lines of its own: no more entries than blocks.
  for (const int block : {1, 10, 3}) {
    Check(talum::ReadFieldWorksheet(lines, block).size() <= lines.size() / static_cast<size_t>(block) + 1);
    Check(talum::ReadElementWorksheet(lines, block).size() <= lines.size() / static_cast<size_t>(block) + 1);
  }

  const talum::Shortcut shortcut = talum::ReadShortcut(ini, "SEARCH");
  Check(shortcut.empty() == (shortcut.modifiers == 0));
  return 0;
}
