/*
 * Keeps one database's records, dictionary and postings in a single SQLite file. Open applies the
 * schema, upgrades the file to kStoreVersion and prepares every member statement; each method then
 * reuses those statements and resets them around each use. A write runs in its own IMMEDIATE
 * transaction, or joins the batch that Begin opens and Commit ends, as tracked by in_batch_. Each
 * record row holds the packed fields, record_terms lists the record's term ids so that a rewrite
 * can first subtract its old postings and counts, and record_words holds the word counts of its
 * fields. Postings live in segments reached through segments_.
 */
#include "server/store.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "records/numbers.h"
#include "records/record.h"
#include "server/field_words.h"
#include "server/varint.h"

namespace talum {
namespace {

// WAL lets readers go on while one writer works. A negative cache_size is in KiB: -65536 is 64
// MiB. The key (term_id, first_mfn) with WITHOUT ROWID keeps each term's segments together, in MFN
// order.
constexpr const char* kSchema = R"sql(
PRAGMA journal_mode=WAL;
PRAGMA synchronous=FULL;
PRAGMA cache_size=-65536;
PRAGMA mmap_size=268435456;
CREATE TABLE IF NOT EXISTS records(
  mfn INTEGER PRIMARY KEY, status INTEGER NOT NULL, version INTEGER NOT NULL,
  fields BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS terms(
  id INTEGER PRIMARY KEY, term TEXT NOT NULL UNIQUE, count INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS posting_segments(
  term_id INTEGER NOT NULL, first_mfn INTEGER NOT NULL, data BLOB NOT NULL,
  PRIMARY KEY(term_id, first_mfn)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS record_terms(mfn INTEGER PRIMARY KEY, term_ids BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS record_words(mfn INTEGER PRIMARY KEY, words BLOB NOT NULL);
)sql";

// The distinct term identifiers of a record, kept beside it so that a rewrite finds
// the postings to remove without an index of postings by MFN: each identifier as
// its difference from the one before.
std::string PackIds(const std::vector<int64_t>& ids) {
  std::string packed;
  packed.reserve(3 * ids.size());
  int64_t before = 0;
  // Ids need not rise. A falling id gives a negative difference, which the signed form carries.
  // For example, {5, 9, 7} is stored as 5, 4, -2.
  for (const int64_t id : ids) {
    PutSignedVarint(id - before, packed);
    before = id;
  }
  return packed;
}

std::vector<int64_t> UnpackIds(std::string_view blob) {
  std::vector<int64_t> ids;
  const auto* at = reinterpret_cast<const unsigned char*>(blob.data());
  const auto* const end = at + blob.size();
  int64_t id = 0;
  // Stops at the end, or at the first varint that does not decode, and keeps the ids read before
  // it.
  for (int64_t difference; at < end && GetSignedVarint(at, end, difference);) {
    id += difference;
    ids.push_back(id);
  }
  return ids;
}

// Version 0 kept identifiers as 8-byte numbers.
std::vector<int64_t> UnpackFixedIds(std::string_view blob) {
  // Each 8 bytes are read in the host's byte order, and a tail shorter than 8 bytes is dropped.
  std::vector<int64_t> ids(blob.size() / sizeof(int64_t));
  if (!ids.empty()) std::memcpy(ids.data(), blob.data(), ids.size() * sizeof(int64_t));
  return ids;
}

// A table whose blobs an upgrade rewrites: the row after the key ?1 (, ?2) with its
// key columns and its blob, and the blob ?3 written back to the row of that key.
struct BlobTable {
  const char* next_sql;
  const char* update_sql;
  // The count of key columns, 1 or 2, bound to ?1 and ?2. The blob column comes right after them.
  int keys;
};

constexpr BlobTable kSegmentBlobs = {
    "SELECT term_id, first_mfn, data FROM posting_segments WHERE (term_id, first_mfn) > "
    "(?1, ?2) ORDER BY term_id, first_mfn LIMIT 1",
    "UPDATE posting_segments SET data = ?3 WHERE term_id = ?1 AND first_mfn = ?2", 2};
constexpr BlobTable kRecordTermBlobs = {
    "SELECT mfn, term_ids FROM record_terms WHERE mfn > ?1 ORDER BY mfn LIMIT 1",
    "UPDATE record_terms SET term_ids = ?3 WHERE mfn = ?1", 1};

// Gives every row of the table the blob convert(old blob) makes, one row at a time
// in key order, as the rows are rewritten on the way.
template <typename Convert>
bool RewriteBlobs(SqliteDb& db, const BlobTable& table, Convert&& convert) {
  SqliteStatement next, update;
  if (!next.Prepare(db, table.next_sql) || !update.Prepare(db, table.update_sql)) return false;
  // Starting below every key, each Step seeks the row after the last one rewritten, so rewriting a
  // row cannot disturb the scan. next is Reset before update writes, so no read cursor stays open
  // during the write.
  int64_t key[2] = {INT64_MIN, INT64_MIN};
  for (;;) {
    for (int k = 0; k < table.keys; ++k) next.Bind(k + 1, key[k]);
    if (next.Step() != SQLITE_ROW) break;
    for (int k = 0; k < table.keys; ++k) key[k] = next.Int(k);
    // The blob is copied because the view from Blob ends when next is Reset.
    const std::string blob(convert(next.Blob(table.keys)));
    next.Reset();
    for (int k = 0; k < table.keys; ++k) update.Bind(k + 1, key[k]);
    update.BindBlob(3, blob);
    const bool done = update.Step() == SQLITE_DONE;
    update.Reset();
    if (!done) return false;
  }
  next.Reset();
  return true;
}

// 1: compact posting segments and record term lists; 2: the word counts of each
// record's fields.
constexpr int kStoreVersion = 2;

// A byte no UTF-8 term contains, so prefix + it bounds every term with the prefix.
constexpr char kAboveAnyByte = '\xFF';

}  // namespace

std::string PackFields(const AnswerList& rec) {
  size_t bytes = 0;
  // 8 extra bytes per field is an estimate covering the tag digits, the '#' and the separator.
  for (size_t i = 3; i < rec.size(); ++i) bytes += rec[i].text.size() + 8;
  std::string packed;
  packed.reserve(bytes);
  for (size_t i = 3; i < rec.size(); ++i) {
    if (i > 3) packed.push_back('\n');
    char digits[12];
    const auto tag = std::to_chars(digits, digits + sizeof digits, rec[i].tag);
    packed.append(digits, tag.ptr);
    packed.push_back('#');
    const std::string& text = rec[i].text;
    // A raw line break would split the field into two lines on unpacking, so such text is
    // rewritten in place.
    const size_t at = packed.size();
    packed.append(text);
    // Line breaks inside a field travel in the one-line form.
    if (text.find('\n') != std::string::npos || text.find('\r') != std::string::npos) {
      packed.replace(at, text.size(), EncodeLineBreaks(text));
    }
  }
  return packed;
}

// Appends fields after whatever rec already holds. Each line splits at its first '#'. A line
// without '#' is skipped, and a tag that does not parse becomes 0. An empty string adds nothing.
void UnpackFields(std::string_view packed, AnswerList& rec) {
  size_t pos = 0;
  while (pos < packed.size()) {
    size_t end = packed.find('\n', pos);
    if (end == std::string_view::npos) end = packed.size();
    const std::string_view line = packed.substr(pos, end - pos);
    pos = end + 1;
    const size_t hash = line.find('#');
    if (hash == std::string_view::npos) continue;
    rec.push_back({std::string(line.substr(hash + 1)), StrToIntDef(line.substr(0, hash), 0)});
  }
}

// Returns null, with the reason in error, if opening, the schema, the upgrade or any statement
// fails. The Store is then freed.
std::unique_ptr<Store> Store::Open(const std::filesystem::path& path, std::string& error) {
  std::unique_ptr<Store> store(new Store());
  if (!store->db_.Open(path.string(), error)) return nullptr;
  if (!store->db_.Exec(kSchema, &error) || !store->Upgrade(error) || !store->Prepare(error)) {
    return nullptr;
  }
  return store;
}

// Stores of version 0 kept each segment as an array of 16-byte postings and the
// term identifiers of a record as 8-byte numbers; they are rewritten in the compact
// forms once. Stores before version 2 kept no word counts; every record's are
// counted once. Both in the one transaction that sets the version.
bool Store::Upgrade(std::string& error) {
  // -1 when the version cannot be read, which the check below treats as failure.
  const auto version = [this] {
    SqliteStatement statement;
    if (!statement.Prepare(db_, "PRAGMA user_version")) return int64_t{-1};
    return statement.Step() == SQLITE_ROW ? statement.Int(0) : int64_t{-1};
  };
  // At the current version no transaction is opened. Otherwise the version is read again under
  // BEGIN IMMEDIATE, so a second opener that waited finds the upgrade already done. A new, empty
  // file reads 0 and passes through every step with no rows to change.
  if (version() == kStoreVersion) return true;
  bool ok = db_.Exec("BEGIN IMMEDIATE", &error);
  const int64_t found = ok ? version() : -1;
  if (ok && (found < 0 || found > kStoreVersion)) {
    error = found < 0 ? db_.LastError()
                      : "the store was written by a newer talumd (version " +
                            std::to_string(found) + ")";
    ok = false;
  }
  if (ok && found == 0) {
    std::vector<Posting> postings;
    std::string encoded;
    // An old segment is read as raw Posting structs, and a tail shorter than one Posting is
    // dropped. postings and encoded are reused across rows.
    ok = RewriteBlobs(db_, kSegmentBlobs, [&](std::string_view blob) {
           postings.resize(blob.size() / sizeof(Posting));
           if (!postings.empty()) {
             std::memcpy(postings.data(), blob.data(), postings.size() * sizeof(Posting));
           }
           encoded.clear();
           EncodeSegment(postings.data(), postings.size(), encoded);
           return encoded;
         }) &&
         RewriteBlobs(db_, kRecordTermBlobs, [](std::string_view blob) {
           return PackIds(UnpackFixedIds(blob));
         });
  }
  // Versions 0 and 1 both lack word counts, so both are counted here.
  if (ok && found < 2) ok = CountAllFieldWords();
  const std::string set_version = "PRAGMA user_version=" + std::to_string(kStoreVersion);
  // The version is set, and the transaction committed, only when every step succeeded. Otherwise
  // everything rolls back, including rows already rewritten.
  ok = ok && db_.Exec(set_version.c_str(), &error) && db_.Exec("COMMIT", &error);
  if (!ok) {
    // RewriteBlobs and CountAllFieldWords do not fill error, so the connection's last message
    // stands in for them.
    if (error.empty()) error = db_.LastError();
    db_.Exec("ROLLBACK");
  }
  return ok;
}

// Runs inside Upgrade's transaction. rec is rebuilt with kRecordHeaderLines empty header lines, so
// the fields sit at the positions PackFieldWords sees after Read.
bool Store::CountAllFieldWords() {
  SqliteStatement records, put;
  if (!records.Prepare(db_, "SELECT mfn, fields FROM records ORDER BY mfn") ||
      !put.Prepare(db_, "INSERT OR REPLACE INTO record_words(mfn, words) VALUES(?1, ?2)")) {
    return false;
  }
  AnswerList rec;
  int rc;
  // The scan of records stays open while record_words is written. The two are different tables,
  // and put is reset after each row by StepDone.
  while ((rc = records.Step()) == SQLITE_ROW) {
    rec.assign(kRecordHeaderLines, TaggedLine{});
    UnpackFields(records.Text(1), rec);
    put.Bind(1, records.Int(0));
    put.BindBlob(2, PackFieldWords(rec));
    if (!StepDone(put)) return false;
  }
  // True only when the scan reached its end. An error step ends the loop with another code.
  return rc == SQLITE_DONE;
}

bool Store::Prepare(std::string& error) {
  struct Item {
    SqliteStatement& statement;
    const char* sql;
  };
  // add_term_ inserts a term with a count, or adds to the count of an existing term, and returns
  // the id either way. In postings_between_, if a term's segments begin at MFNs 1, 500 and 900 and
  // the range is 600 to 950, the subquery gives 500, so segments 500 and 900 are read. COALESCE
  // falls back to ?2 when no segment begins at or before it.
  const Item items[] = {
      {max_mfn_, "SELECT COALESCE(MAX(mfn), 0) FROM records"},
      {read_, "SELECT status, version, fields FROM records WHERE mfn = ?1"},
      {insert_record_, "INSERT INTO records(mfn, status, version, fields) VALUES(?1, ?2, ?3, ?4)"},
      {update_record_, "UPDATE records SET status = ?2, version = ?3, fields = ?4 WHERE mfn = ?1"},
      {version_of_, "SELECT version FROM records WHERE mfn = ?1"},
      {term_id_, "SELECT id FROM terms WHERE term = ?1"},
      {insert_term_, "INSERT INTO terms(term, count) VALUES(?1, 0)"},
      {add_term_,
       "INSERT INTO terms(term, count) VALUES(?1, ?2) "
       "ON CONFLICT(term) DO UPDATE SET count = count + excluded.count RETURNING id"},
      {add_count_, "UPDATE terms SET count = count + ?2 WHERE id = ?1"},
      {drop_empty_terms_, "DELETE FROM terms WHERE id = ?1 AND count <= 0"},
      {record_terms_, "SELECT term_ids FROM record_terms WHERE mfn = ?1"},
      {put_record_terms_, "INSERT OR REPLACE INTO record_terms(mfn, term_ids) VALUES(?1, ?2)"},
      {record_words_, "SELECT words FROM record_words WHERE mfn = ?1"},
      {put_record_words_, "INSERT OR REPLACE INTO record_words(mfn, words) VALUES(?1, ?2)"},
      {terms_forward_, "SELECT term, count FROM terms WHERE term >= ?1 ORDER BY term LIMIT ?2"},
      {terms_backward_,
       "SELECT term, count FROM terms WHERE term <= ?1 ORDER BY term DESC LIMIT ?2"},
      {prefix_postings_,
       "SELECT p.data FROM terms t JOIN posting_segments p ON p.term_id = t.id "
       "WHERE t.term >= ?1 AND t.term < ?2"},
      // The segments of a term from the last one that begins at or before the
      // first MFN (it may hold it) to the last one that begins at or before the last.
      {postings_between_,
       "SELECT data FROM posting_segments WHERE term_id = ?1 AND first_mfn <= ?3 AND first_mfn >= "
       "COALESCE((SELECT MAX(first_mfn) FROM posting_segments WHERE term_id = ?1 AND first_mfn <= ?2), ?2) "
       "ORDER BY first_mfn"},
      {prefix_postings_between_,
       "SELECT p.data FROM terms t JOIN posting_segments p ON p.term_id = t.id "
       "WHERE t.term >= ?1 AND t.term < ?2 AND p.first_mfn <= ?4 AND p.first_mfn >= "
       "COALESCE((SELECT MAX(q.first_mfn) FROM posting_segments q WHERE q.term_id = t.id AND "
       "q.first_mfn <= ?3), ?3)"},
      {live_mfns_,
       "SELECT mfn FROM records WHERE mfn >= ?1 AND mfn <= ?2 AND (status & 1) = 0 ORDER BY mfn"},
  };
  // Stops at the first statement that does not prepare, with SQLite's message in error.
  for (const Item& item : items) {
    if (!item.statement.Prepare(db_, item.sql)) {
      error = db_.LastError();
      return false;
    }
  }
  // segments_ prepares its own statements on the same connection.
  if (!segments_.Prepare(db_)) {
    error = db_.LastError();
    return false;
  }
  return true;
}

// Resets even on failure, so the statement can be reused. SQLITE_ROW also counts as failure, so
// this suits only statements that return no rows.
bool Store::StepDone(SqliteStatement& statement) {
  const int rc = statement.Step();
  statement.Reset();
  return rc == SQLITE_DONE;
}

// Deleted records keep their rows, so their MFNs are never handed out again. An empty table gives
// 0 through COALESCE, so the first MFN is 1; a highest MFN of 41 gives 42.
int32_t Store::NextMfn() {
  max_mfn_.Reset();
  const int32_t max = max_mfn_.Step() == SQLITE_ROW ? static_cast<int32_t>(max_mfn_.Int(0)) : 0;
  max_mfn_.Reset();
  return max + 1;
}

// Builds the header as "0", then the status tagged with the MFN, then the version, and appends the
// fields. When there is no row, rec is left as it was.
int Store::Read(int32_t mfn, AnswerList& rec) {
  read_.Reset();
  read_.Bind(1, mfn);
  if (read_.Step() != SQLITE_ROW) {
    read_.Reset();
    return kCodeRecordUnavailable;
  }
  rec.clear();
  rec.push_back({"0", 0});
  rec.push_back({std::to_string(read_.Int(0)), mfn});
  rec.push_back({std::to_string(read_.Int(1)), 0});
  UnpackFields(read_.Text(2), rec);
  read_.Reset();
  return 0;
}

// A Begin inside an open batch does nothing, so a batch cannot nest. Writes made while it is open
// skip their own transactions.
int Store::Begin() {
  if (in_batch_) return 0;
  if (!db_.Exec("BEGIN IMMEDIATE")) return kCodeStorageFailure;
  in_batch_ = true;
  // A large page cache while many records are written keeps the b-trees in memory.
  db_.Exec("PRAGMA cache_size=-262144");
  return 0;
}

int Store::Commit() {
  if (!in_batch_) return 0;
  in_batch_ = false;
  const bool ok = db_.Exec("COMMIT");
  if (!ok) db_.Exec("ROLLBACK");
  // The cache is restored whether the commit worked or not.
  db_.Exec("PRAGMA cache_size=-65536");
  if (!ok) return kCodeStorageFailure;
  // Readers then find the new pages in the database file, not in a long WAL.
  db_.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  return 0;
}

// A deferred BEGIN takes its snapshot at the first read. Under WAL that snapshot holds until
// EndSnapshot, so every read in between sees one state.
bool Store::BeginSnapshot() { return db_.Exec("BEGIN"); }

void Store::EndSnapshot() { db_.Exec("COMMIT"); }

// Acts only on a batch. Single writes roll back through Finish or Write.
void Store::Rollback() {
  if (!in_batch_) return;
  in_batch_ = false;
  db_.Exec("ROLLBACK");
  db_.Exec("PRAGMA cache_size=-65536");
}

// Ends a single write: commits (or rolls back) unless a batch is open.
int Store::Finish(bool ok) {
  // Inside a batch, a failed write rolls back the whole batch, not only itself. A good write
  // leaves the commit to Commit.
  if (in_batch_) {
    if (!ok) Rollback();
    return ok ? 0 : kCodeStorageFailure;
  }
  if (ok && db_.Exec("COMMIT")) return 0;
  db_.Exec("ROLLBACK");
  return kCodeStorageFailure;
}

// rec needs at least its three header lines. An MFN of 0 or less in rec[1].tag asks for a new
// record.
int Store::Write(AnswerList& rec, const std::vector<IndexEntry>& entries) {
  if (rec.size() < 3) return kCodeStorageFailure;
  if (!in_batch_ && !db_.Exec("BEGIN IMMEDIATE")) return kCodeStorageFailure;
  int32_t mfn = rec[1].tag;
  const int32_t status = StrToIntDef(rec[1].text, 0) & ~kStatusUnlockedRead;
  int64_t version = 1;
  const bool is_new = mfn <= 0;
  if (is_new) {
    mfn = NextMfn();
  } else {
    version_of_.Reset();
    version_of_.Bind(1, mfn);
    const bool found = version_of_.Step() == SQLITE_ROW;
    const int64_t stored = found ? version_of_.Int(0) : 0;
    version_of_.Reset();
    int code = 0;
    if (!found) code = kCodeRecordUnavailable;
    else if (StrToIntDef(rec[2].text, -1) != stored) code = kCodeVersionConflict;
    if (code != 0) {
      // A failed check ends only a transaction opened here. An open batch stays open.
      if (!in_batch_) db_.Exec("ROLLBACK");
      return code;
    }
    version = stored + 1;
  }
  SqliteStatement& statement = is_new ? insert_record_ : update_record_;
  statement.Reset();
  statement.Bind(1, mfn);
  statement.Bind(2, status);
  statement.Bind(3, version);
  statement.BindBlob(4, PackFields(rec));
  bool ok = StepDone(statement) && PutFieldWords(mfn, rec);
  static const std::vector<IndexEntry> kNone;
  // A deleted record keeps its row and word counts but loses every posting.
  if (ok) ok = ReplacePostings(mfn, (status & kStatusDeleted) ? kNone : entries) == 0;
  const int code = Finish(ok);
  // rec takes the MFN, the stored status and the new version only after success, so a failed write
  // leaves rec as it was sent.
  if (code == 0) {
    rec[1].tag = mfn;
    rec[1].text = std::to_string(status);
    rec[2].text = std::to_string(version);
  }
  return code;
}

// Every use ends in StepDone's Reset, so the statement is always ready to bind.
bool Store::PutFieldWords(int32_t mfn, const AnswerList& rec) {
  put_record_words_.Bind(1, mfn);
  put_record_words_.BindBlob(2, PackFieldWords(rec));
  return StepDone(put_record_words_);
}

int Store::FieldWords(int32_t mfn, const std::vector<int32_t>& tags) {
  record_words_.Reset();
  record_words_.Bind(1, mfn);
  // 0 when the record has no row in record_words.
  const int words = record_words_.Step() == SQLITE_ROW ? WordsOfTags(record_words_.Blob(0), tags) : 0;
  record_words_.Reset();
  return words;
}

// Numbers records consecutively from NextMfn, each at version 1, inside the caller's transaction.
// A deleted record keeps its MFN but is marked 0 in mfns, which AddNewPostings skips. The first
// failure stops the loop with earlier rows written.
bool Store::InsertRecords(std::span<const AnswerList> records, std::vector<int32_t>& mfns) {
  int32_t mfn = NextMfn();
  mfns.clear();
  mfns.reserve(records.size());
  for (const AnswerList& rec : records) {
    if (rec.size() < 3) return false;
    const int32_t status = StrToIntDef(rec[1].text, 0) & ~kStatusUnlockedRead;
    insert_record_.Bind(1, mfn);
    insert_record_.Bind(2, status);
    insert_record_.Bind(3, 1);
    insert_record_.BindBlob(4, PackFields(rec));
    if (!StepDone(insert_record_) || !PutFieldWords(mfn, rec)) return false;
    mfns.push_back((status & kStatusDeleted) ? 0 : mfn);
    ++mfn;
  }
  return true;
}

// Repeats InsertRecords' numbering: with first_mfn 10, three records become 10, 11 and 12.
void MarkAdded(std::span<AnswerList> records, int32_t first_mfn) {
  for (AnswerList& rec : records) {
    rec[1].tag = first_mfn++;
    rec[1].text = std::to_string(StrToIntDef(rec[1].text, 0) & ~kStatusUnlockedRead);
    rec[2].text = "1";
  }
}

int Store::AppendNew(std::span<AnswerList> records, TermBatch& terms) {
  const bool own_transaction = !in_batch_;
  if (own_transaction && Begin() != 0) return kCodeStorageFailure;
  // Read before InsertRecords reads the same NextMfn, so MarkAdded gives the MFNs that were
  // stored.
  const int32_t first_mfn = NextMfn();
  std::vector<int32_t> mfns;
  if (!InsertRecords(records, mfns) || !terms.Prepare(mfns) || !AddNewPostings(terms)) {
    // Undoes a batch whether it was opened here or by the caller.
    Rollback();
    return kCodeStorageFailure;
  }
  const int code = own_transaction ? Commit() : 0;
  if (code == 0) MarkAdded(records, first_mfn);
  return code;
}

int Store::AddRecords(std::span<const AnswerList> records, std::vector<int32_t>& mfns) {
  if (!in_batch_ && !db_.Exec("BEGIN IMMEDIATE")) return kCodeStorageFailure;
  // Records go in here, and their postings later through IndexNewRecords. Each call runs alone or
  // inside an open batch, ending through Finish.
  return Finish(InsertRecords(records, mfns));
}

int Store::IndexNewRecords(const TermBatch& terms) {
  if (!in_batch_ && !db_.Exec("BEGIN IMMEDIATE")) return kCodeStorageFailure;
  return Finish(AddNewPostings(terms));
}

bool Store::AddNewPostings(const TermBatch& terms) {
  const TermBatch::Prepared& ready = terms.Ready();
  // Maps the batch's term numbers to store ids, so that each record's term list, the entries from
  // record_starts[i] up to record_starts[i + 1], can be stored as ids.
  std::vector<int64_t> ids(terms.TermCount(), 0);
  for (const TermBatch::Prepared::Term& term : ready.terms) {
    add_term_.Bind(1, terms.Term(term.number));
    add_term_.Bind(2, term.records);
    const int64_t id = add_term_.Step() == SQLITE_ROW ? add_term_.Int(0) : 0;
    add_term_.Reset();
    // No id returned means the upsert failed, and the whole call fails.
    if (id == 0) return false;
    ids[term.number] = id;
    for (uint32_t s = term.first_segment; s < term.end_segment; ++s) {
      const TermBatch::Prepared::Segment& segment = ready.segments[s];
      if (!segments_.PutEncoded(id, segment.first_mfn, terms.Blob(segment))) return false;
    }
  }
  std::vector<int64_t> record_ids;
  for (size_t i = 0; i < ready.mfns.size(); ++i) {
    // Records marked 0 (deleted) get no term list.
    if (ready.mfns[i] == 0) continue;
    record_ids.clear();
    for (uint32_t k = ready.record_starts[i]; k < ready.record_starts[i + 1]; ++k) {
      record_ids.push_back(ids[ready.record_terms[k]]);
    }
    put_record_terms_.Bind(1, ready.mfns[i]);
    put_record_terms_.BindBlob(2, PackIds(record_ids));
    if (!StepDone(put_record_terms_)) return false;
  }
  return true;
}

int Store::ClearDictionary() {
  if (!in_batch_ && !db_.Exec("BEGIN IMMEDIATE")) return kCodeStorageFailure;
  // Empties terms, postings and record term lists, but keeps records and their word counts.
  return Finish(db_.Exec("DELETE FROM posting_segments; DELETE FROM terms; DELETE FROM record_terms;"));
}

// 0 means the term is absent when create is false, or that it could not be inserted. A new term
// starts at count 0, and add_count_ raises it afterwards.
int64_t Store::TermId(std::string_view term, bool create) {
  term_id_.Reset();
  term_id_.Bind(1, term);
  const int64_t id = term_id_.Step() == SQLITE_ROW ? term_id_.Int(0) : 0;
  term_id_.Reset();
  if (id != 0 || !create) return id;
  insert_term_.Reset();
  insert_term_.Bind(1, term);
  if (!StepDone(insert_term_)) return 0;
  return sqlite3_last_insert_rowid(db_.Handle());
}

// Example: a record indexed under {a, b} and now under {b, c}. a goes from 1 to 0 and is dropped;
// b goes from 2 to 1 and back to 2; c gains 1. A term that is added again skips the drop, because
// its count rose again.
int Store::ReplacePostings(int32_t mfn, const std::vector<IndexEntry>& entries) {
  record_terms_.Reset();
  record_terms_.Bind(1, mfn);
  const std::vector<int64_t> old_ids = record_terms_.Step() == SQLITE_ROW
                                           ? UnpackIds(record_terms_.Blob(0))
                                           : std::vector<int64_t>();
  record_terms_.Reset();
  for (const int64_t id : old_ids) {
    add_count_.Bind(1, id);
    add_count_.Bind(2, -1);
    if (!StepDone(add_count_) || !segments_.Remove(id, mfn)) return kCodeStorageFailure;
  }

  std::unordered_map<std::string_view, std::vector<Posting>> by_term;
  for (const IndexEntry& entry : entries) {
    // Empty terms are skipped. The map's keys view strings inside entries, which outlive the map.
    if (!entry.term.empty()) by_term[entry.term].push_back({mfn, entry.tag, entry.occ, entry.pos});
  }
  std::vector<int64_t> new_ids;
  for (auto& [term, postings] : by_term) {
    const int64_t id = TermId(term, true);
    if (id == 0) return kCodeStorageFailure;
    // segments_.Add receives each term's postings sorted and without repeats.
    std::sort(postings.begin(), postings.end());
    postings.erase(std::unique(postings.begin(), postings.end()), postings.end());
    new_ids.push_back(id);
    add_count_.Bind(1, id);
    add_count_.Bind(2, 1);
    if (!segments_.Add(id, postings) || !StepDone(add_count_)) return kCodeStorageFailure;
  }
  for (const int64_t id : old_ids) {
    if (std::find(new_ids.begin(), new_ids.end(), id) != new_ids.end()) continue;
    drop_empty_terms_.Bind(1, id);
    if (!StepDone(drop_empty_terms_)) return kCodeStorageFailure;
  }
  put_record_terms_.Bind(1, mfn);
  put_record_terms_.BindBlob(2, PackIds(new_ids));
  return StepDone(put_record_terms_) ? 0 : kCodeStorageFailure;
}

std::vector<TermCount> Store::Terms(std::string_view start, int count, bool forward) {
  std::vector<TermCount> terms;
  // A count of 0 or less returns no terms without querying.
  if (count <= 0) return terms;
  SqliteStatement& statement = forward ? terms_forward_ : terms_backward_;
  statement.Reset();
  // Forward lists terms from start upward, backward from start downward, and both include start
  // itself.
  statement.Bind(1, start);
  statement.Bind(2, count);
  while (statement.Step() == SQLITE_ROW) {
    terms.push_back({std::string(statement.Text(0)), static_cast<int32_t>(statement.Int(1))});
  }
  statement.Reset();
  return terms;
}

int Store::Postings(std::string_view term, std::vector<Posting>& out, size_t limit) {
  const int64_t id = TermId(term, false);
  // An unknown term returns 0 and adds nothing to out.
  return id == 0 ? 0 : segments_.Read(id, out, limit);
}

int Store::PrefixPostings(std::string_view prefix, std::vector<Posting>& out, size_t limit) {
  const size_t first = out.size();
  std::string upper(prefix);
  // The prefix "cat" covers every term from "cat" up to, but not including, "cat\xFF". An empty
  // prefix covers every term.
  upper.push_back(kAboveAnyByte);
  prefix_postings_.Reset();
  prefix_postings_.Bind(1, prefix);
  prefix_postings_.Bind(2, upper);
  const int code = AppendSegmentRows(prefix_postings_, out, limit);
  // Only the newly appended postings are sorted, because segments from several terms interleave by
  // MFN.
  std::sort(out.begin() + first, out.end());
  return code;
}

void Store::PostingsBetween(std::string_view term, bool truncated, int32_t first, int32_t last,
                            std::vector<Posting>& out) {
  const size_t start = out.size();
  if (truncated) {
    std::string upper(term);
    upper.push_back(kAboveAnyByte);
    prefix_postings_between_.Reset();
    prefix_postings_between_.Bind(1, term);
    prefix_postings_between_.Bind(2, upper);
    prefix_postings_between_.Bind(3, first);
    prefix_postings_between_.Bind(4, last);
    AppendSegmentRows(prefix_postings_between_, out, SIZE_MAX);
  } else if (const int64_t id = TermId(term, false); id != 0) {
    postings_between_.Reset();
    postings_between_.Bind(1, id);
    postings_between_.Bind(2, first);
    postings_between_.Bind(3, last);
    AppendSegmentRows(postings_between_, out, SIZE_MAX);
  }
  // Segments are chosen by their first MFN, so they may hold postings outside the range from first
  // to last, and those are removed here.
  const auto outside = std::remove_if(out.begin() + start, out.end(),
                                      [&](const Posting& p) { return p.mfn < first || p.mfn > last; });
  out.erase(outside, out.end());
  // Only the prefix query needs sorting, because the single-term query already orders its segments
  // by first MFN.
  if (truncated) std::sort(out.begin() + start, out.end());
}

std::vector<int32_t> Store::LiveMfns(int32_t first, int32_t last) {
  std::vector<int32_t> mfns;
  live_mfns_.Reset();
  live_mfns_.Bind(1, first);
  live_mfns_.Bind(2, last);
  while (live_mfns_.Step() == SQLITE_ROW) mfns.push_back(static_cast<int32_t>(live_mfns_.Int(0)));
  live_mfns_.Reset();
  return mfns;
}

}  // namespace talum
