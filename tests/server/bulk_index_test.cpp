// The bulk dictionary build of import and reindex: terms made on a second thread
// part by part, stored term by term, and the compact posting segments.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "records/record.h"
#include "server/database.h"
#include "server/posting_segments.h"
#include "server/search_expression.h"
#include "server/term_batch.h"

namespace talum {
namespace {

namespace fs = std::filesystem;

TEST(PostingSegmentTest, EncodingKeepsEveryPosting) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const std::vector<std::vector<Posting>> cases = {
      {},
      {{1, 200, 1, 1}},
      // Same record, same tag, same occurrence: the differences are small.
      {{7, 200, 1, 1}, {7, 200, 1, 2}, {7, 200, 2, 1}, {7, 606, 1, 4}, {9, 200, 1, 1}},
      // Far apart and at the ends of the range.
      {{1, 0, 0, 0}, {kMax - 1, kMax, kMax, kMax}, {kMax, kMin, kMin, kMin}},
      // Negative tags and out of order (a store never writes them so, but a
      // segment must not lose them).
      {{5, -3, 2, 9}, {2, 7, -1, 0}, {2, 7, -1, 0}},
  };
  for (const auto& postings : cases) {
    std::string blob = "old";
    blob.clear();
    EncodeSegment(postings.data(), postings.size(), blob);
    EXPECT_EQ(SegmentSize(blob), postings.size());
    std::vector<Posting> decoded = {{99, 99, 99, 99}};
    AppendSegment(blob, decoded);
    decoded.erase(decoded.begin());
    EXPECT_EQ(decoded, postings);
  }
  // The count, the widths, the first posting, then one byte a field.
  const std::vector<Posting> run = {{100, 200, 1, 1}, {100, 200, 1, 2}, {101, 200, 1, 1}};
  std::string blob;
  EncodeSegment(run.data(), run.size(), blob);
  EXPECT_EQ(blob.size(), 1u + 1 + 6 + 4 + 4);
}

TEST(PostingSegmentTest, DamagedBlobsGiveWhatTheyHold) {
  const std::vector<Posting> postings = {{1, 200, 1, 1}, {300, 200, 1, 2}, {70000, 606, 3, 4}};
  std::string blob;
  EncodeSegment(postings.data(), postings.size(), blob);
  for (size_t cut = 0; cut < blob.size(); ++cut) {
    std::vector<Posting> out;
    AppendSegment(std::string_view(blob).substr(0, cut), out);
    ASSERT_LE(out.size(), postings.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), postings.begin())) << cut;
  }
  // A count far beyond the bytes neither reserves nor reads beyond them.
  std::string huge = "\xFF\xFF\xFF\xFF\x0F";
  huge += blob.substr(1);
  EXPECT_LE(SegmentSize(huge), huge.size() / 4);
  std::vector<Posting> out;
  AppendSegment(huge, out);
  EXPECT_EQ(out, postings);
}

