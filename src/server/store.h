#pragma once
// The storage of one catalogue database: an SQLite file in WAL mode holding the
// records (MFN, status, version, fields, the word counts of the fields) and the
// dictionary (terms with the number of records that hold them, postings MFN, tag,
// occurrence, position).
//
// Durability contract: a call that returns 0 after changing the store has committed
// its transaction with synchronous=FULL, so the change survives a killed process
// and a power loss. Calls are not thread-safe; Database serialises them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/return_codes.h"
#include "records/answer_list.h"
#include "server/posting_segments.h"
#include "server/sqlite_statement.h"
#include "server/term_batch.h"

namespace talum {

// One term of a record as the indexing produced it (the MFN is the record's).
struct IndexEntry {
  std::string term;
  int32_t tag = 0;
  int32_t occ = 0;
  int32_t pos = 0;
};

struct TermCount {
  std::string term;
  int32_t count = 0;  // records holding the term
};

// Where the search evaluator reads postings from.
class PostingSource {
 public:
  virtual ~PostingSource() = default;
  // The postings of one term, in (MFN, tag, occurrence, position) order, appended.
  // Returns 0, or -7 when out would grow beyond `limit` postings.
  virtual int Postings(std::string_view term, std::vector<Posting>& out, size_t limit) = 0;
  // The postings of every term that starts with prefix, sorted and appended.
  virtual int PrefixPostings(std::string_view prefix, std::vector<Posting>& out,
                             size_t limit) = 0;
};

class Store : public PostingSource {
 public:
  // Opens or creates the store; null with the reason in error.
  static std::unique_ptr<Store> Open(const std::filesystem::path& path, std::string& error);

  // One more than the highest MFN (1 for an empty database).
  int32_t NextMfn();
  // Reads record `mfn` into rec (line 0 "0", status tagged with the MFN, version,
  // fields). Returns 0, or -605 when there is no such record (rec is left alone).
  int Read(int32_t mfn, AnswerList& rec);

  // Writes rec with its dictionary entries in one transaction. MFN 0 adds a record;
  // any other MFN rewrites that record, whose stored version must equal the version
  // in rec. A record with the deleted status bit keeps no postings. On success rec
  // gets its MFN and the new version (the stored one plus one) and 0 is returned;
  // otherwise -605 (no such record), -608 (version differs) or -6, nothing changed.
  int Write(AnswerList& rec, const std::vector<IndexEntry>& entries);
  // Adds new records (their MFNs are assigned in order) with their dictionary
  // entries (record i of terms for records[i]; a deleted record keeps none) in one
  // transaction, building the dictionary term by term: the fast path of import.
  // Returns 0 or -6, nothing added on failure.
  int AppendNew(std::span<AnswerList> records, TermBatch& terms);
  // Adds new records without dictionary entries, leaving the lists as they are
  // (MarkAdded then gives them their MFNs): the MFNs are assigned in order from
  // NextMfn(), and mfns gets each one, 0 for a deleted record. IndexNewRecords then
  // gives them their entries. Returns 0 or -6.
  int AddRecords(std::span<const AnswerList> records, std::vector<int32_t>& mfns);
  // Adds the dictionary entries of existing records that hold none yet, from a
  // batch prepared with their MFNs, which lie above every MFN the dictionary holds
  // (new records, or a rebuild after ClearDictionary, chunk by chunk). Returns 0
  // or -6.
  int IndexNewRecords(const TermBatch& terms);
  // Removes every term and posting (before a full reindex); 0 or -6.
  int ClearDictionary();

  // Groups many writes in one transaction (import, reindex): Write, AppendNew,
  // AddRecords and IndexNewRecords then do not commit on their own. Commit returns
  // 0 or -6.
  int Begin();
  int Commit();
  void Rollback();
  // A read transaction on a reading connection: every read until EndSnapshot sees
  // the state of the first one. False when it cannot begin.
  bool BeginSnapshot();
  void EndSnapshot();

  // Terms from `start` on (forward) or from `start` back (backward), at most count.
  std::vector<TermCount> Terms(std::string_view start, int count, bool forward);
  int Postings(std::string_view term, std::vector<Posting>& out, size_t limit) override;
  int PrefixPostings(std::string_view prefix, std::vector<Posting>& out, size_t limit) override;
  // The postings of a term (with `truncated`, of every term it begins) whose MFNs
  // lie from `first` to `last`, sorted, appended; only the segments that can hold
  // such MFNs are read.
  void PostingsBetween(std::string_view term, bool truncated, int32_t first, int32_t last,
                       std::vector<Posting>& out);
  // MFNs of records that exist and are not deleted, from `first` to `last`.
  std::vector<int32_t> LiveMfns(int32_t first, int32_t last);
  // The words of the fields of record mfn with the tags `tags`, as counted when the
  // record was written (field_words.h); 0 for a missing record.
  int FieldWords(int32_t mfn, const std::vector<int32_t>& tags);

 private:
  Store() = default;
  bool Prepare(std::string& error);
  bool Upgrade(std::string& error);
  // Counts the field words of every record anew (a store of an older version).
  bool CountAllFieldWords();
  // Keeps the word counts of rec's fields for record mfn; false on a storage error.
  bool PutFieldWords(int32_t mfn, const AnswerList& rec);
  int ReplacePostings(int32_t mfn, const std::vector<IndexEntry>& entries);
  bool InsertRecords(std::span<const AnswerList> records, std::vector<int32_t>& mfns);
  // The bulk path behind AppendNew and IndexNewRecords; false on a storage error.
  bool AddNewPostings(const TermBatch& terms);
  int64_t TermId(std::string_view term, bool create);
  bool StepDone(SqliteStatement& statement);
  int Finish(bool ok);

  SqliteDb db_;
  bool in_batch_ = false;
  SqliteStatement max_mfn_, read_, insert_record_, update_record_, version_of_;
  SqliteStatement term_id_, insert_term_, add_term_, add_count_, drop_empty_terms_;
  SqliteStatement record_terms_, put_record_terms_, record_words_, put_record_words_;
  SqliteStatement terms_forward_, terms_backward_, prefix_postings_, live_mfns_;
  SqliteStatement postings_between_, prefix_postings_between_;
  PostingSegments segments_;
};

// Gives records added from first_mfn on their MFNs (in order), their status
// without the lock bit, and version 1, as the store holds them.
void MarkAdded(std::span<AnswerList> records, int32_t first_mfn);

// Fields of a record as the store keeps them: "tag#value" lines joined by LF.
std::string PackFields(const AnswerList& rec);
void UnpackFields(std::string_view packed, AnswerList& rec);

}  // namespace talum
