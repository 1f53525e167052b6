#pragma once
// The format engine on the server: runs formats for the command handlers and the
// indexing. Files come from the data folder (cached for a few seconds, so that an
// edited format is seen soon), records are those of the server itself. Engines are
// single-threaded, so each concurrent call takes one from a pool.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "format/format_engine.h"
#include "format/format_host.h"
#include "server/data_folder.h"
#include "server/record_formatter.h"

namespace talum {

constexpr std::chrono::seconds kFormatFileCacheTime{5};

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

// Server files for the format engine, read from the data folder; records and
// terms from the server's own databases.
class ServerFormatHost : public FormatHost {
 public:
  ServerFormatHost(const DataFolder& folder, RecordSource* records)
      : folder_(folder), records_(records) {}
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
  const DataFolder& folder_;
  RecordSource* records_;
  std::map<std::string, std::string> texts_;
  std::chrono::steady_clock::time_point filled_{};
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
  // error code.
  int Format(std::string_view database, const AnswerList& rec, std::string_view format,
             std::string& out) override;

 private:
  struct Slot;
  std::unique_ptr<Slot> Acquire();
  void Release(std::unique_ptr<Slot> slot);

  const DataFolder& folder_;
  RecordSource* records_ = nullptr;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Slot>> idle_;
};

}  // namespace talum
