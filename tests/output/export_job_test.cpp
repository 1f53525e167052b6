// The dialog's run against a scripted server: which requests each mode sends,
// which records reach the file, and a missing table that writes nothing.
#include "output/export_job.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "net/blocking_transport.h"
#include "records/record.h"
#include "script_server.h"

namespace talum {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedPrompt;
using testing::ScriptServer;
using Lines = std::vector<std::string>;

// A std::string so it can sit in the Lines vectors compared with the request parameters.
const std::string kFormat(kExportRecordFormat);

// "MFN#record" as the server answers the export format: one field 200 "rMFN".
std::string RecordLine(int32_t mfn) {
  AnswerList record;
  RecNew(record);
  // Element 1 holds the MFN, which leads the stored line.
  record[1].tag = mfn;
  record.push_back({"^ar" + std::to_string(mfn), 200});
  return std::to_string(mfn) + "#" + RecToStoredLine(record);
}

// The text form of the records RecordLine gives.
std::string TextForm(std::initializer_list<int32_t> mfns) {
  std::string text;
  // Each record ends with a "*****" line, so five asterisks per record let the tests count written
  // records.
  for (const int32_t mfn : mfns) text += "#200: ^ar" + std::to_string(mfn) + "\r\n*****\r\n";
  return text;
}

class ExportJobTest : public ::testing::Test {
 protected:
  // The process id in the file name keeps concurrent runs apart; the destructor removes the file.
  // Portion 18 exceeds the 3 hits, so one request fetches the whole result unless a case lowers
  // it.
  ExportJobTest()
      : path_(fs::temp_directory_path() / ("talum-export-job-" + std::to_string(::getpid()) + ".txt")) {
    engine_.SetServer("127.0.0.1", server_.Port(), "R");
    result_.database = "CAT";
    result_.expression = "\"K=WORD$\"";
    result_.hits = 3;
    result_.highest_mfn = 20;
    result_.portion = 18;
    choices_.settings.form = ExportForm::kText;
  }
  ~ExportJobTest() override { fs::remove(path_); }

  void Answer(Lines lines) { server_.Add(testing::AnswerLines(std::move(lines))); }
  Lines Sent(size_t k) const { return testing::RequestParameters(server_.Requests().at(k)); }

  // Each run builds a new job over the shared engine and cache, so fetched tables persist across
  // runs until the cache is cleared.
  ExportJobResult Run() {
    ExportJob job(engine_, resources_);
    return job.Run(result_, choices_, path_.string(), {});
  }

