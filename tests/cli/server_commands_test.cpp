// The talum commands that talk to the server, against the scripted server:
// output, exit status and the requests they send.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cli/cli_command.h"
#include "cli_run.h"
#include "net/answer_buffer.h"
#include "script_server.h"

namespace talum {
namespace {

using testing::AnswerLines;
using testing::CliResult;
using testing::RequestLines;
using testing::RequestParameters;
using testing::ScriptServer;
using Lines = std::vector<std::string>;

// Counts the line feeds, so a message without a final line feed counts as one fewer line.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class ServerCommandsTest : public ::testing::Test {
 protected:
  ~ServerCommandsTest() override {
    // file_ is set only by WriteFile, so tests that write no file remove nothing.
    if (!file_.empty()) std::filesystem::remove(file_);
  }

  // Runs talum with the connection options for the scripted server.
  CliResult Run(Lines args, const std::string& input = {}) {
    for (const char* option : {"--host", "127.0.0.1", "--user", "reader", "--password", "pw", "--port"}) {
      args.push_back(option);
    }
    // port_ replaces the scripted server's port when a test needs a closed one.
    args.push_back(port_.empty() ? server_.Port() : port_);
    return testing::RunCli(args, input);
  }

  // Registration answer, the command's answers, the unregistration answer.
  void Script(std::vector<Lines> answers) {
    // The registration answer, with a minimal profile section.
    server_.Add(AnswerLines({"0", "skip", "[MAIN]"}));
    for (Lines& answer : answers) server_.Add(AnswerLines(std::move(answer)));
    server_.Add(AnswerLines({"0"}));
  }

  // The command letters of the requests received, in order.
  std::string Letters() const {
    std::string letters;
    for (const std::string& request : server_.Requests()) letters += RequestLines(request).at(1);
    return letters;
  }

