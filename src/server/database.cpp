/*
 * Each Database serialises writes and client locks through mutex_ on its main store. Reads go
 * through a pool of reading connections, guarded by readers_mutex_. ReadSnapshot gives each thread
 * a stack of nested snapshots; each holds one reading connection per database, so all reads in a
 * request see the same state. Append prepares index terms on a second thread while the main store
 * writes. DatabaseSet opens each database on first use and keeps it open under the name its folder
 * uses.
 */
#include "server/database.h"

#include <algorithm>
#include <future>
#include <iostream>
#include <numeric>

#include "records/numbers.h"
#include "records/record.h"
#include "server/ini_file.h"
#include "server/search_expression.h"
#include "server/service.h"

namespace talum {

namespace {

constexpr size_t kMaxReaders = 8;  // reading connections per database, kept open

// Snapshots nest per thread: each new one records the current one as its outer, and its destructor
// restores it. Snapshots must therefore end in reverse order on the thread that made them.
thread_local ReadSnapshot* current_snapshot = nullptr;

}  // namespace

ReadSnapshot::ReadSnapshot() : outer_(current_snapshot) { current_snapshot = this; }

ReadSnapshot::~ReadSnapshot() {
  // Each held connection ends its snapshot before it goes back to its database's pool.
  for (Held& held : held_) {
    held.store->EndSnapshot();
    held.database->ReleaseReader(std::move(held.store));
  }
  current_snapshot = outer_;
}

ReadSnapshot* ReadSnapshot::Current() { return current_snapshot; }

Store* ReadSnapshot::ReaderOf(Database& database) {
  for (Held& held : held_) {
    // A database already read in this snapshot reuses the same connection and state.
    if (held.database == &database) return held.store.get();
  }
  // A request that holds a connection never waits for another: two requests
  // holding one database each and waiting for the other's would wait forever.
  std::unique_ptr<Store> store = database.AcquireReader(false);
  // This is null when the pool has no idle connection and one cannot be opened, or when the open
  // fails.
  if (!store) return nullptr;
  if (!store->BeginSnapshot()) {
    database.ReleaseReader(std::move(store));
    return nullptr;
  }
  held_.push_back({&database, std::move(store)});
  return held_.back().store.get();
}

Database::Database(std::string name, std::filesystem::path path, std::unique_ptr<Store> store,
                   IndexTable table)
    : name_(std::move(name)), path_(std::move(path)), store_(std::move(store)),
      table_(std::move(table)) {}

std::unique_ptr<Store> Database::AcquireReader(bool may_wait) {
  {
    std::unique_lock guard(readers_mutex_);
    if (may_wait) {
      // The waiter sleeps until a connection is idle or fewer than kMaxReaders are open.
      reader_released_.wait(guard, [this] {
        return !idle_readers_.empty() || readers_opened_ < kMaxReaders;
      });
    }
    if (!idle_readers_.empty()) {
      auto reader = std::move(idle_readers_.back());
      idle_readers_.pop_back();
      return reader;
    }
    // The count is raised before the open, which runs outside the lock, so concurrent callers see
    // the slot as taken while it is being opened.
    ++readers_opened_;
  }
  std::string error;
  auto reader = Store::Open(path_, error);
  if (!reader) {
    std::lock_guard guard(readers_mutex_);
    --readers_opened_;
    // Others may wait for a connection that will not come: let them try too.
    reader_released_.notify_all();
  }
  return reader;
}

void Database::ReleaseReader(std::unique_ptr<Store> reader) {
  {
    std::lock_guard guard(readers_mutex_);
    if (idle_readers_.size() >= kMaxReaders) {
      // One opened beyond the pool for a snapshot: closed.
      --readers_opened_;
      reader.reset();
    } else {
      idle_readers_.push_back(std::move(reader));
    }
  }
  // One waiter is woken, since one connection has been returned or one slot has been freed.
  reader_released_.notify_one();
}

// An expired lock is removed lazily, on its first lookup after expiry. The caller holds mutex_.
const std::string* Database::LockHolder(int32_t mfn) {
  const auto held = locks_.find(mfn);
  if (held == locks_.end()) return nullptr;
  if (Clock::now() >= held->second.expires) {
    locks_.erase(held);
    return nullptr;
  }
  return &held->second.client;
}

int Database::ReadForClient(int32_t mfn, bool lock, const std::string& client, AnswerList& rec) {
  std::lock_guard guard(mutex_);
  // A bad MFN, a failed read and a deleted record all give the same unavailable code.
  if (mfn <= 0 || store_->Read(mfn, rec) != 0 || RecIsDeleted(rec)) return kCodeRecordUnavailable;
  const std::string* holder = LockHolder(mfn);
  if (lock) {
    // A lock held by another client refuses the request. The same client's lock is renewed with a
    // new expiry.
    if (holder && *holder != client) return kCodeRecordUnavailable;
    locks_[mfn] = {client, Clock::now() + lock_time_};
  }
  if (lock || holder) {
    // The status number in rec[1].text, with a non-number read as 0, gets kStatusUnlockedRead ORed
    // in whenever the record is locked.
    rec[1].text = std::to_string(StrToIntDef(rec[1].text, 0) | kStatusUnlockedRead);
  }
  return 0;
}

int Database::IndexEntries(const AnswerList& rec, RecordFormatter* formatter,
                           std::vector<IndexEntry>& entries) const {
  entries.clear();
  // With no formatter or an empty indexing table, the record gets no entries and the call
  // succeeds.
  if (!formatter || table_.Empty()) return 0;
  return table_.Entries(name_, rec, *formatter, entries);
}

int Database::WriteForClient(AnswerList& rec, const std::string& client,
                             RecordFormatter* formatter) {
  std::vector<IndexEntry> entries;
  // Formats run outside the lock: they may read other records of this database.
  IndexEntries(rec, formatter, entries);
  std::lock_guard guard(mutex_);
  // rec[1].tag holds the MFN. Zero or less skips the lock check.
  const int32_t mfn = rec[1].tag;
  if (mfn > 0) {
    const std::string* holder = LockHolder(mfn);
    if (holder && *holder != client) return kCodeRecordUnavailable;
  }
  const int code = store_->Write(rec, entries);
  if (code == 0) {
    // After a write, any lock on the record is dropped by the MFN in rec[1].tag.
    locks_.erase(rec[1].tag);
  } else if (code == kCodeVersionConflict) {
    // On a version conflict, rec is refilled with the stored record.
    store_->Read(mfn, rec);
  }
  return code;
}

int Database::Append(std::vector<AnswerList>& records, RecordFormatter* formatter,
                     size_t per_transaction, size_t* committed) {
  // Records per part: small enough for the two threads to overlap, large enough
  // to keep the posting segments of a term few.
  constexpr size_t kPart = 5000;
  struct Part {
    size_t first, end;        // its records
    size_t tx_first, tx_end;  // the records of its transaction
  };
  std::vector<Part> parts;
  // A per_transaction of 0 is treated as 1.
  per_transaction = std::max<size_t>(per_transaction, 1);
  // For example, 12000 records with 10000 per transaction give the transactions [0,10000) and
  // [10000,12000). These split into the parts [0,5000), [5000,10000) and [10000,12000).
  for (size_t tx = 0; tx < records.size();) {
    const size_t tx_end = records.size() - tx <= per_transaction ? records.size()
                                                                 : tx + per_transaction;
    for (size_t first = tx; first < tx_end; first += kPart) {
      parts.push_back({first, std::min(tx_end, first + kPart), tx, tx_end});
    }
    tx = tx_end;
  }
  if (committed) *committed = 0;
  if (parts.empty()) return 0;

  // Zero-filled here, then filled under the lock before the first make_terms runs.
  std::vector<int32_t> mfns(records.size());
  const auto make_terms = [&](const Part& part, TermBatch& terms) -> bool {
    terms.Clear();
    for (size_t i = part.first; i < part.end; ++i) {
      terms.NextRecord();
      if (formatter && !table_.Empty()) table_.Entries(name_, records[i], *formatter, terms);
    }
    return terms.Prepare(std::span(mfns).subspan(part.first, part.end - part.first));
  };
  // The formats read other records through reading connections only, so they run
  // on a second thread, one part ahead, while this one holds the store: beside the
  // writing of a transaction's records, the postings of the part before, a commit.
  TermBatch batches[2];
  std::future<bool> next;
  const auto make_next = [&](size_t index) {
    if (index < parts.size()) {
      next = std::async(std::launch::async, make_terms, std::cref(parts[index]),
                        std::ref(batches[index % 2]));
    }
  };
  std::lock_guard guard(mutex_);
  if (const int code = store_->Begin(); code != 0) return code;
  // The records get the MFNs from the next one on, in order (a deleted record gets
  // no terms from the indexing table). Each list is only read until its
  // transaction is committed.
  std::iota(mfns.begin(), mfns.end(), store_->NextMfn());
  make_next(0);
  int code = 0;
  std::vector<int32_t> written;
  for (size_t index = 0; index < parts.size(); ++index) {
    const Part& part = parts[index];
    // A transaction's records are all written at its first part. The first transaction was begun
    // above, so only later ones call Begin here.
    if (code == 0 && part.first == part.tx_first) {
      if (index > 0) code = store_->Begin();
      // Another process may have added records since the last commit.
      if (code == 0 && store_->NextMfn() != mfns[part.tx_first]) code = kCodeStorageFailure;
      if (code == 0) {
        code = store_->AddRecords(
            std::span(records).subspan(part.tx_first, part.tx_end - part.tx_first), written);
      }
    }
    // The part's terms must be ready before the next part is launched, which would reuse the
    // future.
    const bool prepared = next.get();
    if (code == 0 && !prepared) code = kCodeStorageFailure;
    // Breaking here leaves no thread running, because the only future has just been collected.
    if (code != 0) break;
    make_next(index + 1);
    code = store_->IndexNewRecords(batches[index % 2]);
    if (code == 0 && part.end == part.tx_end) {
      code = store_->Commit();
      // On a failed commit, continue skips the bookkeeping. The next pass collects the part
      // already launched and then breaks.
      if (code != 0) continue;
      MarkAdded(std::span(records).subspan(part.tx_first, part.tx_end - part.tx_first),
                mfns[part.tx_first]);
      // *committed ends at the last committed transaction; a later failure rolls back only the
      // open one.
      if (committed) *committed = part.tx_end;
    }
  }
  // A future is left only when the loop ended without collecting it.
  if (next.valid()) next.get();
  if (code != 0) store_->Rollback();
  return code;
}

void Database::Unlock(const std::string& client) {
  std::lock_guard guard(mutex_);
  // Every lock the client holds in this database is removed, whether or not it has expired.
  std::erase_if(locks_, [&](const auto& item) { return item.second.client == client; });
}

int Database::Reindex(RecordFormatter* formatter) {
  // With kChunk 10000 and NextMfn 25001, MFNs 1 to 25000 are indexed in three chunks inside one
  // transaction.
  constexpr int32_t kChunk = 10000;  // records indexed per step, to bound memory
  std::lock_guard guard(mutex_);
  if (int code = store_->Begin(); code != 0) return code;
  int code = store_->ClearDictionary();
  const int32_t next = store_->NextMfn();
  AnswerList rec;
  std::vector<int32_t> mfns;
  TermBatch terms;
  for (int32_t first = 1; code == 0 && first < next; first += kChunk) {
    mfns.clear();
    terms.Clear();
    for (int32_t mfn = first; mfn < std::min(next, first + kChunk); ++mfn) {
      // An unreadable MFN is skipped, and it is not added to mfns.
      if (store_->Read(mfn, rec) != 0) continue;
      mfns.push_back(mfn);
      terms.NextRecord();
      if (formatter && !table_.Empty()) table_.Entries(name_, rec, *formatter, terms);
    }
    // Any failure, including a failed Prepare, stops the loop and rolls back the cleared
    // dictionary as well.
    code = terms.Prepare(mfns) ? store_->IndexNewRecords(terms) : kCodeStorageFailure;
  }
  if (code != 0) {
    store_->Rollback();
    return code;
  }
  return store_->Commit();
}

std::shared_ptr<Database> DatabaseSet::Get(std::string_view name) {
  // The name is resolved to the folder's spelling before the lock, so different spellings share
  // one Database.
  const auto spelled = folder_.FindDatabase(name);
  if (!spelled) return nullptr;
  std::lock_guard guard(mutex_);
  const auto it = open_.find(*spelled);
  if (it != open_.end()) return it->second;
  std::error_code ec;
  // Errors are ignored here; a folder that cannot be made shows up as a failed Open.
  std::filesystem::create_directories(folder_.StorePath(*spelled).parent_path(), ec);
  std::string error;
  auto store = Store::Open(folder_.StorePath(*spelled), error);
  if (!store) {
    std::cerr << "talumd: cannot open the store of " << *spelled << ": " << error << "\n";
    return nullptr;
  }
  IndexTable table;
  table.Parse(ReadWholeFile(folder_.IndexTablePath(*spelled).string()));
  auto database = std::make_shared<Database>(*spelled, folder_.StorePath(*spelled),
                                             std::move(store), std::move(table));
  database->SetLockTime(lock_time_);
  open_.emplace(*spelled, database);
  return database;
}

void DatabaseSet::ReadRecord(std::string_view database, int32_t mfn, AnswerList& record) {
  record.clear();
  const auto db = Get(database);
  if (!db || mfn <= 0) return;
  db->WithReader([&](Store& store) { return store.Read(mfn, record); });
  // A deleted record comes back empty, the same as a missing one.
  if (!record.empty() && RecIsDeleted(record)) record.clear();
}

int32_t DatabaseSet::FirstPosting(std::string_view database, std::string_view term) {
  const auto db = Get(database);
  if (!db) return 0;
  std::vector<Posting> postings;
  // Returns the first posting's MFN, or 0 for an unknown database or an empty posting list.
  db->WithReader([&](Store& store) { return store.Postings(term, postings, kMaxSearchPostings); });
  return postings.empty() ? 0 : postings.front().mfn;
}

void DatabaseSet::ReadTerms(std::string_view database, std::string_view start, int count,
                            AnswerList& answer) {
  answer.clear();
  const auto db = Get(database);
  if (!db) {
    answer.push_back({std::to_string(kCodeNoDatabase), 0});
    return;
  }
  // A count of 0 or less asks for the maximum, and larger counts are capped at it.
  const int wanted = count <= 0 ? kMaxTermsPerAnswer : std::min(count, kMaxTermsPerAnswer);
  const auto terms = db->WithReader([&](Store& store) { return store.Terms(start, wanted, true); });
  answer.reserve(terms.size() + 1);
  answer.push_back({"0", 0});
  for (const TermCount& term : terms) answer.push_back({term.term, term.count});
}

void DatabaseSet::ReadPostings(std::string_view database, std::string_view term, int count,
                               int first, AnswerList& answer) {
  answer.clear();
  const auto db = Get(database);
  if (!db) {
    answer.push_back({std::to_string(kCodeNoDatabase), 0});
    return;
  }
  std::vector<Posting> postings;
  const int code = db->WithReader([&](Store& store) { return store.Postings(term, postings, kMaxSearchPostings); });
  if (code != 0) {
    answer.push_back({std::to_string(code), 0});
    return;
  }
  // The first line holds the total number of postings read, which can be more than the lines sent.
  answer.push_back({std::to_string(postings.size()), 0});
  // first is 1-based, and 0 or less starts at the first posting. For example, first = 3 gives
  // begin = 2.
  const size_t begin = static_cast<size_t>(std::max(first, 1) - 1);
  const size_t limit = count <= 0 ? kMaxPostingsPerAnswer : std::min(count, kMaxPostingsPerAnswer);
  for (size_t i = begin; i < postings.size() && i - begin < limit; ++i) {
    const Posting& p = postings[i];
    std::string line = std::to_string(p.mfn);
    // With first 0, each line is the MFN only; otherwise it is "mfn#tag#occ#pos".
    if (first != 0) {
      line += "#" + std::to_string(p.tag) + "#" + std::to_string(p.occ) + "#" + std::to_string(p.pos);
    }
    answer.push_back({std::move(line), p.mfn});
  }
}

void DatabaseSet::UnlockAll(const std::string& client) {
  std::lock_guard guard(mutex_);
  // Each database takes its own mutex_ while the set's mutex is held.
  for (auto& [name, database] : open_) database->Unlock(client);
}

}  // namespace talum
