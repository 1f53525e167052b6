// The print run against a scripted server: what the sources ask for with the
// print format, where the collection stops, the body with its separators, the
// summary of a local format run, and cancelling.
#include "output/print_run.h"

#include "output/print_job.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "format/folder_format_host.h"
#include "net/blocking_transport.h"
#include "net/protocol.h"
#include "records/record.h"
#include "script_server.h"

namespace talum {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedPrompt;
using testing::ScriptServer;
using Lines = std::vector<std::string>;

class PrintRunTest : public ::testing::Test {
 protected:
  PrintRunTest() : folder_(fs::temp_directory_path() / ("talum-print-run-" + std::to_string(::getpid()))) {
    engine_.SetServer("127.0.0.1", server_.Port(), "R");
    fs::create_directories(folder_);
    std::ofstream(folder_ / "itog.pft") << "'Total: 'v991";
    settings_.database = "CAT";
    settings_.headings = {"Query - \"K=A$\"", "", "Database - CAT"};
  }
  ~PrintRunTest() override { fs::remove_all(folder_); }

  void Answer(Lines results) { server_.Add(testing::AnswerLines(std::move(results))); }
  Lines Sent(size_t k) const { return testing::RequestParameters(server_.Requests().at(k)); }
  std::string Letter(size_t k) const { return testing::RequestLines(server_.Requests().at(k)).at(1); }

  PrintOutcome Print(ServerExportSource& source, const std::string& format, const ExportProgress& progress = {}) {
    MakePrintSource(source, format);
    return RunPrint(formats_, source, settings_, progress);
  }

