#pragma once
// One open catalogue database: its store, its indexing table and the record locks
// held by clients. Writes and locks go through the main connection, one at a time;
// reads run in parallel on a pool of further connections (WAL lets readers go on
// beside a writer, each seeing the last committed state).

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "records/answer_list.h"
#include "server/data_folder.h"
#include "server/index_table.h"
#include "server/record_formatter.h"
#include "server/server_formatter.h"
#include "server/store.h"

namespace talum {

class Database {
 public:
  Database(std::string name, std::filesystem::path path, std::unique_ptr<Store> store,
           IndexTable table);

  const std::string& Name() const { return name_; }
  // Runs fn(store) under the database's lock; what fn returns is returned.
  template <typename Fn>
  auto WithStore(Fn&& fn) {
    std::lock_guard lock(mutex_);
    return fn(*store_);
  }
  // Runs fn(store) on a reading connection; fn must only read. When every reading
  // connection is busy, fn waits for one (so a format run while the main
  // connection is held, as during an import, never needs it); only when no reading
  // connection can be opened at all does fn run on the main one.
  template <typename Fn>
  auto WithReader(Fn&& fn) {
    std::unique_ptr<Store> reader = AcquireReader();
    if (!reader) return WithStore(fn);
    auto result = fn(*reader);
    ReleaseReader(std::move(reader));
    return result;
  }

  // Reads a record for a client. The status carries bit 64 while some client holds
  // the lock; lock = true takes it for this client. Returns 0, or -605 when the
  // record does not exist, is deleted, or is locked by another client and a lock
  // was asked.
  int ReadForClient(int32_t mfn, bool lock, const std::string& client, AnswerList& rec);
  // Writes a record with its dictionary entries and frees this client's lock on it.
  // Returns 0, -605 (missing, or locked by another client), -608 (version
  // conflict; rec then holds the stored record) or -6.
  int WriteForClient(AnswerList& rec, const std::string& client, RecordFormatter* formatter);
  // Adds records (each gets the next MFN) with their dictionary entries, in
  // transactions of per_transaction records (all in one by default). Returns 0 or a
  // negative code; on failure the transaction under way adds nothing, and
  // *committed tells how many records the ones before added. The formats of the
  // indexing table run on a second thread, one part of the records ahead of the
  // storing.
  int Append(std::vector<AnswerList>& records, RecordFormatter* formatter,
             size_t per_transaction = SIZE_MAX, size_t* committed = nullptr);
  // Frees every lock the client holds.
  void Unlock(const std::string& client);
  // The dictionary entries of a record by the indexing table (none without a
  // formatter or a table).
  int IndexEntries(const AnswerList& rec, RecordFormatter* formatter,
                   std::vector<IndexEntry>& entries) const;
  // Rebuilds the dictionary of every record; 0 or a negative code.
  int Reindex(RecordFormatter* formatter);

 private:
  std::unique_ptr<Store> AcquireReader();
  void ReleaseReader(std::unique_ptr<Store> reader);

  std::string name_;
  std::filesystem::path path_;
  std::mutex readers_mutex_;
  std::condition_variable reader_released_;
  std::vector<std::unique_ptr<Store>> idle_readers_;
  size_t readers_opened_ = 0;
  // Recursive: formats run during a reindex read other records through WithStore.
  std::recursive_mutex mutex_;
  std::unique_ptr<Store> store_;
  IndexTable table_;
  std::map<int32_t, std::string> locks_;  // MFN -> client identifier
};

// The databases of a data folder, opened on first use and kept open.
class DatabaseSet : public RecordSource {
 public:
  explicit DatabaseSet(DataFolder& folder) : folder_(folder) {}
  // The database, or null when it does not exist or its store cannot be opened.
  std::shared_ptr<Database> Get(std::string_view name);
  void UnlockAll(const std::string& client);
  void ReadRecord(std::string_view database, int32_t mfn, AnswerList& record) override;
  int32_t FirstPosting(std::string_view database, std::string_view term) override;
  void ReadTerms(std::string_view database, std::string_view start, int count,
                 AnswerList& answer) override;
  void ReadPostings(std::string_view database, std::string_view term, int count, int first,
                    AnswerList& answer) override;

 private:
  DataFolder& folder_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Database>> open_;  // by folder spelling
};

}  // namespace talum