  std::string WriteFile(const std::string& text) {
    // The process id and the test name keep the file apart from parallel runs. Storing the path in
    // file_ lets the destructor remove it.
    file_ = std::filesystem::temp_directory_path() /
            ("talum_cli_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ofstream(file_, std::ios::binary) << text;
    return file_.string();
  }

  ScriptServer server_;
  std::string port_;
  std::filesystem::path file_;
};

TEST_F(ServerCommandsTest, SearchPrintsHitCountThenMfnAndText) {
  // The server's line breaks (bytes 31 and 30) come out as line feeds.
  Script({{"0", "2", "5#Title one", "9#Title\x1F\x1Etwo"}});
  // "--count 2" is sent as the portion 2 starting at hit 1.
  const CliResult r = Run({"search", "IBIS", "\"K=A$\"", "--format", "v200", "--count", "2"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  // The hit count comes first, then one line per hit: the MFN, a tab and the text.
  EXPECT_EQ(r.out, "2\n5\tTitle one\n9\tTitle\ntwo\n");
  EXPECT_EQ(Letters(), "AKB");
  // The format text is sent marked as UTF-8.
  EXPECT_EQ(RequestParameters(server_.Requests()[1]), (Lines{"IBIS", "\"K=A$\"", "2", "1", "!v200"}));
  // The first request's first line is "R".
  EXPECT_EQ(RequestLines(server_.Requests()[0]).at(0), "R");
}

TEST_F(ServerCommandsTest, ServerErrorCodeIsOneLineAndStatusOne) {
  Script({{"-3", "0"}});
  const CliResult r = Run({"search", "IBIS", "x"});
  EXPECT_EQ(r.status, kExitErrors);
  EXPECT_EQ(r.err, "talum search: the server answered -3: no such database\n");
  EXPECT_EQ(Letters(), "AKB");  // still unregisters
}

TEST_F(ServerCommandsTest, SearchWithoutFormatUsesTheProfilesBriefFormat) {
  // The profile is scripted by hand here because it carries BriefPft. Without --format, that name
  // is sent as "@SHORT".
  server_.Add(AnswerLines({"0", "skip", "[Main]", "BriefPft=SHORT"}));
  server_.Add(AnswerLines({"0", "1", "5#Title"}));
  server_.Add(AnswerLines({"0"}));
  const CliResult r = Run({"search", "IBIS", "\"K=A$\""});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(RequestParameters(server_.Requests()[1]).at(4), "@SHORT");
  EXPECT_EQ(r.out, "1\n5\tTitle\n");
}

TEST_F(ServerCommandsTest, TermsBackwardsFromTheEnd) {
  Script({{"0", "3#K=ZETA", "1#K=YOTA"}});
  const CliResult r = Run({"terms", "IBIS", "", "--back", "--count", "2"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out, "3\tK=ZETA\n1\tK=YOTA\n");
  // With --back and an empty start term, the request starts from a term of 255 bytes of 0xFF.
  EXPECT_EQ(RequestParameters(server_.Requests()[1]), (Lines{"IBIS", std::string(255, '\xFF'), "2"}));
  EXPECT_EQ(Letters(), "APB");
}

TEST_F(ServerCommandsTest, ReadPrintsTextFormAndReportsMissingRecords) {
  // MFN 4 is printed in the text form. The -140 answer for MFN 99 becomes one error line and
  // status kExitErrors, and the output already written is kept.
  Script({{"0", "4#0", "0#2", "200#^aTitle", "700#^aAuthor"}, {"-140"}});
  const CliResult r = Run({"read", "IBIS", "4", "99"});
  EXPECT_EQ(r.status, kExitErrors);
  EXPECT_EQ(r.out, "MFN: 4\n#200: ^aTitle\n#700: ^aAuthor\n*****\n");
  EXPECT_EQ(r.err, "talum read: record 99: the server answered -140\n");
}

TEST_F(ServerCommandsTest, WriteReplacesFieldsOfAnExistingRecordAndAddsANewOne) {
  // The first record has an MFN and \r\n line ends. After a blank line, the second record has
  // neither an MFN nor a closing "*****".
  const std::string path = WriteFile("MFN: 4\r\n#200: ^aNew title\r\n*****\r\n\n#910: ^ax\n");
  Script({{"0", "4#0", "0#6", "200#^aOld"}, {"0", "4#0"}, {"0", "12#0"}});
  const CliResult r = Run({"write", "IBIS", path});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out, "4\n12\n");
  EXPECT_EQ(Letters(), "ACDDB");
  // For MFN 4 the record is read first (C) and then written (D). Field 200 takes the new title,
  // while the entries read from the server, such as "0#6", go back unchanged.
  EXPECT_EQ(RequestParameters(server_.Requests()[2]),
            (Lines{"IBIS", "0", "1", "4#0\x1F\x1E" "0#6\x1F\x1E" "200#^aNew title\x1F\x1E"}));
  // The record without an MFN goes out with zeros in those entries, and the server gives it MFN
  // 12.
  EXPECT_EQ(RequestParameters(server_.Requests()[3]).at(3), "0#0\x1F\x1E" "0#0\x1F\x1E" "910#^ax\x1F\x1E");
}

TEST_F(ServerCommandsTest, WriteReadsStandardInputAndReportsARefusedWrite) {
  Script({{"-608"}});
  const CliResult r = Run({"write", "IBIS"}, "#200: ^aA\n*****\n");
  EXPECT_EQ(r.status, kExitErrors);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "talum write: the server answered -608: the record was changed since it was read; nothing was "
                   "written\n");
  EXPECT_EQ(Letters(), "ADB");
}

TEST_F(ServerCommandsTest, WriteRefusesMalformedInputBeforeConnecting) {
  const std::string path = WriteFile("#200: ok\nnot a field\n");
  const CliResult r = Run({"write", "IBIS", path});
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_EQ(r.err, "talum write: " + path +
                       ":2: not a line of the text form (\"MFN: n\", \"#tag: value\" or \"*****\"); nothing written\n");
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ServerCommandsTest, FilePrintsTheServerFileInUtf8OrAsServed) {
  // "Мир" in the server's single-byte code page.
  for (const bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "--raw" : "UTF-8");
    Script({{"first\x1F\x1E\xCC\xE8\xF0"}});
    Lines args{"file", "10", "IBIS", "x.mnu"};
    if (raw) args.push_back("--raw");
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    // Converted or not, the server's line-break bytes 31 and 30 become a line feed.
    EXPECT_EQ(r.out, raw ? "first\n\xCC\xE8\xF0\n" : "first\nМир\n");
    // Each run registers, asks for the file and unregisters.
    EXPECT_EQ(RequestParameters(server_.Requests()[raw ? 4 : 1]), Lines{"10.IBIS.x.mnu"});
  }
}

TEST_F(ServerCommandsTest, ConnectionFailureIsStatusFour) {
  port_ = testing::ClosedPort();
  const CliResult r = Run({"file", "0", "", "a.txt"});
  EXPECT_EQ(r.status, kExitConnection);
  EXPECT_EQ(r.err, "talum file: no exchange with the server at 127.0.0.1:" + port_ + "\n");
}

// A server that sends a good answer a byte at a time, slower than the deadline
// allows: the exchange ends at --timeout, however each byte keeps the read alive.
TEST_F(ServerCommandsTest, SlowAnswerEndsAtTheTimeout) {
  // At 100 ms per byte, the answer takes well over the 1 s timeout. The check then expects that
  // the client closed the connection before the server did.
  server_.Add(AnswerLines({"0", "skip", "[MAIN]"}));
  server_.AddSlow(AnswerLines({"0", "1", "5#Title one"}), std::chrono::milliseconds(100));
  const CliResult r = Run({"search", "IBIS", "\"K=A$\"", "--timeout", "1"});
  EXPECT_EQ(r.status, kExitConnection) << r.out;
  EXPECT_EQ(server_.ClientClosedFirst(1), std::vector<bool>{true});
}

// Lines without end stop at the client's answer size limit: no output, status 4.
TEST_F(ServerCommandsTest, EndlessAnswerStopsAtTheSizeLimit) {
  server_.Add(AnswerLines({"0", "skip", "[MAIN]"}));
  testing::AnswerSpec spec;
  spec.with_length = false;
  spec.results = {"0", "1"};
  server_.Add([spec](const std::string& request) {
    std::string answer = testing::MakeAnswer(request, spec);
    const std::string line = "5#Title one\r\n";
    // Lines are appended until the answer passes kMaxAnswerBytes, so it ends just beyond the
    // limit. The answer carries no length, so only the limit can stop the read.
    answer.reserve(kMaxAnswerBytes + line.size());
    while (answer.size() <= kMaxAnswerBytes) answer += line;
    return answer;
  });
  server_.Add(AnswerLines({"0"}));
  const CliResult r = Run({"search", "IBIS", "\"K=A$\"", "--format", "v200"});
  EXPECT_EQ(r.status, kExitConnection);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "talum search: the exchange with the server failed (-1112)\n");
  // After the failed exchange there is no second search request.
  EXPECT_EQ(Letters(), "AKB");  // not asked again
}

TEST_F(ServerCommandsTest, RefusedRegistrationIsStatusOne) {
  // A refused registration ends at "A": with no session, no unregistration is sent.
  server_.Add(AnswerLines({"-3333"}));
  const CliResult r = Run({"file", "0", "", "a.txt"});
  EXPECT_EQ(r.status, kExitErrors);
  EXPECT_EQ(r.err, "talum file: the server refused the registration (-3333: unknown user or wrong password)\n");
  EXPECT_EQ(Letters(), "A");
}

TEST_F(ServerCommandsTest, UsageErrorsAreStatusTwoWithoutConnecting) {
  const Lines cases[] = {
      {"search", "IBIS"},
      {"search", "IBIS", "x", "--count", "many"},
      {"search", "IBIS", "x", "--first", "0"},
      {"search", "IBIS", "x", "--count", "1", "--count", "2"},
      {"terms", "IBIS", "K=", "--bogus"},
      {"terms", "IBIS", "K=", "-x"},
      {"read", "IBIS", "0"},
      {"read", "IBIS"},
      {"write"},
      {"write", "IBIS", "/nonexistent/records"},
      {"file", "ten", "IBIS", "x"},
      {"file", "10", "IBIS", "x", "--arm", "RR"},
      {"file", "10", "IBIS", "x", "--host"},
      {"file", "10", "IBIS", "x", "--timeout", "0"},
      {"format", "--server", "-e", "v1"},                                 // no --db
      {"format", "--server", "--db", "IBIS", "--files", ".", "-e", "v1"},  // both sources of files
      {"format", "-e", "v1"},  // connection options without --server
  };
  // Every case must be rejected with status kExitUsage and one error line, and none may open a
  // connection.
  for (const Lines& args : cases) {
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, kExitUsage) << args.back();
    EXPECT_EQ(LineCount(r.err), 1) << r.err;
  }
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ServerCommandsTest, HelpOfEveryCommandNamesTheConnectionOptions) {
  for (const char* command : {"search", "terms", "read", "write", "file", "format"}) {
    const CliResult r = testing::RunCli({command, "--help"});
    EXPECT_EQ(r.status, kExitOk) << command;
    EXPECT_NE(r.out.find("--gateway"), std::string::npos) << command;
  }
  const CliResult r = testing::RunCli({"--help"});
  for (const char* command : {"search", "terms", "read", "write", "file", "format"}) {
    // The top-level help lists each command indented by two spaces.
    EXPECT_NE(r.out.find(std::string("  ") + command), std::string::npos) << command;
  }
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ServerCommandsTest, DoubleDashEndsTheOptions) {
  Script({{"0", "1#-K=X"}});
  // RunCli is called directly because Run would append the connection options after "--", where
  // they would be read as operands. After "--", "-K=X" is the start term.
  const CliResult r = testing::RunCli(
      {"terms", "--user", "reader", "--port", server_.Port(), "--count", "1", "--", "IBIS", "-K=X"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out, "1\t-K=X\n");
  ASSERT_EQ(server_.Requests().size(), 3u);
  EXPECT_EQ(RequestParameters(server_.Requests()[1]), (Lines{"IBIS", "-K=X", "1"}));
}

TEST_F(ServerCommandsTest, GatewayOptionFramesRequestsForTheGateway) {
  // Each answer is wrapped for the gateway, and each request must be an HTTP POST to the --cgi
  // path.
  for (const Lines& results : {Lines{"0", "x", "[MAIN]"}, Lines{"line"}, Lines{"0"}}) {
    server_.Add([results](const std::string& request) {
      testing::AnswerSpec spec;
      spec.results = results;
      return testing::WrapForGateway(testing::MakeAnswer(request, spec));
    });
  }
  const CliResult r = Run({"file", "0", "", "a.txt", "--gateway", "--cgi", "/gw"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out, "line\n");
  for (const std::string& request : server_.Requests()) EXPECT_TRUE(request.starts_with("POST /gw HTTP/1.1\r\n"));
}

// talum format --server: files from the server, the fallback run there.

constexpr const char* kTwoRecords = "#200: ^aFirst\n*****\nMFN: 7\n#200: ^aSecond\n*****\n";

TEST_F(ServerCommandsTest, FormatFetchesEachFileOnceFromTheServer) {
  // brief.pft includes part.pft (byte 0x1C, the name, byte 0x1D); Windows-1251 text.
  Script({{"v200^a,\x1Cpart\x1D"}, {"' \xCF'"}});
  const CliResult r = Run({"format", "--server", "--db", "IBIS", "-e", "@brief"}, kTwoRecords);
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out, "First \xD0\x9F\nSecond \xD0\x9F\n");
  // The two records share brief.pft, and each file is fetched once, so there are only two L
  // requests.
  EXPECT_EQ(Letters(), "ALLB");
  EXPECT_EQ(RequestParameters(server_.Requests()[1]), Lines{"10.IBIS.brief.pft"});
  EXPECT_EQ(RequestParameters(server_.Requests()[2]), Lines{"10.IBIS.part.pft"});
}

TEST_F(ServerCommandsTest, FormatThatNeedsTheServerRunsThere) {
  Script({{"0", "Linked one", "second line"}, {"0", "Linked two"}});
  const CliResult r = Run({"format", "--server", "--db", "IBIS", "-e", "ref(1,v200)"}, kTwoRecords);
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out, "Linked one\nsecond line\nLinked two\n");
  EXPECT_EQ(Letters(), "AGGB");
  // The format text goes out marked with "!". The first record, which has no MFN line, goes as MFN
  // 1, and the second as MFN 7 from its "MFN:" line.
  EXPECT_EQ(RequestParameters(server_.Requests()[1]),
            (Lines{"IBIS", "!ref(1,v200)", "-2", "1#0\x1F\x1E" "0#0\x1F\x1E" "200#^aFirst\x1F\x1E"}));
  EXPECT_EQ(RequestParameters(server_.Requests()[2]).at(3), "7#0\x1F\x1E" "0#0\x1F\x1E" "200#^aSecond\x1F\x1E");
}

