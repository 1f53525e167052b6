/*
 * Serves format files from one local folder without a server. GetServerText ignores path code and
 * database and caches each file's text under its upper-cased name, empty text included, so each
 * name is read from disk at most once. FormatVirtualRecord never formats; it only counts the
 * request and fails with kNoServer.
 */
#include "format/folder_format_host.h"

#include <fstream>
#include <system_error>

#include "records/code_page.h"

namespace talum {
namespace {

// Rejects names that could reach outside the folder: any slash, backslash or colon, "." and "..",
// or a NUL byte.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

FolderFormatHost::FolderFormatHost(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string_view FolderFormatHost::GetServerText(int, std::string_view, std::string_view file_name) {
  std::string key = Utf8UpperCase(file_name);
  auto it = texts_.find(key);
  if (it == texts_.end()) it = texts_.emplace(std::move(key), ReadFile(file_name)).first;
  return it->second;
}

// The file whose name matches without regard to case; empty when there is none
// or it is not an ordinary file of readable size.
std::string FolderFormatHost::ReadFile(std::string_view file_name) {
  if (folder_.empty() || !IsPlainName(file_name)) return {};
  const std::string wanted = Utf8UpperCase(file_name);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (Utf8UpperCase(entry.path().filename().string()) != wanted) continue;
    // The first case-insensitive match decides. A directory, a file over kMaxFileBytes or a
    // filesystem error gives empty text rather than a partial read.
    if (!entry.is_regular_file(ec) || entry.file_size(ec) > kMaxFileBytes || ec) return {};
    std::ifstream in(entry.path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return {};
}

int FolderFormatHost::FormatVirtualRecord(std::string_view, std::string_view, const AnswerList&,
                                          AnswerList& answer) {
  ++server_requests_;
  answer.clear();
  return kNoServer;
}

}  // namespace talum
