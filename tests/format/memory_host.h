#pragma once
// A format host for tests: serves files from a map and records every fetch and
// every request to run a format on the server.

#include <map>
#include <string>
#include <vector>

#include "format/format_host.h"
#include "records/code_page.h"

namespace talum {

class MemoryHost : public FormatHost {
 public:
  struct ServerCall {
    std::string database;
    std::string format;
    AnswerList record;
  };

  // Files are keyed by the upper-cased "path.database.name", as the resource cache does.
  void AddFile(int path_code, const std::string& database, const std::string& name, std::string text) {
    files_[Key(path_code, database, name)] = std::move(text);
  }

  std::string_view GetServerText(int path_code, std::string_view database, std::string_view name) override {
    const std::string key = Key(path_code, std::string(database), std::string(name));
    fetches.push_back(key);
    const auto it = files_.find(key);
    return it == files_.end() ? std::string_view() : std::string_view(it->second);
  }

  int FormatVirtualRecord(std::string_view database, std::string_view format, const AnswerList& record,
                          AnswerList& answer) override {
    server_calls.push_back({std::string(database), std::string(format), record});
    answer = server_answer;
    return server_result;
  }

  uint64_t TextGeneration() const override { return generation; }

  // With holds_records set the host answers REF and L itself, as the server does.
  bool ReadRecord(std::string_view, int32_t mfn, AnswerList& record) override {
    if (!holds_records) return false;
    const auto it = records.find(mfn);
    record = it == records.end() ? AnswerList() : it->second;
    return true;
  }
  bool FirstPosting(std::string_view, std::string_view term, int32_t& mfn) override {
    if (!holds_records) return false;
    const auto it = terms.find(std::string(term));
    mfn = it == terms.end() ? 0 : it->second;
    return true;
  }

  std::vector<std::string> fetches;
  std::vector<ServerCall> server_calls;
  AnswerList server_answer;
  int server_result = 1;
  uint64_t generation = 0;
  bool holds_records = false;
  std::map<int32_t, AnswerList> records;
  std::map<std::string, int32_t> terms;

 private:
  static std::string Key(int path_code, const std::string& database, const std::string& name) {
    return Utf8UpperCase(std::to_string(path_code) + "." + database + "." + name);
  }

  std::map<std::string, std::string> files_;
};

}  // namespace talum