TEST_F(ServerCommandsTest, FormatShowsTheServerCodeAsAFormatError) {
  // The fetched linked format uses ref, so the server runs it by name. The server's -140 then
  // appears in the output as a format error.
  Script({{"ref(1,v200)"}, {"-140"}});
  const CliResult r = Run({"format", "--server", "--db", "IBIS", "-e", "@linked"}, "#200: x\n");
  EXPECT_EQ(r.status, kExitErrors);
  EXPECT_EQ(r.out, "\n***Format error -140\n");
  EXPECT_EQ(RequestParameters(server_.Requests()[2]).at(1), "@linked");  // by name
}

TEST_F(ServerCommandsTest, FormatStopsWhenTheServerIsLost) {
  server_.Add(AnswerLines({"0", "skip", "[MAIN]"}));  // then no answer to the format request
  // The failure comes on the first record, so not even its literal 'a' is printed.
  const CliResult r = Run({"format", "--server", "--db", "IBIS", "-e", "'a',ref(1,v200)"}, kTwoRecords);
  EXPECT_EQ(r.status, kExitConnection);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("talum format: record 1 (MFN 1): the exchange with the server failed\n"), std::string::npos)
      << r.err;
}

TEST_F(ServerCommandsTest, FormatWithoutTheServerIsStatusFour) {
  // With --server and a closed port, the failure is status 4, and the message names the address.
  port_ = testing::ClosedPort();
  const CliResult r = Run({"format", "--server", "--db", "IBIS", "-e", "v1"});
  EXPECT_EQ(r.status, kExitConnection);
  EXPECT_EQ(r.err, "talum format: no exchange with the server at 127.0.0.1:" + port_ + "\n");
}

}  // namespace
}  // namespace talum
