// Keys on menus, server files and the configuration: a configuration value (I),
// a menu text (K, +O, +1K), a range table (+K), a chain of codes (+L), menu pairs
// or file lines one per group pass (+5), a server file (+9C).

#include "format/format_loader.h"
#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr size_t kMaxChainLength = 6;
constexpr std::string_view kChainCodes = "ABCDFG";

// A server file's lines in UTF-8.
std::vector<std::string> ServerLines(FormatHost& host, int path_code, std::string_view database,
                                     std::string_view name) {
  std::vector<std::string> lines;
  for (std::string_view line : TextLines(host.GetServerText(path_code, database, name))) {
    lines.push_back(AnsiToUtf8(line));
  }
  return lines;
}

// "name" followed by one of `separators` and a value.
bool SplitMenuArgument(std::string_view arg, std::string_view separators, std::string_view& name, char& mode,
                       std::string_view& value) {
  const size_t at = arg.find_first_of(separators);
  if (at == std::string_view::npos || at == 0) return false;
  name = arg.substr(0, at);
  mode = arg[at];
  value = arg.substr(at + 1);
  return true;
}

}  // namespace

const Menu& MenuCache::Get(FormatHost& host, std::string_view database, std::string_view name) {
  if (host.TextGeneration() != generation_ || menus_.size() >= kMaxMenus) {
    menus_.clear();
    generation_ = host.TextGeneration();
  }
  std::string key = Utf8UpperCase(database);
  key += '\n';
  key += Utf8UpperCase(name);
  auto it = menus_.find(key);
  if (it != menus_.end()) return it->second;
  Menu menu = ReadMenu(SplitLines(host.GetServerText(kDatabaseSettings, database, name)));
  for (MenuEntry& entry : menu) {
    entry.code = AnsiToUtf8(entry.code);
    entry.text = AnsiToUtf8(entry.text);
  }
  return menus_.emplace(std::move(key), std::move(menu)).first->second;
}

const Menu& DatabaseMenu(KeyCall& k, std::string_view name) {
  return k.state.menus.Get(k.host(), k.database(), name);
}

void MenuTexts(const Menu& menu, char mode, std::string_view value, bool all, std::vector<std::string_view>& texts) {
  const bool fold = mode == '!';
  const std::string wanted = fold ? Utf8UpperCase(value) : std::string(value);
  for (const MenuEntry& entry : menu) {
    if ((fold ? Utf8UpperCase(entry.code) : entry.code) != wanted) continue;
    texts.push_back(entry.text);
    if (!all) return;
  }
}

// "I" section "," key "," default: the configuration's value, converted from the
// single-byte code page unless it begins with '!' (then given as it stands).
int ConfigValue(KeyCall& k) {
  const size_t first = k.arg.find(',');
  const size_t second = first == std::string_view::npos ? first : k.arg.find(',', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::string_view section = k.arg.substr(0, first);
  const std::string_view key = k.arg.substr(first + 1, second - first - 1);
  const std::string_view fallback = k.arg.substr(second + 1);
  std::optional<std::string> value;
  if (k.state.settings.ini) value = k.state.settings.ini(section, key);
  if (!value) {
    k.result += fallback;
  } else if (!value->empty() && value->front() == '!') {
    k.result += *value;
  } else {
    k.result += AnsiToUtf8(*value);
  }
  return 0;
}

// "K" menu "|", "\" or "!" value: the text the menu pairs with the value as its
// code ("!": letter case aside).
int MenuText(KeyCall& k) {
  std::string_view name, value;
  char mode = 0;
  if (!SplitMenuArgument(k.arg, "|\\!", name, mode, value)) return 0;
  std::vector<std::string_view> texts;
  MenuTexts(DatabaseMenu(k, name), mode, value, false, texts);
  if (!texts.empty()) k.result += texts.front();
  return 0;
}

// "+O" as K, but the texts of every matching code, joined by CR.
int AllMenuTexts(KeyCall& k) {
  std::string_view name, value;
  char mode = 0;
  if (!SplitMenuArgument(k.arg, "|\\!", name, mode, value)) return 0;
  std::vector<std::string_view> texts;
  MenuTexts(DatabaseMenu(k, name), mode, value, true, texts);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) k.result += '\r';
    k.result += texts[i];
  }
  return 0;
}

