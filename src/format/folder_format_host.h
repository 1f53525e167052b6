#pragma once
// A format host without a server: files come from one folder, which stands for
// the database's folder on the server (every path code and database reads it).
// File names are matched without regard to letter case, as on the server; names
// that hold a path are not served. Used by `talum format` and by tests.

#include <filesystem>
#include <map>
#include <string>

#include "format/format_host.h"

namespace talum {

class FolderFormatHost : public FormatHost {
 public:
  // Exchange result of a request that needed the server: failure.
  static constexpr int kNoServer = 2;
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;

  // An empty folder serves no files.
  explicit FolderFormatHost(std::filesystem::path folder);

  std::string_view GetServerText(int path_code, std::string_view database, std::string_view file_name) override;
  // Counts the request; answers with no line and kNoServer.
  int FormatVirtualRecord(std::string_view database, std::string_view format, const AnswerList& record,
                          AnswerList& answer) override;

  int server_requests() const { return server_requests_; }

 private:
  std::string ReadFile(std::string_view file_name);

  std::filesystem::path folder_;
  std::map<std::string, std::string> texts_;  // by upper-cased file name
  int server_requests_ = 0;
};

}  // namespace talum