TEST(TermBatchTest, PrepareGroupsOrdersAndCountsByTerm) {
  TermBatch batch;
  batch.NextRecord();
  batch.AddTerm("K=WAR", 606, 1, 1);
  batch.AddTerm("K=PEACE", 200, 1, 3);
  batch.AddTerm("K=WAR", 200, 1, 1);  // after a higher tag in the same record
  batch.AddTerm("", 200, 1, 2);       // ignored
  batch.NextRecord();                 // deleted below: keeps nothing
  batch.AddTerm("K=WAR", 200, 1, 1);
  batch.AddTerm("K=GONE", 200, 1, 1);
  batch.NextRecord();
  batch.AddTerm("K=WAR", 200, 2, 1);
  batch.AddTerm("K=WAR", 200, 2, 1);  // a repeat is one posting
  ASSERT_EQ(batch.TermCount(), 3u);
  ASSERT_TRUE(batch.Prepare(std::vector<int32_t>{10, 0, 12}));

  const TermBatch::Prepared& ready = batch.Ready();
  std::vector<std::string> terms;
  for (const auto& term : ready.terms) {
    terms.push_back(std::string(batch.Term(term.number)) + "/" + std::to_string(term.records));
  }
  EXPECT_EQ(terms, (std::vector<std::string>{"K=PEACE/1", "K=WAR/2"}));
  const auto& war = ready.terms[1];
  ASSERT_EQ(war.end_segment, war.first_segment + 1);
  std::vector<Posting> postings;
  AppendSegment(batch.Blob(ready.segments[war.first_segment]), postings);
  EXPECT_EQ(postings, (std::vector<Posting>{{10, 200, 1, 1}, {10, 606, 1, 1}, {12, 200, 2, 1}}));
  EXPECT_EQ(ready.segments[war.first_segment].first_mfn, 10);
  // Each record's distinct terms; none for the deleted one.
  ASSERT_EQ(ready.record_starts, (std::vector<uint32_t>{0, 2, 2, 3}));

  // MFNs out of order, or fewer than the records, are refused.
  EXPECT_FALSE(batch.Prepare(std::vector<int32_t>{10, 12, 11}));
  EXPECT_FALSE(batch.Prepare(std::vector<int32_t>{10, 11}));
  // After Clear the batch starts again, numbering its terms from 0.
  batch.Clear();
  batch.NextRecord();
  batch.AddTerm("K=NEW", 200, 1, 1);
  EXPECT_EQ(batch.TermCount(), 1u);
  EXPECT_EQ(batch.Term(0), "K=NEW");
}

// Canned indexing formats: KEYWORDS gives "K=" and field 200, TITLE "T=" and it.
class CannedFormatter : public RecordFormatter {
 public:
  int Format(std::string_view, const AnswerList& rec, std::string_view format,
             std::string& out) override {
    const int field = RecFindField(rec, 200, 1);
    const std::string title = field < 0 ? std::string() : RecFieldValue(rec, field);
    if (format == "KEYWORDS") out = "K=" + title;
    else if (format == "TITLE") out = "T=" + title;
    else return -5;
    return 0;
  }
};

class BulkIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("talum_bulk_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const char* name : {"BULK", "SINGLE"}) {
      fs::create_directories(root_ / "db" / name);
      std::ofstream(root_ / "db" / name / "index.fst") << "200 4 KEYWORDS\n200 0 TITLE\n";
    }
    folder_ = std::make_unique<DataFolder>(root_);
    databases_ = std::make_unique<DatabaseSet>(*folder_);
  }
  void TearDown() override {
    databases_.reset();
    fs::remove_all(root_);
  }

  // Record n: "word<n % 7> common n<n>", deleted when n is a multiple of 1000.
  static std::vector<AnswerList> Records(int first, int count) {
    std::vector<AnswerList> records(count);
    for (int i = 0; i < count; ++i) {
      const int n = first + i;
      RecNew(records[i]);
      RecInsertField(records[i], 200, 0,
                     "word" + std::to_string(n % 7) + " common n" + std::to_string(n));
      if (n % 1000 == 0) records[i][1].text = std::to_string(kStatusDeleted);
    }
    return records;
  }

  // Every term with its count and postings, as the dictionary answers them.
  static std::vector<std::string> Dictionary(Database& database) {
    std::vector<std::string> out;
    database.WithStore([&](Store& store) {
      std::string start;
      for (;;) {
        const auto terms = store.Terms(start, 1000, true);
        for (const TermCount& term : terms) {
          if (term.term == start) continue;
          std::vector<Posting> postings;
          EXPECT_EQ(store.Postings(term.term, postings, kMaxSearchPostings), 0);
          std::string line = term.term + "/" + std::to_string(term.count) + ":";
          for (const Posting& p : postings) {
            line += " " + std::to_string(p.mfn) + "." + std::to_string(p.tag) + "." +
                    std::to_string(p.occ) + "." + std::to_string(p.pos);
          }
          out.push_back(line);
        }
        if (terms.size() < 1000) break;
        start = terms.back().term;
      }
      return 0;
    });
    return out;
  }

  // The first line where two dictionaries differ, empty when they are the same.
  static std::string FirstDifference(const std::vector<std::string>& a,
                                     const std::vector<std::string>& b) {
    const auto cut = [](const std::string& line) { return line.substr(0, 120); };
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      if (a[i] != b[i]) return cut(a[i]) + " | " + cut(b[i]);
    }
    return a.size() == b.size() ? std::string() : "sizes " + std::to_string(a.size()) + " | " +
                                                      std::to_string(b.size());
  }

  fs::path root_;
  CannedFormatter formatter_;
  std::unique_ptr<DataFolder> folder_;
  std::unique_ptr<DatabaseSet> databases_;
};