// "+K" menu "|" or "\" value: the code of the last entry whose text, upper-cased,
// is not greater than the value (a sorted range table), compared as single-byte
// text; "'" counts as "Ъ", a leading "Й" as "И", and a value starting with "Ы"
// gives "Ы".
int RangeTableCode(KeyCall& k) {
  std::string_view name, value;
  char mode = 0;
  if (!SplitMenuArgument(k.arg, "|\\", name, mode, value)) return 0;
  std::string wanted = Utf8ToAnsi(Utf8UpperCase(value));
  const std::string hard_sign = Utf8ToAnsi("Ъ");
  const std::string short_i = Utf8ToAnsi("Й");
  const std::string yery = Utf8ToAnsi("Ы");
  if (wanted.compare(0, yery.size(), yery) == 0) {
    k.result += "Ы";
    return 0;
  }
  for (size_t at = wanted.find('\''); at != std::string::npos; at = wanted.find('\'', at + hard_sign.size())) {
    wanted.replace(at, 1, hard_sign);
  }
  if (wanted.compare(0, short_i.size(), short_i) == 0) wanted.replace(0, short_i.size(), Utf8ToAnsi("И"));
  const std::string_view target(wanted);
  const MenuEntry* found = nullptr;
  for (const MenuEntry& entry : DatabaseMenu(k, name)) {
    const std::string text = Utf8ToAnsi(Utf8UpperCase(entry.text));
    // Unsigned byte order, as the table is sorted.
    const std::basic_string_view<unsigned char> a(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    const std::basic_string_view<unsigned char> b(reinterpret_cast<const unsigned char*>(target.data()), target.size());
    if (a.compare(b) <= 0) found = &entry;
  }
  if (found) k.result += found->code;
  return 0;
}

// "+L" menu "|" code: the code's prefixes (longest first, at least two
// characters) that the menu has as codes, the last six of them, as subfields A, B,
// C, D, F, G; "^A" and the code when there is none.
int CodeChain(KeyCall& k) {
  std::string_view name, code;
  char mode = 0;
  if (!SplitMenuArgument(k.arg, "|", name, mode, code)) return 0;
  const Menu& menu = DatabaseMenu(k, name);
  std::vector<size_t> ends;  // the byte length of the code up to each character
  for (size_t i = 0; i < code.size();) ends.push_back(i = CharEnd(code, i));
  std::vector<std::string_view> chain;
  for (size_t characters = ends.size(); characters >= 2; --characters) {
    const std::string_view prefix = code.substr(0, ends[characters - 1]);
    if (FindMenuEntry(menu, prefix)) chain.push_back(prefix);
  }
  if (chain.empty()) {
    k.result += "^A";
    k.result += code;
    return 0;
  }
  const size_t first = chain.size() > kMaxChainLength ? chain.size() - kMaxChainLength : 0;
  for (size_t i = first; i < chain.size(); ++i) {
    k.result += '^';
    k.result += kChainCodes[i - first];
    k.result += chain[i];
  }
  return 0;
}

// "+5" T|F file: for group pass i (the first outside groups) the i-th pair of a
// menu (a name holding ".MNU": T its code, F its text) or the i-th line of any
// other file of the database.
int FilePerPass(KeyCall& k) {
  if (k.arg.empty()) return 0;
  const char part = k.tables().Upper(k.arg.front());
  if (part != 'T' && part != 'F') return 0;
  const std::string_view name = k.arg.substr(1);
  const size_t pass = static_cast<size_t>(std::max(1, k.iteration()));
  if (Utf8UpperCase(name).find(".MNU") != std::string::npos) {
    const Menu& menu = DatabaseMenu(k, name);
    if (pass <= menu.size()) k.result += part == 'T' ? menu[pass - 1].code : menu[pass - 1].text;
    return 0;
  }
  const std::vector<std::string> lines = ServerLines(k.host(), kDatabaseSettings, k.database(), name);
  if (pass <= lines.size()) k.result += lines[pass - 1];
  return 0;
}

// "+9C" path code "," database "," file: the server file (an empty database
// means this one): its line for the group pass, or the whole text outside groups.
int ServerFile(KeyCall& k) {
  const size_t first = k.arg.find(',');
  const size_t second = first == std::string_view::npos ? first : k.arg.find(',', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::optional<int32_t> path_code = ParseInt(k.arg.substr(0, first));
  if (!path_code) return 0;
  std::string_view database = k.arg.substr(first + 1, second - first - 1);
  if (database.empty()) database = k.database();
  const std::vector<std::string> lines = ServerLines(k.host(), *path_code, database, k.arg.substr(second + 1));
  if (k.iteration() > 0) {
    if (static_cast<size_t>(k.iteration()) <= lines.size()) k.result += lines[k.iteration() - 1];
    return 0;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) k.result += "\r\n";
    k.result += lines[i];
  }
  return 0;
}

}  // namespace talum
