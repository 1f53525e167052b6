// Drives the RTF reader with arbitrary bytes, as a display format or a damaged
// record may produce them, and checks what the reader promises: the runs hold
// valid UTF-8 without control bytes other than tab and line break, every link
// index points at a link, no run is empty, and the plain text is the runs joined.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "station/rtf_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char lead = s[i];
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                  : lead >= 0xF0 && lead <= 0xF4   ? 4 : 0;
    if (length == 0 || i + length > s.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  const RtfDocument document = ReadRtf(rtf);
  std::string joined;
  for (size_t p = 0; p < document.paragraphs.size(); ++p) {
    if (p > 0) joined += '\n';
    for (const RtfRun& run : document.paragraphs[p].runs) {
      Check(!run.text.empty());
      Check(ValidUtf8(run.text));
      for (char c : run.text) Check(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n');
      Check(run.link >= -1 && run.link < static_cast<int>(document.links.size()));
      Check(run.format.size >= 2 && run.format.size <= 3276);
      joined += run.text;
    }
  }
  Check(joined == document.PlainText());
  for (const RtfLink& link : document.links) Check(ValidUtf8(link.text));
  return 0;
}
