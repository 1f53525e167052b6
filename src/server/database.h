#pragma once
// One open catalogue database: its store, its indexing table and the record locks
// held by clients. Writes and locks go through the main connection, one at a time;
// reads run in parallel on a pool of further connections (WAL lets readers go on
// beside a writer, each seeing the last committed state).

#include <chrono>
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

class Database;

// One request's view of the databases: while it lives, every read of its thread
// (the handler's, and those of the formats it runs, REF included) sees each
// database in one state, whatever is written meanwhile. The first read of a
// database begins a read transaction on a reading connection of its own; the end
// of the snapshot ends them and gives the connections back.
class ReadSnapshot {
 public:
  ReadSnapshot();
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

  // The snapshot of the calling thread; null when none lives.
  static ReadSnapshot* Current();
  // The connection that reads the database in this snapshot; null when no reading
  // connection can be opened.
  Store* ReaderOf(Database& database);

 private:
  struct Held {
    Database* database;
    std::unique_ptr<Store> store;
  };
  std::vector<Held> held_;
  ReadSnapshot* outer_;
};

class Database {
 public:
  Database(std::string name, std::filesystem::path path, std::unique_ptr<Store> store,
           IndexTable table);

  const std::string& Name() const { return name_; }
  const IndexTable& Table() const { return table_; }
  // Runs fn(store) under the database's lock; what fn returns is returned.
  template <typename Fn>
  auto WithStore(Fn&& fn) {
    std::lock_guard lock(mutex_);
    return fn(*store_);
  }
  // Runs fn(store) on a reading connection; fn must only read. Inside a
  // ReadSnapshot, fn reads the snapshot's state. Otherwise, when every reading
  // connection is busy, fn waits for one (so a format run while the main
  // connection is held, as during an import, never needs it); only when no reading
  // connection can be opened at all does fn run on the main one.
  template <typename Fn>
  auto WithReader(Fn&& fn) {
    if (ReadSnapshot* snapshot = ReadSnapshot::Current()) {
      if (Store* store = snapshot->ReaderOf(*this)) return fn(*store);
    }
    std::unique_ptr<Store> reader = AcquireReader(true);
    if (!reader) return WithStore(fn);
    auto result = fn(*reader);
    ReleaseReader(std::move(reader));
    return result;
  }

  // Reads a record for a client. The status carries bit 64 while some client holds
  // the lock; lock = true takes it (or renews it) for this client, for the lock
  // time. Returns 0, or -605 when the record does not exist, is deleted, or is
  // locked by another client and a lock was asked. A lock older than the lock time
  // has lapsed.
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
  // How long a lock holds; one hour until set.
  void SetLockTime(std::chrono::seconds lock_time) { lock_time_ = lock_time; }
  // The dictionary entries of a record by the indexing table (none without a
  // formatter or a table).
  int IndexEntries(const AnswerList& rec, RecordFormatter* formatter,
                   std::vector<IndexEntry>& entries) const;
  // Rebuilds the dictionary of every record; 0 or a negative code.
  int Reindex(RecordFormatter* formatter);

 private:
  friend class ReadSnapshot;
  using Clock = std::chrono::steady_clock;
  struct Lock {
    std::string client;
    Clock::time_point expires;
  };
  // A reading connection: an idle one, or a new one while fewer than the pool's
  // size are open; otherwise it waits for one (`may_wait`) or opens one more.
  // Null when none can be opened.
  std::unique_ptr<Store> AcquireReader(bool may_wait);
  void ReleaseReader(std::unique_ptr<Store> reader);
  // The client holding the lock on mfn, or null; drops a lapsed lock. The caller
  // holds mutex_.
  const std::string* LockHolder(int32_t mfn);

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
  std::map<int32_t, Lock> locks_;  // by MFN
  std::chrono::seconds lock_time_{3600};
};

// The databases of a data folder, opened on first use and kept open.
class DatabaseSet : public RecordSource {
 public:
  explicit DatabaseSet(DataFolder& folder, std::chrono::seconds lock_time = std::chrono::hours(1))
      : folder_(folder), lock_time_(lock_time) {}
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
  std::chrono::seconds lock_time_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Database>> open_;  // by folder spelling
};

}  // namespace talum
