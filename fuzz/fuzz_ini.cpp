// Drives the INI store with arbitrary bytes, as a damaged local file or a
// profile from a misbehaving server would arrive, and checks what the store
// promises: trimmed single-line values, lookups that ignore case, and the same
// result whichever line breaks the text uses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "station/ini_store.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string AsciiUpper(std::string_view s) {
  std::string upper(s);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string LfOnly(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const IniStore ini = IniStore::Parse(text);

  // Names to look up: the first two lines of the input itself, so that the
  // fuzzer can make them match what it wrote further down.
  const size_t first_end = std::min(text.find('\n'), text.size());
  const std::string_view section = text.substr(0, first_end);
  const std::string_view rest = text.substr(std::min(first_end + 1, text.size()));
  const std::string_view key = rest.substr(0, std::min(rest.find('\n'), rest.size()));

  const std::string* value = ini.Find(section, key);
  if (value) {
    Check(value->find_first_of("\r\n") == std::string::npos);
    Check(value->empty() || (static_cast<unsigned char>(value->front()) > ' ' &&
                             static_cast<unsigned char>(value->back()) > ' '));
  }
  Check(ini.Find(AsciiUpper(section), AsciiUpper(key)) == value);
  (void)ini.ReadString(section, key, "fallback");
  (void)ini.ReadInteger(section, key, -1);
  (void)ini.ReadBool(section, key, true);

  const IniStore lf = IniStore::Parse(LfOnly(text));
  Check(lf.size() == ini.size());
  const std::string* lf_value = lf.Find(section, key);
  Check((lf_value == nullptr) == (value == nullptr));
  if (value) Check(*lf_value == *value);
  return 0;
}
