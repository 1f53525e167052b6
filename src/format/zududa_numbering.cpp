// Keys U and V: a numbering statement compressed or expanded, with the alphabet
// of the record's language.

#include "format/format_loader.h"
#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/numbering.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr int kLanguageTag = 101;
constexpr std::string_view kAlphabetMenu = "jzmnth.mnu";

}  // namespace

// The language in the first field 101 picks a file from the menu jzmnth.mnu; its
// lines (empty ones aside) are the alphabet. Without field 101 there is no text; without a file for
// the language, or with an empty one, no alphabet.
int Numbering(KeyCall& k, bool compress) {
  const std::string language = FieldText(k.record(), kLanguageTag, 1);
  if (language.empty()) return 0;
  std::vector<std::string> alphabet;
  if (const MenuEntry* entry = FindMenuEntry(DatabaseMenu(k, kAlphabetMenu), language)) {
    for (std::string_view line : TextLines(k.host().GetServerText(kDatabaseSettings, k.database(), entry->text))) {
      if (!line.empty()) alphabet.push_back(AnsiToUtf8(line));
    }
  }
  k.result += ConvertNumbering(alphabet, k.arg, compress);
  return 0;
}

}  // namespace talum
