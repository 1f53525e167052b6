// The texts a print puts into a document of the other kind, on arbitrary bytes as
// a format chosen per record may give them: HTML read as text and written as one
// RTF group whose braces all pair (none of the page's own text opens or closes a
// group), and RTF written as HTML whose only markup is the print's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "output/print_text_kinds.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string plain = talum::HtmlPlainText(text);
  for (const char c : plain) Check(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
  const std::string rtf = talum::HtmlAsRtf(text);
  Check(rtf.starts_with('{') && rtf.ends_with('}'));
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
      continue;
    }
    if (rtf[i] == '{') ++depth;
    if (rtf[i] == '}') --depth;
    Check(depth > 0 || i + 1 == rtf.size());
  }
  Check(depth == 0);
  const std::string html = talum::RtfAsHtml(text);
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const std::string_view tag = std::string_view(html).substr(at);
    bool known = false;
    for (const std::string_view own : {"<br>", "<b>", "</b>", "<i>", "</i>", "<u>", "</u>", "<sup>", "</sup>", "<sub>",
                                       "</sub>", "<div style=\"text-align: ", "</div>"})
      known = known || tag.starts_with(own);
    Check(known);
  }
  return 0;
}