  ScriptServer server_;
  ScriptedPrompt prompt_;
  BlockingTransport transport_{{2000, 5000}};
  ExchangeEngine engine_{transport_, prompt_, 11};
  fs::path folder_;
  FolderFormatHost host_{folder_};
  FormatEngine formats_{host_};
  PrintSettings settings_;
};

TEST_F(PrintRunTest, ThreeMarkedRtfRecordsInOneRequestWithTheirSeparatorsAndTheSummary) {
  Answer({"0", "7#{\\b one}", "3#{two}", "9#{three}"});
  MfnListExportSource source(engine_, "CAT", {7, 3, 9}, 3);
  const PrintOutcome outcome = Print(source, PrintFormatSpec("FULLR Полное описание", false));

  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(Letter(0), "G");
  EXPECT_EQ(Sent(0), (Lines{"CAT", "@FULLR", "2", "7", "3", "9"}));
  EXPECT_EQ(outcome.kind, PrintKind::kRtf);
  EXPECT_EQ(outcome.counted, 3);
  EXPECT_EQ(outcome.document,
            RtfPagePrefix(settings_.page) +
                "{{\\b \\qc \\par Query - \"K=A$\"\\par \\qc \\par Database - CAT\\par \\par\\pard\\b0 }"
                "{\\b one}{\\pard \\par \\par }{two}{\\pard \\par \\par }{three}{\\pard \\par \\par }"
                "\\par Total: 3}");
  EXPECT_FALSE(outcome.source_failure.has_value());
}

TEST_F(PrintRunTest, AFullTextQueryRunsThroughTheSearchOperationAndStopsAtItsHitCount) {
  // Five hits in portions of four: R twice, not a third time to find nothing.
  const std::string two_lines = EncodeLineBreaks("a\r\nb");
  Answer({"0", "5", "1#<i>one</i>", "2#" + two_lines, "3#", "4#four"});
  Answer({"0", "5", "5#five"});
  SearchExportSource source(engine_, "CAT", "!поэзия", 4);
  const PrintOutcome outcome = Print(source, PrintFormatSpec("BRIEF", true));

  ASSERT_EQ(server_.Requests().size(), 2u);
  EXPECT_EQ(Letter(0), "R");
  EXPECT_EQ(Letter(1), "R");
  EXPECT_EQ(Sent(0).at(4), "@");  // the last entry of the list: the bare "@"
  EXPECT_EQ(Sent(1).at(3), "5");
  EXPECT_EQ(outcome.kind, PrintKind::kHtml);
  // The empty text counts but prints nothing; line breaks come back.
  EXPECT_EQ(outcome.counted, 5);
  EXPECT_EQ(outcome.printed, 4);
  EXPECT_NE(outcome.document.find("<center><br>Query - &quot;K=A$&quot;<br><br>Database - CAT<br><br></b></center>"
                                  "<i>one</i><br><br>a\r\nb<br><br>four<br><br>five<br><br><br>Total: 5</body>"),
            std::string::npos)
      << outcome.document;
}

// The format chosen per record gives a journal in RTF and a book in HTML: the
// document keeps the first record's kind, or the one the caller names, and the
// other kind's texts are put into it.
TEST_F(PrintRunTest, RecordsOfBothKindsMakeADocumentOfOneKind) {
  const Lines mixed{"0", "7#{\\b Журнал} \\{1\\}", "3#<p>Книга &amp; <b>автор</b></p><p>2020</p>"};
  Answer(mixed);
  MfnListExportSource rtf_first(engine_, "CAT", {7, 3}, 2);
  PrintOutcome outcome = Print(rtf_first, PrintFormatSpec("", true));
  EXPECT_EQ(Sent(0).at(1), "@");
  EXPECT_EQ(outcome.kind, PrintKind::kRtf);
  EXPECT_EQ(outcome.printed, 2);
  EXPECT_NE(outcome.document.find("{\\b Журнал} \\{1\\}{\\pard \\par \\par }{Книга & автор\\par 2020}"
                                  "{\\pard \\par \\par }"),
            std::string::npos)
      << outcome.document;

  Answer(mixed);
  settings_.kind = PrintKind::kHtml;
  MfnListExportSource as_html(engine_, "CAT", {7, 3}, 2);
  outcome = Print(as_html, PrintFormatSpec("", true));
  EXPECT_EQ(outcome.kind, PrintKind::kHtml);
  EXPECT_NE(outcome.document.find("<b>Журнал</b> {1}<br><br><p>Книга &amp; <b>автор</b></p><p>2020</p><br><br>"),
            std::string::npos)
      << outcome.document;
  EXPECT_EQ(outcome.document.find("\\b"), std::string::npos);
}

TEST_F(PrintRunTest, ASequentialQueryAndASearchGoTheirOwnRoads) {
  Answer({"0", "1", "4#x"});
  Answer({"0", "1", "6#y"});
  SearchExportSource sequential(engine_, "CAT", "?v920='J'\n1\n100\n", 10);
  EXPECT_EQ(Print(sequential, "@BRIEF").counted, 1);
  SearchExportSource plain(engine_, "CAT", "\"K=A$\"", 10);
  EXPECT_EQ(Print(plain, "@BRIEF").counted, 1);
  EXPECT_EQ(Letter(0), "K");
  EXPECT_EQ(Sent(0).at(1), "");  // no expression: the sequential condition does the work
  EXPECT_EQ(Sent(0).at(7), "v920='J'");
  EXPECT_EQ(Letter(1), "K");
  EXPECT_EQ(Sent(1).at(1), "\"K=A$\"");
}

TEST_F(PrintRunTest, CancelAndAFailedPortionEndTheCollection) {
  Answer({"0", "9", "1#a", "2#b", "3#c"});
  SearchExportSource cancelled(engine_, "CAT", "\"K=A$\"", 3);
  int calls = 0;
  const PrintOutcome stopped = Print(cancelled, "@BRIEF", [&](int64_t, int64_t) { return ++calls < 2; });
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(stopped.counted, 2);
  EXPECT_TRUE(stopped.document.empty());

  // The second portion fails: what came is printed and the failure is told.
  Answer({"0", "4", "1#a", "2#b"});
  Answer({"-3"});
  SearchExportSource failing(engine_, "CAT", "\"K=A$\"", 2);
  const PrintOutcome partial = Print(failing, "@BRIEF");
  ASSERT_TRUE(partial.source_failure.has_value());
  EXPECT_EQ(partial.source_failure->return_code, -3);
  EXPECT_EQ(partial.counted, 2);
  EXPECT_NE(partial.document.find("a<br><br>b<br><br><br>Total: 2"), std::string::npos);
}

// With the brief list sorted, the records come in its order in one request,
// whatever the portion size, less those the mode leaves out.
TEST_F(PrintRunTest, ASortedResultComesInItsOrderInOneRequest) {
  ResultSelection result;
  result.database = "CAT";
  result.expression = "\"K=A$\"";
  result.hits = 5;
  result.portion = 2;
  result.sorted = {9, 3, 7, 1, 5};
  result.marked = {7};
  struct Case {
    ExportMode mode;
    MfnRange range;
    std::vector<int32_t> mfns;
  };
  for (const Case& c : {Case{ExportMode::kWholeResult, {}, {9, 3, 7, 1, 5}},
                        Case{ExportMode::kWithoutMarked, {}, {9, 3, 1, 5}},
                        Case{ExportMode::kMfnRange, {3, 7}, {3, 7, 5}}}) {
    EXPECT_EQ(SortedMfnsOfMode(result, c.mode, c.range), c.mfns);
  }
  Answer({"0", "9#nine", "3#three", "7#seven", "1#one", "5#five"});
  const std::unique_ptr<ServerExportSource> source =
      MakePrintResultSource(engine_, result, ExportMode::kWholeResult, {}, "@BRIEF");
  const PrintOutcome outcome = RunPrint(formats_, *source, settings_);
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(Sent(0), (Lines{"CAT", "@BRIEF", "2", "9", "3", "7", "1", "5"}));
  EXPECT_NE(outcome.document.find("nine<br><br>three<br><br>seven<br><br>one<br><br>five<br><br>"),
            std::string::npos);
}

TEST_F(PrintRunTest, ASummaryFormatThatFailsSaysSo) {
  std::ofstream(folder_ / "bad.pft") << "if then";
  int code = 0;
  const std::string summary = PrintSummary(formats_, "CAT", "bad", 4, &code);
  EXPECT_NE(code, 0);
  EXPECT_NE(summary.find("***Format error " + std::to_string(code)), std::string::npos);
  EXPECT_EQ(PrintSummary(formats_, "CAT", "itog", 12), "Total: 12");
}

}  // namespace
}  // namespace talum
