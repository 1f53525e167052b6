#pragma once
// The format engine on the server: runs formats for the command handlers and the
// indexing. Files come from the data folder, records are those of the server
// itself. Engines are single-threaded, so each request takes one from a pool for
// its duration; the engine starts every request clean (no global variables, files
// edited on disk since they were read are read again) and keeps its prepared
// formats and menus otherwise.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "format/format_engine.h"
#include "format/format_host.h"
#include "server/data_folder.h"
#include "server/record_formatter.h"

namespace talum {

// Where formats on the server read other records and the dictionary.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Record `mfn` of the database; an empty list when it is missing or deleted.
  virtual void ReadRecord(std::string_view database, int32_t mfn, AnswerList& record) = 0;
  // The MFN of the first record holding the term, 0 when none.
  virtual int32_t FirstPosting(std::string_view database, std::string_view term) = 0;
  // The dictionary from `start` on, at most `count` terms (0: as many as an answer
  // of H holds): line 0 the return code, then per term its text and, as the tag,
  // the number of records holding it.
  virtual void ReadTerms(std::string_view database, std::string_view start, int count,
                         AnswerList& answer) = 0;
  // The postings of a term as command I answers them: line 0 their number, then at
  // most `count` (0: all) from posting `first` (from 1) on, MFN#tag#occ#pos, or the
  // MFN alone when `first` is 0.
  virtual void ReadPostings(std::string_view database, std::string_view term, int count, int first,
                            AnswerList& answer) = 0;
};

// What stat() says of a file or folder: any change of its content, or its
// replacement, changes the stamp.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
// Empty when the path cannot be read.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// Server files for the format engine, read from the data folder and kept until
// they change on disk; records and terms from the server's own databases.
class ServerFormatHost : public FormatHost {
 public:
  ServerFormatHost(const DataFolder& folder, RecordSource* records)
      : folder_(folder), records_(records) {}
  // Forgets every file read so far when one of them changed on disk, or a file that
  // was missing may have appeared (its folder changed), so that the formats and
  // menus made from them are made again. One stat() per file kept.
  void Refresh();
  std::string_view GetServerText(int path_code, std::string_view database,
                                 std::string_view file_name) override;
  // This is the server already: a format that only a server can run (REF to another
  // record, a dictionary look-up, an inclusion) fails with -5.
  int FormatVirtualRecord(std::string_view database, std::string_view format,
                          const AnswerList& record, AnswerList& answer) override;
  bool ReadRecord(std::string_view database, int32_t mfn, AnswerList& record) override;
  bool FirstPosting(std::string_view database, std::string_view term, int32_t& mfn) override;
  int ReadTerms(std::string_view database, std::string_view start, int count, AnswerList& answer) override;
  int ReadPostings(std::string_view database, std::string_view term, int first, int second,
                   AnswerList& answer) override;
  uint64_t TextGeneration() const override { return generation_; }

 private:
  static constexpr size_t kMaxKeptFiles = 1024;
  struct File {
    std::string text;
    std::filesystem::path watched;  // the file, or the folder it was missing from
    std::optional<FileStamp> stamp;
  };
  const DataFolder& folder_;
  RecordSource* records_;
  std::map<std::string, File> files_;
  uint64_t generation_ = 0;
};

class ServerFormatter : public RecordFormatter {
 public:
  explicit ServerFormatter(const DataFolder& folder);
  // Set before the first Format call; without it REF and L fail with -5.
  void SetRecordSource(RecordSource* records) { records_ = records; }
  ~ServerFormatter() override;
  // `format` is a format text in the single-byte code page of the format files,
  // "@name" for a format file of the database, or "!" and a format text in UTF-8
  // (how a client sends a format it could not run). Returns 0 or the engine's
  // error code. On its own, a call is a request of one run; the runs of a request
  // begun with BeginRequest share one engine.
  int Format(std::string_view database, const AnswerList& rec, std::string_view format,
             std::string& out) override;
  int FormatChosen(std::string_view database, const AnswerList& rec, std::string_view table_file,
                   std::string& out) override;
  // Takes an engine from the pool for the request and starts it clean.
  std::unique_ptr<RecordFormatter> BeginRequest() override;

 private:
  struct Slot;
  class Request;
  std::unique_ptr<Slot> Acquire();
  void Release(std::unique_ptr<Slot> slot);

  const DataFolder& folder_;
  RecordSource* records_ = nullptr;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Slot>> idle_;
};

}  // namespace talum