// Enough records for two parts in one transaction, then several transactions: the
// import builds the dictionary the record by record writes build, and a rewrite
// and a reindex after it keep it exact.
TEST_F(BulkIndexTest, ImportGivesTheDictionaryOfSingleWrites) {
  constexpr int kFirst = 5300, kSecond = 700;
  const auto bulk = databases_->Get("BULK");
  const auto single = databases_->Get("SINGLE");
  ASSERT_TRUE(bulk && single);

  std::vector<AnswerList> records = Records(1, kFirst);
  ASSERT_EQ(bulk->Append(records, &formatter_), 0);
  EXPECT_EQ(records[0][1].tag, 1);
  EXPECT_EQ(records.back()[1].tag, kFirst);
  EXPECT_EQ(records.back()[2].text, "1");
  // In several transactions: each commits its records.
  records = Records(kFirst + 1, kSecond);
  size_t committed = 0;
  ASSERT_EQ(bulk->Append(records, &formatter_, 300, &committed), 0);
  EXPECT_EQ(committed, static_cast<size_t>(kSecond));
  EXPECT_EQ(records.back()[1].tag, kFirst + kSecond);

  single->WithStore([](Store& store) { return store.Begin(); });
  for (AnswerList& rec : Records(1, kFirst + kSecond)) {
    ASSERT_EQ(single->WriteForClient(rec, "test", &formatter_), 0);
  }
  ASSERT_EQ(single->WithStore([](Store& store) { return store.Commit(); }), 0);

  const std::vector<std::string> expected = Dictionary(*single);
  EXPECT_EQ(FirstDifference(Dictionary(*bulk), expected), "");
  // Deleted records hold no terms; the others their own.
  const std::string word3 = *std::find_if(expected.begin(), expected.end(), [](const auto& line) {
    return line.starts_with("K=WORD3/");
  });
  int holding = 0;
  for (int n = 3; n <= kFirst + kSecond; n += 7) holding += n % 1000 != 0;
  EXPECT_TRUE(word3.starts_with("K=WORD3/" + std::to_string(holding) + ": 3.200.1.1 10.200.1.1 "))
      << word3.substr(0, 40);
  EXPECT_EQ(std::count_if(expected.begin(), expected.end(),
                          [](const auto& line) { return line.starts_with("K=N2000/"); }),
            0);

  // A rewrite after the import moves the record's postings.
  for (Database* database : {bulk.get(), single.get()}) {
    AnswerList rec;
    ASSERT_EQ(database->ReadForClient(3, false, "test", rec), 0);
    ASSERT_EQ(RecSetField(rec, RecFindField(rec, 200, 1), "word5 rare"), 0);
    ASSERT_EQ(database->WriteForClient(rec, "test", &formatter_), 0);
  }
  const std::vector<std::string> rewritten = Dictionary(*single);
  EXPECT_NE(FirstDifference(rewritten, expected), "");
  EXPECT_EQ(FirstDifference(Dictionary(*bulk), rewritten), "");

  ASSERT_EQ(bulk->Reindex(&formatter_), 0);
  EXPECT_EQ(FirstDifference(Dictionary(*bulk), rewritten), "");
}

}  // namespace
}  // namespace talum
