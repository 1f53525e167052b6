/*
 * Decides which pages shown in the navigator may issue commands, and reduces paths and addresses
 * to one usable file name or nullopt. PageMayRequest lets the navigator's own pages through and
 * sends file addresses to WorkFolderFile. For other pages it compares the scheme, host and port
 * that WebOrigin takes from the page address with those of each site address. BoundedPortion
 * clamps a requested page size.
 */
#include "web/navigator_guard.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "records/text_functions.h"

namespace talum {
namespace {

// Parts compared for equality. Scheme and host are lower-cased, and port is never empty because a
// missing port gets the scheme's default.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// "scheme://[user@]host[:port]..." of an http or https address.
std::optional<Origin> WebOrigin(std::string_view address) {
  const size_t colon = address.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  Origin origin{Lower(address.substr(0, colon)), {}, {}};
  if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
  std::string_view rest = address.substr(colon + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  const size_t port = rest.rfind(':');
  if (port != std::string_view::npos && rest.find(']', port) == std::string_view::npos) {
    origin.port = std::string(rest.substr(port + 1));
    rest = rest.substr(0, port);
  }
  if (origin.port.empty()) origin.port = origin.scheme == "http" ? "80" : "443";
  origin.host = Lower(rest);
  if (origin.host.empty()) return std::nullopt;
  return origin;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool PageMayRequest(std::string_view page_address, std::string_view work_folder,
                    std::span<const std::string> site_addresses) {
  // These pages may always request, and they are checked before any parsing: the navigator's own
  // pages, the empty address and about:blank.
  if (StartsNoCase(page_address, "talum:") || page_address.empty() || page_address == "about:blank") return true;
  if (StartsNoCase(page_address, "file://")) {
    std::string_view path = page_address.substr(7);
    path = path.substr(0, path.find_first_of("?#"));
    return WorkFolderFile(path, work_folder).has_value();
  }
  const std::optional<Origin> page = WebOrigin(page_address);
  if (!page) return false;
  // A site that WebOrigin rejects matches nothing. All three parts must match one site, so a
  // different port, or http against https, is refused.
  for (const std::string& site : site_addresses) {
    const std::optional<Origin> allowed = WebOrigin(site);
    if (allowed && allowed->scheme == page->scheme && allowed->host == page->host && allowed->port == page->port)
      return true;
  }
  return false;
}

std::optional<std::string> WorkFolderFile(std::string_view path, std::string_view work_folder) {
  namespace fs = std::filesystem;
  if (path.empty() || work_folder.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  std::error_code error;
  // weakly_canonical resolves '.', '..' and links in the parts that exist, so both paths are
  // compared resolved. Any filesystem error refuses.
  const fs::path folder = fs::weakly_canonical(fs::path(std::string(work_folder)), error);
  if (error) return std::nullopt;
  const fs::path file = fs::weakly_canonical(fs::path(std::string(path)), error);
  if (error || !file.is_absolute()) return std::nullopt;
  // Example: folder /w and file /w/a.html leave folder_end at the folder's end and file_at at
  // 'a.html'.
  const auto [folder_end, file_at] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  // Every part of the folder, and at least one more part of the file name
  // (the folder's trailing separator gives an empty last part).
  if (folder_end != folder.end() && !folder_end->empty()) return std::nullopt;
  if (file_at == file.end()) return std::nullopt;
  return file.string();
}

std::string ServerFileCopyName(int path_code, std::string_view database, std::string_view file_name) {
  // Example: code 2 gives '@TALUM_2_', followed by the cleaned database name, '_' and the cleaned
  // file name.
  return "@TALUM_" + std::to_string(path_code) + "_" + CleanFileName(database) + "_" + CleanFileName(file_name);
}

std::optional<std::string> DownloadFileName(std::string_view address) {
  // WebOrigin accepts only http and https addresses and requires '://', so the find below always
  // succeeds.
  if (!WebOrigin(address)) return std::nullopt;
  std::string_view rest = address.substr(address.find("://") + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const size_t slash = rest.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return BareFileName(rest.substr(slash + 1));
}

std::optional<std::string> BareFileName(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(name);
}

int BoundedPortion(int requested, int fallback) {
  // Example: requested 0 with fallback 20 gives 20, and requested 5000 gives kMaxPagePortion. A
  // fallback below 1 is raised to 1 by the clamp.
  if (requested < 1) requested = fallback;
  return std::clamp(requested, 1, kMaxPagePortion);
}

}  // namespace talum
