// Drives the navigator's readers of what a page sends: the "TALUM:" address and
// its post data (form fields, multipart data), the search it builds from them,
// and the refusal rules that read page and download addresses. The bytes up to
// the first NUL are the address, the rest the post data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "web/navigator_guard.h"
#include "web/navigator_names.h"
#include "web/navigator_parameter_record.h"
#include "web/navigator_request.h"
#include "web/navigator_search.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t nul = bytes.find('\0');
  const std::string_view address = bytes.substr(0, nul);
  const std::string_view post = nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1);
  static const NavigatorNames names;

  const NavigatorRequest request = ReadNavigatorRequest(address, post, names);
  Check(request.parameters.size() <= kMaxRequestParameters);
  size_t total = 0;
  for (const auto& [name, value] : request.parameters) total += name.size() + value.size();
  // Decoding never grows a text much past what was sent: items, pairs and
  // multipart values are pieces of it ("+" and "%XX" shrink or stay).
  Check(total <= 2 * size + 64);

  NavigatorRequest multipart;
  ReadMultipart(bytes, multipart);
  Check(multipart.parameters.size() <= kMaxRequestParameters);

  const std::vector<std::string> selected{"A=ПУШКИН$", "T=ГОРЕ"};
  const NavigatorSearch search = BuildNavigatorSearch(request, names, selected, {{}, 4});
  (void)search;
  const std::string format = ResultFormat(request, names, "BRIEF");
  // Free parameters travel URL-encoded: no quote can end the format's literal.
  Check(format.find('\'') == std::string::npos || format.starts_with("&uf('+7'),&uf('+99"));
  if (format.starts_with("&uf('+7'),&uf('+99")) Check(format.find('\'', 18) == format.rfind("'),"));

  const std::vector<std::string> sites{"http://127.0.0.1:8080/site/"};
  (void)PageMayRequest(address, "/nonexistent-work-folder/", sites);
  if (const auto name = DownloadFileName(address)) Check(name->find('/') == std::string::npos && *name != "..");
  if (const auto name = BareFileName(address)) Check(name->find_first_of("/\\") == std::string::npos);
  Check(ServerFileCopyName(10, address, post).find('/') == std::string::npos);
  return 0;
}
