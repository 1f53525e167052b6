/*
 * Exercises the record store over a fresh SQLite file for each test. It covers writes and reads
 * with version checks, dictionary term counts, bulk appends, posting segments, the conversion of
 * older store layouts, field word counts, and the search language that runs over the stored
 * postings. Each test gets its own folder, named after the process id and the test, and Reopen
 * closes and reopens the store so a test can check what survives a fresh open. Add builds a record
 * together with its index entries, so later searches have known keywords, tags and word positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "records/record.h"
#include "server/search_expression.h"
#include "server/sqlite_statement.h"
#include "server/store.h"

namespace talum {
namespace {

namespace fs = std::filesystem;

// The dictionary entries of records as a bulk build gathers them.
TermBatch BatchOf(const std::vector<std::vector<IndexEntry>>& entries) {
  // NextRecord is called before each record's terms, even when its list is empty. The batch
  // therefore keeps one record per list, in the order AppendNew receives the records: BatchOf({{},
  // {}}) still stands for two records without terms.
  TermBatch batch;
  for (const auto& list : entries) {
    batch.NextRecord();
    for (const IndexEntry& e : list) batch.AddTerm(e.term, e.tag, e.occ, e.pos);
  }
  return batch;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs and separate tests out of each other's
    // folders, and remove_all first clears anything an earlier run left behind.
    dir_ = fs::temp_directory_path() /
           ("talum_store_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Reopen();
  }
  void TearDown() override {
    // The store is released before the folder goes, so its database file is closed when it is
    // removed.
    store_.reset();
    fs::remove_all(dir_);
  }
  void Reopen() {
    // The old handle is dropped before Open, so only one Store has the file open at a time.
    store_.reset();
    std::string error;
    store_ = Store::Open(dir_ / "db.sqlite", error);
    ASSERT_TRUE(store_) << error;
  }

  // Adds a record whose field 200 is `title`; each word is indexed as "K=" + word
  // (occurrence 1, positions from 1) and the whole title as "T=" + title.
  int32_t Add(const std::string& title, const std::string& extra_keyword = {}) {
    AnswerList rec;
    RecNew(rec);
    RecInsertField(rec, 200, 0, title);
    std::vector<IndexEntry> entries;
    // pos counts words from 1, so in "WAR AND PEACE" WAR is at 1, AND at 2 and PEACE at 3; the "."
    // and field cases in SearchLanguage rely on these positions.
    int pos = 0;
    size_t start = 0;
    while (start < title.size()) {
      size_t end = title.find(' ', start);
      if (end == std::string::npos) end = title.size();
      entries.push_back({"K=" + title.substr(start, end - start), 200, 1, ++pos});
      start = end + 1;
    }
    entries.push_back({"T=" + title, 200, 1, 1});
    // The extra keyword is indexed under tag 610, occurrence 2, which lets field qualifiers and
    // (F) tell it apart from the title words under tag 200.
    if (!extra_keyword.empty()) entries.push_back({"K=" + extra_keyword, 610, 2, 1});
    EXPECT_EQ(store_->Write(rec, entries), 0);
    // Write stores the new MFN in the tag of the record's first header entry, so that tag is the
    // number the record got.
    return rec[1].tag;
  }

  std::vector<int32_t> Search(const std::string& expression, int expected_code = 0) {
    std::vector<int32_t> mfns;
    // Each search starts with a fresh WorkBudget, and a wrong return code is reported together
    // with its expression.
    WorkBudget budget;
    EXPECT_EQ(RunSearch(expression, *store_, mfns, budget), expected_code) << expression;
    return mfns;
  }

  fs::path dir_;
  std::unique_ptr<Store> store_;
};

TEST_F(StoreTest, WriteReadVersionsAndConflicts) {
  // An empty store hands out MFN 1 first, and each write of a new record moves NextMfn on by one.
  EXPECT_EQ(store_->NextMfn(), 1);
  const int32_t mfn = Add("WAR AND PEACE");
  EXPECT_EQ(mfn, 1);
  EXPECT_EQ(store_->NextMfn(), 2);

  AnswerList rec;
  ASSERT_EQ(store_->Read(mfn, rec), 0);
  // After a read, rec[1] carries the MFN in its tag and the status in its text, and rec[2] carries
  // the version, "1" after the first write.
  EXPECT_EQ(rec[1].tag, 1);
  EXPECT_EQ(rec[1].text, "0");
  EXPECT_EQ(rec[2].text, "1");
  EXPECT_EQ(RecFieldValue(rec, 1), "WAR AND PEACE");

  // The copy keeps version 1. Once the real write raises the version to 2, writing the copy is
  // refused as a conflict instead of overwriting the newer record.
  AnswerList stale = rec;
  RecInsertField(rec, 700, 0, "^ATolstoy");
  ASSERT_EQ(store_->Write(rec, {}), 0);
  EXPECT_EQ(rec[2].text, "2");
  EXPECT_EQ(store_->Write(stale, {}), kCodeVersionConflict);

  AnswerList missing;
  RecNew(missing);
  // An MFN that was never allocated is refused by both Write and Read instead of creating the
  // record under that number.
  missing[1].tag = 99;
  EXPECT_EQ(store_->Write(missing, {}), kCodeRecordUnavailable);
  EXPECT_EQ(store_->Read(99, missing), kCodeRecordUnavailable);

  // A write that was acknowledged is there after the store is opened again.
  Reopen();
  ASSERT_EQ(store_->Read(mfn, rec), 0);
  EXPECT_EQ(rec[2].text, "2");
  EXPECT_EQ(RecFieldValue(rec, 2), "^ATolstoy");
}

TEST_F(StoreTest, DictionaryCountsFollowRewritesAndDeletion) {
  const int32_t a = Add("WAR AND PEACE");
  Add("PEACE TREATY");
  // Terms lists dictionary terms from the first one at or after the start, in order. count is the
  // number of records holding the term, so K=PEACE, which is in both titles, counts 2.
  auto terms = store_->Terms("K=P", 10, true);
  ASSERT_GE(terms.size(), 2u);
  EXPECT_EQ(terms[0].term, "K=PEACE");
  EXPECT_EQ(terms[0].count, 2);
  EXPECT_EQ(terms[1].term, "K=TREATY");

  // Backward from a start above every term reads the last terms, last first.
  terms = store_->Terms(std::string(255, '\xFF'), 2, false);
  ASSERT_EQ(terms.size(), 2u);
  // T= terms sort after every K= term, so the last two are both whole titles, with "T=WAR AND
  // PEACE" first when reading backward.
  EXPECT_EQ(terms[0].term, "T=WAR AND PEACE");
  EXPECT_EQ(terms[1].term, "T=PEACE TREATY");

  AnswerList rec;
  ASSERT_EQ(store_->Read(a, rec), 0);
  // Marking the record deleted takes all its terms out of the dictionary even though an entry is
  // passed, so K=IGNORED never appears, and K=WAR, K=AND and its title vanish with their counts
  // gone to zero.
  rec[1].text = std::to_string(kStatusDeleted);
  ASSERT_EQ(store_->Write(rec, {{"K=IGNORED", 200, 1, 1}}), 0);
  terms = store_->Terms("K=", 10, true);
  std::vector<std::string> names;
  for (const auto& t : terms) names.push_back(t.term + "/" + std::to_string(t.count));
  // From "K=" with room for ten, the list runs on into the T= terms, so exactly three names means
  // nothing else survived.
  EXPECT_EQ(names, (std::vector<std::string>{"K=PEACE/1", "K=TREATY/1", "T=PEACE TREATY/1"}));
}

TEST_F(StoreTest, BulkAppendBuildsTheSameDictionary) {
  // Add takes MFN 1, so AppendNew numbers the two bulk records 2 and 3 and writes these numbers
  // back into their headers.
  Add("PEACE TREATY");
  std::vector<AnswerList> records(2);
  std::vector<std::vector<IndexEntry>> entries(2);
  for (AnswerList& rec : records) RecNew(rec);
  RecInsertField(records[0], 200, 0, "WAR AND PEACE");
  // Record 2 repeats an identical K=PEACE entry, while record 3 has PEACE in two different
  // occurrences.
  entries[0] = {{"K=WAR", 200, 1, 1}, {"K=PEACE", 200, 1, 3}, {"K=PEACE", 200, 1, 3}};
  RecInsertField(records[1], 200, 0, "PEACE");
  entries[1] = {{"K=PEACE", 200, 1, 1}, {"K=PEACE", 200, 2, 1}};
  TermBatch batch = BatchOf(entries);
  ASSERT_EQ(store_->AppendNew(records, batch), 0);
  EXPECT_EQ(records[0][1].tag, 2);
  EXPECT_EQ(records[1][1].tag, 3);
  const auto terms = store_->Terms("K=PEACE", 2, true);
  ASSERT_EQ(terms.size(), 2u);
  EXPECT_EQ(terms[0].count, 3);  // records holding it, not postings
  EXPECT_EQ(terms[1].term, "K=TREATY");
  std::vector<Posting> postings;
  ASSERT_EQ(store_->Postings("K=PEACE", postings, 100), 0);
  // Four postings: one from record 1, one from record 2 (its two identical entries give one), and
  // two from record 3.
  EXPECT_EQ(postings.size(), 4u);
  EXPECT_EQ(Search("\"K=WAR\" * \"K=PEACE\""), (std::vector<int32_t>{2}));
  AnswerList rec;
  ASSERT_EQ(store_->Read(3, rec), 0);
  // A bulk-appended record starts at version 1, like one written singly.
  EXPECT_EQ(rec[2].text, "1");
  EXPECT_EQ(RecFieldValue(rec, 1), "PEACE");
}

// Enough records for a common term to span several posting segments; rewrites,
// deletions and records added in any order keep the postings exact.
TEST_F(StoreTest, PostingSegmentsStayExactUnderRewrites) {
  // Every record gives K=COMMON two postings, so the term's list is several times kSegmentPostings
  // long.
  constexpr int kCount = 3 * static_cast<int>(kSegmentPostings);
  // Begin and Commit wrap the bulk append in one transaction.
  ASSERT_EQ(store_->Begin(), 0);
  std::vector<AnswerList> records(kCount);
  std::vector<std::vector<IndexEntry>> entries(kCount);
  for (int i = 0; i < kCount; ++i) {
    RecNew(records[i]);
    RecInsertField(records[i], 200, 0, "x");
    entries[i] = {{"K=COMMON", 200, 1, 1}, {"K=COMMON", 200, 2, 1}};
    if (i % 2) entries[i].push_back({"K=ODD", 200, 1, 2});
  }
  TermBatch batch = BatchOf(entries);
  ASSERT_EQ(store_->AppendNew(records, batch), 0);
  ASSERT_EQ(store_->Commit(), 0);

  std::set<int32_t> common;
  for (int mfn = 1; mfn <= kCount; ++mfn) common.insert(mfn);
  // Rewrite some records without the common term, delete others, add them back.
  ASSERT_EQ(store_->Begin(), 0);
  // Every seventh MFN from 1 (1, 8, 15 and so on) is rewritten with only K=RARE, which drops its
  // K=COMMON postings.
  for (int mfn = 1; mfn <= kCount; mfn += 7) {
    AnswerList rec;
    ASSERT_EQ(store_->Read(mfn, rec), 0);
    ASSERT_EQ(store_->Write(rec, {{"K=RARE", 200, 1, 1}}), 0);
    common.erase(mfn);
  }
  // Every eleventh MFN downward from kCount gets K=COMMON back under another tag, occurrence and
  // position. Some of them were dropped above, so the expected set is built by the same
  // erase-then-insert order.
  for (int mfn = kCount; mfn > 1; mfn -= 11) {
    AnswerList rec;
    ASSERT_EQ(store_->Read(mfn, rec), 0);
    ASSERT_EQ(store_->Write(rec, {{"K=COMMON", 700, 3, 4}}), 0);
    common.insert(mfn);
  }
  ASSERT_EQ(store_->Commit(), 0);

  std::vector<Posting> postings;
  ASSERT_EQ(store_->Postings("K=COMMON", postings, kMaxSearchPostings), 0);
  // Postings come back sorted even after rewrites touched segments out of MFN order.
  EXPECT_TRUE(std::is_sorted(postings.begin(), postings.end()));
  std::set<int32_t> found;
  for (const Posting& p : postings) found.insert(p.mfn);
  EXPECT_EQ(found, common);
  const auto terms = store_->Terms("K=COMMON", 1, true);
  ASSERT_EQ(terms.size(), 1u);
  // The dictionary count equals the number of records holding the term, not the number of
  // postings, which is twice as large.
  EXPECT_EQ(terms[0].count, static_cast<int32_t>(common.size()));
  postings.clear();
  // A limit of 10 postings, far below the term's total, makes Postings stop with
  // kCodeWorkBudgetSpent.
  EXPECT_EQ(store_->Postings("K=COMMON", postings, 10), kCodeWorkBudgetSpent);
}

// A store of the first version kept postings as 16-byte arrays and the term
// identifiers of a record as 8-byte numbers; opening it rewrites both once.
TEST_F(StoreTest, OpensAStoreOfTheFirstVersion) {
  // The store is closed and its file deleted so that a hand-built file can take its place.
  store_.reset();
  fs::remove(dir_ / "db.sqlite");
  {
    SqliteDb db;
    std::string error;
    ASSERT_TRUE(db.Open((dir_ / "db.sqlite").string(), error)) << error;
    ASSERT_TRUE(db.Exec(R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE records(mfn INTEGER PRIMARY KEY, status INTEGER NOT NULL,
  version INTEGER NOT NULL, fields BLOB NOT NULL);
CREATE TABLE terms(id INTEGER PRIMARY KEY, term TEXT NOT NULL UNIQUE, count INTEGER NOT NULL);
CREATE TABLE posting_segments(term_id INTEGER NOT NULL, first_mfn INTEGER NOT NULL,
  data BLOB NOT NULL, PRIMARY KEY(term_id, first_mfn)) WITHOUT ROWID;
CREATE TABLE record_terms(mfn INTEGER PRIMARY KEY, term_ids BLOB NOT NULL);
INSERT INTO records VALUES(1, 0, 1, '200#WAR AND PEACE'), (2, 0, 1, '200#PEACE');
INSERT INTO terms VALUES(1, 'K=PEACE', 2), (2, 'K=WAR', 1);
)sql", &error)) << error;
    // bytes copies a vector's memory as it is, so each blob follows the in-memory layout of
    // Posting or int64_t.
    const auto bytes = [](const auto& items) {
      return std::string(reinterpret_cast<const char*>(items.data()),
                         items.size() * sizeof(items[0]));
    };
    SqliteStatement segment, terms_of;
    ASSERT_TRUE(segment.Prepare(db, "INSERT INTO posting_segments VALUES(?1, 1, ?2)"));
    ASSERT_TRUE(terms_of.Prepare(db, "INSERT INTO record_terms VALUES(?1, ?2)"));
    // Term 1, K=PEACE, has postings in records 1 and 2, and term 2, K=WAR, only in record 1, which
    // matches the counts in the terms table.
    const std::vector<std::vector<Posting>> postings = {
        {{1, 200, 1, 3}, {2, 200, 1, 1}}, {{1, 200, 1, 1}}};
    for (int64_t id = 1; id <= 2; ++id) {
      segment.Bind(1, id);
      segment.BindBlob(2, bytes(postings[id - 1]));
      ASSERT_EQ(segment.Step(), SQLITE_DONE);
      segment.Reset();
    }
    // The term id list of record 1 holds ids 1 and 2; that of record 2 holds id 1 only.
    const std::vector<std::vector<int64_t>> ids = {{1, 2}, {1}};
    for (int64_t mfn = 1; mfn <= 2; ++mfn) {
      terms_of.Bind(1, mfn);
      terms_of.BindBlob(2, bytes(ids[mfn - 1]));
      ASSERT_EQ(terms_of.Step(), SQLITE_DONE);
      terms_of.Reset();
    }
  }
  for (int open = 0; open < 2; ++open) {  // the second opening changes nothing
    Reopen();
    std::vector<Posting> read;
    ASSERT_EQ(store_->Postings("K=PEACE", read, 100), 0);
    EXPECT_EQ(read, (std::vector<Posting>{{1, 200, 1, 3}, {2, 200, 1, 1}}));
    EXPECT_EQ(Search("\"K=WAR\" * \"K=PEACE\""), (std::vector<int32_t>{1}));
  }
  // The word counts of the fields are made once, at the first opening.
  EXPECT_EQ(store_->FieldWords(1, {200}), 3);
  EXPECT_EQ(store_->FieldWords(2, {200}), 1);
  // A rewrite finds the record's old terms in its converted list.
  AnswerList rec;
  ASSERT_EQ(store_->Read(1, rec), 0);
  // Rewriting record 1 with only K=PEACE has to remove K=WAR through the converted term list,
  // leaving one K= term that is still in two records.
  ASSERT_EQ(store_->Write(rec, {{"K=PEACE", 200, 1, 2}}), 0);
  const auto terms = store_->Terms("K=", 10, true);
  ASSERT_EQ(terms.size(), 1u);
  EXPECT_EQ(terms[0].term, "K=PEACE");
  EXPECT_EQ(terms[0].count, 2);
}

// Postings read for an MFN range, as ranking reads those of its hits, are the
// term's postings in that range, whichever segments the range starts and ends in,
// for a term and for every term a prefix begins.
TEST_F(StoreTest, PostingsBetweenTwoMfnsAreThoseOfTheWholeList) {
  constexpr int kRecords = 3000;  // three segments and more per common term
  std::vector<AnswerList> records(kRecords);
  std::vector<std::vector<IndexEntry>> entries(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    RecNew(records[i]);
    RecInsertField(records[i], 200, 0, "x");
    entries[i] = {{"K=COMMON", 200, 1, 1}, {"K=COMMON", 330, 2, 4}};
    if (i % 2 == 0) entries[i].push_back({"K=COMMONER", 606, 1, 1});
    if (i % 7 == 0) entries[i].push_back({"K=RARE", 200, 1, 2});
  }
  TermBatch batch = BatchOf(entries);
  ASSERT_EQ(store_->AppendNew(records, batch), 0);
  // The ranges are a single MFN, spans inside and across segments, one running past the last
  // record, one starting at 0, one wholly beyond the records, and {8, 7} with its first above its
  // last, which must give nothing.
  const std::pair<int32_t, int32_t> ranges[] = {{1, 1},       {1000, 1100}, {1023, 2049}, {2990, 5000},
                                                {0, kRecords}, {5000, 6000}, {8, 7}};
  // When truncated is set, PrefixPostings is used, so "K=COMMON" also takes K=COMMONER; K=NONE
  // checks a term and a prefix that have no postings.
  for (const auto& [term, truncated] : {std::pair{"K=COMMON", false}, {"K=COMMON", true}, {"K=RARE", false},
                                        {"K=NONE", false}, {"K=NONE", true}}) {
    std::vector<Posting> all;
    // SIZE_MAX as the limit reads the whole list, which serves as the reference.
    ASSERT_EQ(truncated ? store_->PrefixPostings(term, all, SIZE_MAX) : store_->Postings(term, all, SIZE_MAX), 0);
    for (const auto& [first, last] : ranges) {
      std::vector<Posting> expected;
      for (const Posting& p : all) {
        // The expected postings are the whole list filtered to the inclusive range first..last.
        if (p.mfn >= first && p.mfn <= last) expected.push_back(p);
      }
      std::vector<Posting> between;
      store_->PostingsBetween(term, truncated, first, last, between);
      EXPECT_EQ(between, expected) << term << (truncated ? "$ " : " ") << first << "-" << last;
    }
  }
}

// The word counts of the fields follow every way a record is written, and a store
// of the second version, which kept none, gets them counted when it is opened.
TEST_F(StoreTest, FieldWordsFollowEveryWrite) {
  // The single record gets MFN 1, the bulk records 2 and 3, and AddRecords gives MFN 4.
  const int32_t single = Add("WAR AND PEACE");
  std::vector<AnswerList> bulk(2);
  for (AnswerList& rec : bulk) RecNew(rec);
  // Subfield marks are not words: ^A and ^E leave One, Two and three, so this field counts 3.
  RecInsertField(bulk[0], 200, 0, "^AOne^ETwo three");
  RecInsertField(bulk[1], 330, 0, "four five");
  // These records carry no terms, only fields whose words are counted.
  TermBatch none = BatchOf({{}, {}});
  ASSERT_EQ(store_->AppendNew(bulk, none), 0);
  std::vector<AnswerList> added(1);
  RecNew(added[0]);
  RecInsertField(added[0], 200, 0, "six");
  std::vector<int32_t> mfns;
  ASSERT_EQ(store_->AddRecords(added, mfns), 0);

  AnswerList rec;
  ASSERT_EQ(store_->Read(single, rec), 0);
  // The note adds 6 words to record 1, so tags 200 and 330 together count 3 + 6 = 9, while tag 200
  // alone stays at 3.
  RecInsertField(rec, 330, 0, "a long note, of six words");
  ASSERT_EQ(store_->Write(rec, {}), 0);
  const auto counts = [&] {
    std::vector<int> words;
    for (int32_t mfn = 1; mfn <= 5; ++mfn) words.push_back(store_->FieldWords(mfn, {200, 330}));
    words.push_back(store_->FieldWords(1, {200}));
    return words;
  };
  const std::vector<int> expected = {9, 3, 2, 1, 0, 3};  // MFN 5 does not exist
  EXPECT_EQ(counts(), expected);

  store_.reset();
  {
    SqliteDb db;
    std::string error;
    ASSERT_TRUE(db.Open((dir_ / "db.sqlite").string(), error)) << error;
    // Dropping record_words and setting user_version to 1 makes the file look like the version
    // described above, which kept no word counts.
    ASSERT_TRUE(db.Exec("DROP TABLE record_words; PRAGMA user_version=1;", &error)) << error;
  }
  // The first opening counts the words again and the second finds them present; both must give the
  // same numbers.
  for (int open = 0; open < 2; ++open) {
    Reopen();
    EXPECT_EQ(counts(), expected);
  }
}

TEST_F(StoreTest, SearchLanguage) {
  Add("WAR AND PEACE", "HISTORY");      // 1
  Add("PEACE TREATY", "POLITICS");      // 2
  Add("WARTIME DIARY", "HISTORY");      // 3
  Add("AND THEN THERE WERE NONE");      // 4
  // Lower case and missing quotes match like quoted capitals, and a trailing $ takes every term
  // the prefix begins, so WAR$ adds WARTIME. + joins, * keeps common hits and ^ removes hits.
  // Since * binds tighter than +, PEACE + DIARY * HISTORY gives {1, 2} + {3}. "." asks for the
  // next word in order, so AND . THEN matches only record 4, where AND is at 1 and THEN at 2.
  const struct {
    const char* expression;
    std::vector<int32_t> mfns;
  } cases[] = {
      {"\"K=PEACE\"", {1, 2}},
      {"\"k=peace\"", {1, 2}},
      {"K=PEACE", {1, 2}},
      {"\"K=WAR$\"", {1, 3}},
      {"\"K=WAR\"", {1}},
      {"\"K=ABSENT\"", {}},
      {"\"K=PEACE\" + \"K=DIARY\"", {1, 2, 3}},
      {"\"K=PEACE\" * \"K=HISTORY\"", {1}},
      {"\"K=HISTORY\" ^ \"K=PEACE\"", {3}},
      {"\"K=PEACE\" + \"K=DIARY\" * \"K=HISTORY\"", {1, 2, 3}},
      {"(\"K=PEACE\" + \"K=DIARY\") * \"K=POLITICS\"", {2}},
      {"\"K=WAR\" . \"K=AND\"", {1}},
      {"\"K=AND\" . \"K=WAR\"", {}},
      {"\"K=WAR\" . \"K=AND\" . \"K=PEACE\"", {1}},
      {"\"K=AND\" . \"K=THEN\"", {4}},
      {"\"K=WAR\" (F) \"K=PEACE\"", {1}},
      {"\"K=WAR\" (F) \"K=HISTORY\"", {}},   // another field
      {"\"K=WAR\" (G) \"K=PEACE\"", {1}},
      {"\"T=PEACE TREATY\"", {2}},
      {"\"T=$\"", {1, 2, 3, 4}},
      // Field qualifiers: the word only in the fields named.
      {"\"K=HISTORY\"/(610)", {1, 3}},
      {"\"K=HISTORY\"/(200)", {}},
      {"\"K=PEACE\"/(200)", {1, 2}},
      {"\"K=WAR$\"/(610,200)", {1, 3}},
      {"\"K=PEACE\"/(200) * \"K=HISTORY\"/(610)", {1}},
      {"K=HISTORY/(610) + \"K=NONE\"/(200)", {1, 3, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(Search(c.expression), c.mfns) << c.expression;
}

TEST_F(StoreTest, MalformedExpressionsGiveNegativeCode) {
  Add("WAR AND PEACE");
  // Nesting two levels past kMaxExpressionDepth must be refused as a bad expression rather than
  // parsed.
  const std::string deep = std::string(kMaxExpressionDepth + 2, '(') + "\"K=WAR\"" +
                           std::string(kMaxExpressionDepth + 2, ')');
  for (const std::string& bad :
       {std::string(""), std::string("\"K=WAR"), std::string("\"K=WAR\" +"),
        std::string("* \"K=WAR\""), std::string("(\"K=WAR\""), std::string("\"K=WAR\")"),
        std::string("\"K=WAR\" \"K=PEACE\""), std::string("()"), std::string("(F)"),
        std::string("\"K=WAR\"/(200"), std::string("\"K=WAR\"/()"), std::string("\"K=WAR\"/(2x0)"),
        std::string("\"K=WAR\"/(200,)"), deep}) {
    // Every case must give kCodeBadExpression: empty text, an open quote, a dangling or leading
    // operator, unbalanced brackets, two terms without an operator, empty brackets, a lone (F),
    // and qualifiers that are unclosed, empty, not numeric or end in a comma.
    Search(bad, kCodeBadExpression);
  }
}

}  // namespace
}  // namespace talum
