#include "server/server_formatter.h"

#include <algorithm>
#include <cctype>

#include <sys/stat.h>

#include "format/format_loader.h"
#include "format/format_selection.h"
#include "format/path_codes.h"
#include "records/record.h"
#include "format/zududa.h"
#include "server/ini_file.h"

namespace talum {

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  constexpr int64_t kNs = 1000000000;
  return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                   static_cast<int64_t>(info.st_size),
                   static_cast<int64_t>(info.st_mtim.tv_sec) * kNs + info.st_mtim.tv_nsec,
                   static_cast<int64_t>(info.st_ctim.tv_sec) * kNs + info.st_ctim.tv_nsec};
}

void ServerFormatHost::Refresh() {
  for (const auto& [key, file] : files_) {
    if (file.watched.empty() || StampOf(file.watched) == file.stamp) continue;
    files_.clear();
    ++generation_;
    return;
  }
}

std::string_view ServerFormatHost::GetServerText(int path_code, std::string_view database,
                                                 std::string_view file_name) {
  std::string key = std::to_string(path_code) + "." + std::string(database) + "." +
                    std::string(file_name);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const auto it = files_.find(key);
  if (it != files_.end()) return it->second.text;
  // Formats may name any number of files: past a bound, the copies start afresh.
  if (files_.size() >= kMaxKeptFiles) {
    files_.clear();
    ++generation_;
  }
  File file;
  if (const auto path = folder_.FindFile(path_code, database, file_name)) {
    // Stamped before reading: an edit while it is read shows at the next refresh.
    file.watched = *path;
    file.stamp = StampOf(*path);
    file.text = ReadWholeFile(path->string());
  } else {
    // A missing file may be put there later; the folder it would be in changes then
    // (the folder of the databases when the database itself is missing).
    file.watched = folder_.CodeFolder(path_code, database).value_or(folder_.Root() / "db");
    file.stamp = StampOf(file.watched);
  }
  return files_.emplace(std::move(key), std::move(file)).first->second.text;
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
  // What a request finds: no global variables, no counter, files as they are now.
  void Start() {
    host.Refresh();
    engine.global_variables().clear();
    functions.Reset();
  }
  int Format(std::string_view database, const AnswerList& rec, std::string_view format,
             std::string& out) {
    out.clear();
    // Only external functions ("&name(...)") change the record a format runs on. A
    // format that may call one (a format file, an inclusion, a "&") runs on a copy,
    // made in the strings of the last one; any other runs on the record itself,
    // which it only reads.
    static constexpr char kMayChange[] = {'&', kInclusionOpen};
    const bool may_change = format.starts_with('@') ||
                            format.find_first_of(std::string_view(kMayChange, 2)) != std::string_view::npos;
    AnswerList& target = may_change ? (record = rec) : const_cast<AnswerList&>(rec);
    if (format.starts_with('@')) return engine.FormatNamed(target, database, format.substr(1), out);
    // A leading "!" stays: it tells the engine that the text is UTF-8.
    return engine.FormatText(target, database, format, out);
  }

  int FormatChosen(std::string_view database, const AnswerList& rec, std::string_view table_file,
                   std::string& out) {
    out.clear();
    record = rec;
    const std::string name = ChooseFormatByTable(Table(database, table_file), record, database, engine);
    if (name.empty()) return 0;
    // The selecting format may have changed the copy.
    record = rec;
    return engine.FormatNamed(record, database, name, out);
  }

  // The table of the file, read again when the files were (Refresh).
  const FormatSelectionTable& Table(std::string_view database, std::string_view table_file) {
    std::string key = std::string(database) + "/" + std::string(table_file);
    if (key != table_key || host.TextGeneration() != table_generation) {
      table = ReadFormatSelectionTable(SplitLines(host.GetServerText(kDatabaseSettings, database, table_file)));
      table_key = std::move(key);
      table_generation = host.TextGeneration();
    }
    return table;
  }

  AnswerList record;
  FormatSelectionTable table;
  std::string table_key;
  uint64_t table_generation = 0;

  ServerFormatHost host;
  // No work folder, no programs, no libraries: a format never reaches the
  // server's own files or starts anything.
  Zududa functions{ExternalSettings{}};
  FormatEngine engine;
};

// One request's hold on a slot of the pool.
class ServerFormatter::Request : public RecordFormatter {
 public:
  Request(ServerFormatter& owner, std::unique_ptr<Slot> slot) : owner_(owner), slot_(std::move(slot)) {
    slot_->Start();
  }
  ~Request() override { owner_.Release(std::move(slot_)); }
  int Format(std::string_view database, const AnswerList& rec, std::string_view format,
             std::string& out) override {
    return slot_->Format(database, rec, format, out);
  }
  int FormatChosen(std::string_view database, const AnswerList& rec, std::string_view table_file,
                   std::string& out) override {
    return slot_->FormatChosen(database, rec, table_file, out);
  }

 private:
  ServerFormatter& owner_;
  std::unique_ptr<Slot> slot_;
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

std::unique_ptr<RecordFormatter> ServerFormatter::BeginRequest() {
  return std::make_unique<Request>(*this, Acquire());
}

int ServerFormatter::Format(std::string_view database, const AnswerList& rec,
                            std::string_view format, std::string& out) {
  return Request(*this, Acquire()).Format(database, rec, format, out);
}

int ServerFormatter::FormatChosen(std::string_view database, const AnswerList& rec, std::string_view table_file,
                                  std::string& out) {
  return Request(*this, Acquire()).FormatChosen(database, rec, table_file, out);
}

}  // namespace talum
