// Drives UrlDecode and HexDecode with the same arbitrary bytes and checks their
// length bounds and that the matching encoders undo them where they must.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/escapes.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string url = UrlDecode(text);
  // Only "&" grows (to CR LF); every escape shrinks three bytes to one.
  Check(url.size() <= 2 * text.size());
  // Encoding any bytes and decoding them gives the bytes back.
  Check(UrlDecode(UrlEncode(text)) == text);

  const std::string hex = HexDecode(text);
  Check(hex.size() == text.size() / 2);
  Check(HexDecode(HexEncode(text)) == text);
  // Decoding what was decoded from valid hexadecimal, re-encoded, is stable.
  Check(HexDecode(HexEncode(hex)) == hex);
  return 0;
}
