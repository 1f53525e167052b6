// Drives the page setup with a profile of arbitrary bytes, as a misbehaving
// server could send it, and with lengths as typed: the page that comes out has
// lengths the parser accepts, a paper of the list, and a prefix of whole twips.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "output/page_setup.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto length = ParseCentimetres(text)) {
    Check(*length >= 0 && *length <= 1000);
    Check(ParseCentimetres(CentimetresText(*length)).has_value());
  }
  IniStore profile = IniStore::Parse(text);
  PageSetup page;
  LoadPageSetup(profile, {"DejaVu Sans", "Liberation Serif"}, "DejaVu Sans", page);
  Check(page.paper >= 0 && page.paper < kPaperCount);
  Check(page.font == "DejaVu Sans" || page.font == "Liberation Serif");
  const std::string prefix = RtfPagePrefix(page);
  Check(prefix.starts_with("\\paperw") && prefix.find_first_of("{}") == std::string::npos);
  SavePageSetup(page, profile);
  PageSetup again;
  LoadPageSetup(profile, {"DejaVu Sans", "Liberation Serif"}, "", again);
  Check(again.landscape == page.landscape && again.paper == page.paper);
  return 0;
}
