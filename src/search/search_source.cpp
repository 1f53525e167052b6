#include "search/search_source.h"

#include <algorithm>

#include "records/code_page.h"

namespace talum {
namespace {

constexpr std::string_view kSearch = "Search";
// A settings file names a handful of sources; a larger count is a typing error
// that must not make the window build thousands of items.
constexpr int kMaxSources = 100;

std::string Numbered(std::string_view key, int i) { return std::string(key) + std::to_string(i); }

// The text before the first `separator` of `rest`, which keeps what follows it.
// Without the separator the part is empty and `rest` stays whole.
std::string TakePart(std::string_view& rest, char separator) {
  const size_t end = rest.find(separator);
  if (end == std::string_view::npos) return {};
  std::string part(rest.substr(0, end));
  rest.remove_prefix(end + 1);
  return part;
}

}  // namespace

std::vector<SearchSource> ReadSearchSources(const IniStore& ini) {
  std::vector<SearchSource> sources;
  const int count = std::clamp(ini.ReadInteger(kSearch, "IntNumb", 0), 0, kMaxSources);
  for (int i = 0; i < count; ++i) {
    SearchSource source;
    source.name = ini.ReadString(kSearch, Numbered("IntName", i), std::to_string(i));
    const int type = ini.ReadInteger(kSearch, Numbered("IntType", i), 0);
    source.type = type >= 0 && type <= 3 ? static_cast<SourceType>(type) : SourceType::kAuthority;
    source.data = ini.ReadString(kSearch, Numbered("IntAddata", i), "");
    source.prefix = ini.ReadString(kSearch, Numbered("IntPref", i), "");
    sources.push_back(std::move(source));
  }
  return sources;
}

AuthorityParams ParseAuthorityParams(std::string_view data) {
  AuthorityParams params;
  std::string_view rest = data;
  params.database = TakePart(rest, ',');
  params.prefix = Utf8UpperCase(TakePart(rest, ','));
  if (std::string mark = TakePart(rest, ','); !mark.empty()) params.mark = std::move(mark);
  params.format = std::string(rest);
  return params;
}

TreeParams ParseTreeParams(std::string_view data) {
  TreeParams params;
  const size_t first = data.find('\\');
  params.file = std::string(data.substr(0, first));
  if (first == std::string_view::npos) return params;
  const std::string_view rest = data.substr(first + 1);
  const size_t second = rest.find('\\');
  params.system_path = Utf8UpperCase(rest.substr(0, second)).find("SYS") != std::string::npos;
  if (second != std::string_view::npos) params.separator = std::string(rest.substr(second + 1));
  return params;
}

}  // namespace talum
