// The full display's reading of formatted records: any bytes as an HTML page to
// resolve, as a rich-text link, as a browser URL and as a server file reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "display/display_html.h"
#include "display/display_links.h"
#include "display/server_file_reference.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Answers every file with a fixed name and counts what it was asked.
class CountingFiles : public talum::DisplayFileSource {
 public:
  int asked = 0;
  std::string BarcodeFile(std::string_view) override {
    ++asked;
    return "/w/@TALUM_barcode_x.bmp";
  }
  std::string ServerFile(const talum::ServerFileReference& reference) override {
    ++asked;
    Check(reference.path_code != talum::kInternalResource);
    return "/w/" + talum::LocalCopyName(reference);
  }
  talum::ResourceFile InternalResource(std::string_view, int mfn, int) override {
    ++asked;
    return {mfn % 2 ? "/w/r.jpg" : "/w/r.pdf", "caption"};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  CountingFiles files;
  const std::string page = ResolveDisplayHtml(text, "CAT", files);
  // A page without a "<" has nothing to resolve and comes back unchanged.
  if (text.find('<') == std::string_view::npos) Check(page == text && files.asked == 0);

  const RichLinkAction link = ReadRichLink(text);
  Check(link.kind != RichLinkAction::Kind::kSearch || link.code == 1 || link.code == 2);
  Check(link.expression.size() <= text.size());

  const BrowserLinkAction browser = ReadBrowserLink(text);
  if (browser.kind == BrowserLinkAction::Kind::kRichLink) ReadRichLink(browser.text);
  if (browser.kind == BrowserLinkAction::Kind::kServerFile) ReadServerFileReference(browser.text, "CAT");

  if (const auto reference = ReadServerFileReference(text, "CAT")) {
    const std::string name = LocalCopyName(*reference);
    Check(name.starts_with("@TALUM_") && name.find('/') == std::string::npos);
  }
  return 0;
}