  std::string File() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ScriptServer server_;
  ScriptedPrompt prompt_;
  BlockingTransport transport_{{2000, 5000}};
  ExchangeEngine engine_{transport_, prompt_, 11};
  ServerResources resources_{engine_, prompt_};
  ResultSelection result_;
  ExportChoices choices_;
  fs::path path_;
};

TEST_F(ExportJobTest, EachModeAsksForItsRecords) {
  struct Case {
    const char* what;
    ExportMode mode;
    std::vector<int32_t> marked;
    MfnRange range;
    int portion;
    std::vector<Lines> answers;
    std::vector<Lines> sent;
    std::string file;
  };
  const Lines hits{"0", "3", RecordLine(1), RecordLine(5), RecordLine(9)};
  // Marked records go in one request naming the count and the MFNs in marking order, and the file
  // keeps that order (9 before 5). The other modes page through the search expression with the
  // portion and start position, then filter locally. Without-marked drops 5, and the 2..6 range
  // keeps only 5. With portion 2, the second request starts at 3.
  const Case cases[] = {
      {"marked records, one request in marking order",
       ExportMode::kMarked, {9, 5}, {}, 18,
       {{"0", RecordLine(9), RecordLine(5)}},
       {{"CAT", kFormat, "2", "9", "5"}},
       TextForm({9, 5})},
      {"the whole result",
       ExportMode::kWholeResult, {5}, {}, 18,
       {hits},
       {{"CAT", "\"K=WORD$\"", "18", "1", kFormat}},
       TextForm({1, 5, 9})},
      {"the result without the marked records",
       ExportMode::kWithoutMarked, {5}, {}, 18,
       {hits},
       {{"CAT", "\"K=WORD$\"", "18", "1", kFormat}},
       TextForm({1, 9})},
      {"the records of the result within the range",
       ExportMode::kMfnRange, {}, {2, 6}, 18,
       {hits},
       {{"CAT", "\"K=WORD$\"", "18", "1", kFormat}},
       TextForm({5})},
      {"the result in portions",
       ExportMode::kWholeResult, {}, {}, 2,
       {{"0", "3", RecordLine(1), RecordLine(5)}, {"0", "3", RecordLine(9)}},
       {{"CAT", "\"K=WORD$\"", "2", "1", kFormat}, {"CAT", "\"K=WORD$\"", "2", "3", kFormat}},
       TextForm({1, 5, 9})},
  };
  for (const Case& c : cases) {
    // The server is shared across cases, so only the requests added by this case are compared.
    const size_t before = server_.Requests().size();
    for (const Lines& answer : c.answers) Answer(answer);
    result_.marked = c.marked;
    result_.portion = c.portion;
    choices_.mode = c.mode;
    choices_.range = c.range;
    const ExportJobResult outcome = Run();
    EXPECT_EQ(outcome.failure, ExportJobFailure::kNone) << c.what;
    ASSERT_EQ(server_.Requests().size() - before, c.sent.size()) << c.what;
    for (size_t i = 0; i < c.sent.size(); ++i) EXPECT_EQ(Sent(before + i), c.sent[i]) << c.what;
    EXPECT_EQ(File(), c.file) << c.what;
    // Written count equals the number of "*****" separators in the expected file.
    EXPECT_EQ(outcome.summary.written, static_cast<int64_t>(std::count(c.file.begin(), c.file.end(), '*') / 5))
        << c.what;
  }
}

TEST_F(ExportJobTest, TheChosenTableReshapesAndTheProfileMakesItMarc) {
  struct Case {
    std::string marc_tables;
    std::string file;
  };
  // The one-line table turns field 200 into 245 "10^ar1". Where marc_tables contains the table
  // name, even inside "USMARC", each '^' becomes byte 31; otherwise '^' stays.
  const Case cases[] = {
      {"MARC", "#245: 10\x1F" "ar1\r\n*****\r\n"},
      {"USMARC", "#245: 10\x1F" "ar1\r\n*****\r\n"},  // the name occurs in the list
      {"BRIEFEXP", "#245: 10^ar1\r\n*****\r\n"},
      {"", "#245: 10^ar1\r\n*****\r\n"},
  };
  for (const Case& c : cases) {
    Answer({"245 0 '10'v200\x1F\x1E"});
    Answer({"0", "1", RecordLine(1)});
    choices_.fst = "MARC";
    choices_.marc_tables = c.marc_tables;
    const ExportJobResult outcome = Run();
    EXPECT_EQ(outcome.failure, ExportJobFailure::kNone);
    EXPECT_EQ(File(), c.file) << c.marc_tables;
    // Without this the next case would take the table from the cache, and its scripted answers
    // would fall out of step with the requests.
    resources_.ClearServerCache();
  }
}

TEST_F(ExportJobTest, IncludesThatCannotBeExpandedAreNamed) {
  Answer({"200 0 v200\x1F\x1E" "@NOSUCH\x1F\x1E"});
  // The empty answer is the failed fetch of @NOSUCH. The run still completes with the remaining
  // table line and names the include it skipped.
  Answer({""});
  Answer({"0", "1", RecordLine(1)});
  choices_.fst = "SHORT";
  const ExportJobResult outcome = Run();
  EXPECT_EQ(outcome.failure, ExportJobFailure::kNone);
  EXPECT_EQ(outcome.skipped_includes, (std::vector<std::string>{"@NOSUCH"}));
  EXPECT_EQ(File(), TextForm({1}));
}

// An empty answer to the table fetch is kFstMissing: a single request and no file on disk.
TEST_F(ExportJobTest, MissingTableWritesNoFile) {
  Answer({""});
  choices_.fst = "NOSUCH";
  EXPECT_EQ(Run().failure, ExportJobFailure::kFstMissing);
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(Sent(0), (Lines{"10.CAT.NOSUCH.FST"}));
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(ExportJobTest, FileThatCannotBeCreatedAsksNothing) {
  path_ = "/nonexistent-folder/list.txt";
  // A folder that does not exist gives kFile before any request reaches the server.
  EXPECT_EQ(Run().failure, ExportJobFailure::kFile);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ExportJobTest, TableMenuOfTheDatabase) {
  // The file in the one-line form: byte 31 for CR, byte 30 for LF.
  Answer({"BRIEFEXP\x1F\x1E" "Brief\x1F\x1E" "MARC\x1F\x1E" "MARC 21\x1F\x1E" "*****\x1F\x1E"});
  ExportJob job(engine_, resources_);
  // Lines pair as name and description until "*****", as ReadFstMenu does.
  EXPECT_EQ(job.FstMenu("CAT", "EXPORT.MNU"), (std::vector<std::string>{"BRIEFEXP - Brief", "MARC - MARC 21"}));
}

}  // namespace
}  // namespace talum
