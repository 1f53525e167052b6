#include "server/server_formatter.h"

#include <algorithm>
#include <cctype>

#include "format/zududa.h"
#include "server/ini_file.h"

namespace talum {

std::string_view ServerFormatHost::GetServerText(int path_code, std::string_view database,
                                                 std::string_view file_name) {
  const auto now = std::chrono::steady_clock::now();
  if (now - filled_ > kFormatFileCacheTime) {
    texts_.clear();
    filled_ = now;
    ++generation_;
  }
  std::string key = std::to_string(path_code) + "." + std::string(database) + "." +
                    std::string(file_name);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const auto it = texts_.find(key);
  if (it != texts_.end()) return it->second;
  const auto path = folder_.FindFile(path_code, database, file_name);
  std::string text = path ? ReadWholeFile(path->string()) : std::string();
  return texts_.emplace(std::move(key), std::move(text)).first->second;
}

int ServerFormatHost::FormatVirtualRecord(std::string_view, std::string_view, const AnswerList&,
                                          AnswerList& answer) {
  answer = {{std::to_string(kCodeFormatFailed), 0}};
  return kCodeFormatFailed;
}

bool ServerFormatHost::ReadRecord(std::string_view database, int32_t mfn, AnswerList& record) {
  if (!records_) return false;
  records_->ReadRecord(database, mfn, record);
  return true;
}

bool ServerFormatHost::FirstPosting(std::string_view database, std::string_view term,
                                    int32_t& mfn) {
  if (!records_) return false;
  mfn = records_->FirstPosting(database, term);
  return true;
}

int ServerFormatHost::ReadTerms(std::string_view database, std::string_view start, int count,
                                AnswerList& answer) {
  answer.clear();
  if (!records_) return 2;
  records_->ReadTerms(database, start, count, answer);
  return 0;
}

int ServerFormatHost::ReadPostings(std::string_view database, std::string_view term, int first,
                                   int second, AnswerList& answer) {
  answer.clear();
  if (!records_) return 2;
  records_->ReadPostings(database, term, first, second, answer);
  return 0;
}

struct ServerFormatter::Slot {
  Slot(const DataFolder& folder, RecordSource* records) : host(folder, records), engine(host) {
    engine.SetExternalFunctions(&functions);
  }
  ServerFormatHost host;
  // No work folder, no programs, no libraries: a format never reaches the
  // server's own files or starts anything.
  Zududa functions{ExternalSettings{}};
  FormatEngine engine;
};

ServerFormatter::ServerFormatter(const DataFolder& folder) : folder_(folder) {}
ServerFormatter::~ServerFormatter() = default;

std::unique_ptr<ServerFormatter::Slot> ServerFormatter::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto slot = std::move(idle_.back());
      idle_.pop_back();
      return slot;
    }
  }
  return std::make_unique<Slot>(folder_, records_);
}

void ServerFormatter::Release(std::unique_ptr<Slot> slot) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(slot));
}

int ServerFormatter::Format(std::string_view database, const AnswerList& rec,
                            std::string_view format, std::string& out) {
  out.clear();
  AnswerList record = rec;  // external functions may change the record they run on
  auto slot = Acquire();
  int code = 0;
  if (format.starts_with('@')) {
    code = slot->engine.FormatNamed(record, database, format.substr(1), out);
  } else {
    // A leading "!" stays: it tells the engine that the text is UTF-8.
    code = slot->engine.FormatText(record, database, format, out);
  }
  Release(std::move(slot));
  return code;
}

}  // namespace talum
