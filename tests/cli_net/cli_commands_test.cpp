// The talum server commands against the scripted server: output, exit status and
// the requests they send.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "cli/cli_net_commands.h"
#include "script_server.h"

namespace talum {
namespace {

using testing::AnswerLines;
using testing::RequestLines;
using testing::RequestParameters;
using testing::ScriptServer;
using Lines = std::vector<std::string>;

// What one command run produced: its exit status and everything it wrote to standard output and
// standard error. The tests compare each of these as a whole string.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Each test gets its own scripted server. Script queues the answers in the order the command's
// requests are expected to arrive.
class CliTest : public ::testing::Test {
 protected:
  // Runs a command with the connection options for the scripted server.
  Outcome Run(int (*command)(int, char**), Lines args, bool connect = true) {
    // Runs such as "--help" pass connect = false, so no connection options are appended.
    if (connect) {
      for (const char* option : {"--host", "127.0.0.1", "--user", "reader", "--password", "pw"}) {
        args.push_back(option);
      }
      args.push_back("--port");
      // Only the connection-failure test sets port_, to point the command at a port where nothing
      // listens; otherwise the scripted server's own port is used.
      args.push_back(port_.empty() ? server_.Port() : port_);
    }
    std::vector<char*> argv;
    // argv holds pointers into the strings of args, so args must not change until the command
    // returns. args is a by-value copy that lives for the whole call.
    for (std::string& arg : args) argv.push_back(arg.data());
    std::ostringstream out, err;
    // Swapping the stream buffers captures what the command prints through std::cout and
    // std::cerr. The old buffers go back before the result is built, so gtest's own output reaches
    // the terminal again.
    auto* old_out = std::cout.rdbuf(out.rdbuf());
    auto* old_err = std::cerr.rdbuf(err.rdbuf());
    const int status = command(static_cast<int>(argv.size()), argv.data());
    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_err);
    return {status, out.str(), err.str()};
  }

  // Registration answer, the command's answers, the unregistration answer.
  void Script(std::vector<Lines> answers) {
    // Every scripted session starts with the registration answer and ends with "0" for the
    // unregistration, so a test lists only its command's own answers. For example, one answer list
    // gives three queued answers, matched to the letters A, K and B.
    server_.Add(AnswerLines({"0", "skip", "[MAIN]"}));
    for (Lines& answer : answers) server_.Add(AnswerLines(std::move(answer)));
    server_.Add(AnswerLines({"0"}));
  }

  std::string Letters() const {
    std::string letters;
    for (const std::string& request : server_.Requests()) letters += RequestLines(request).at(1);
    return letters;
  }

  ScriptServer server_;
  std::string port_;
};

TEST_F(CliTest, SearchPrintsHitCountThenMfnAndText) {
  // The answer's lines after the code are the hit count and then "mfn#text" pairs. The command
  // prints the count, then each pair with a tab in place of the '#'.
  Script({{"0", "2", "5#Title one", "9#Title two"}});
  const Outcome o = Run(RunSearchCommand, {"search", "IBIS", "\"K=A$\"", "--format", "v200", "--count", "2"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, "2\n5\tTitle one\n9\tTitle two\n");
  EXPECT_EQ(Letters(), "AKB");
  // "--count 2" reaches the server as the third parameter, and "--format v200" as the last.
  EXPECT_EQ(RequestParameters(server_.Requests()[1]), (Lines{"IBIS", "\"K=A$\"", "2", "1", "v200"}));
  EXPECT_EQ(RequestLines(server_.Requests()[0]).at(0), "R");
}

TEST_F(CliTest, ServerErrorCodeIsOneLineAndStatusOne) {
  // A negative first line is the server's return code. The command reports it on one line of
  // standard error, exits with kExitServerError, and still sends the unregistration.
  Script({{"-3", "0"}});
  const Outcome o = Run(RunSearchCommand, {"search", "IBIS", "x"});
  EXPECT_EQ(o.status, kExitServerError);
  EXPECT_EQ(o.err, "talum search: the server answered -3\n");
  EXPECT_EQ(Letters(), "AKB");  // still unregisters
}

TEST_F(CliTest, TermsBackwardsFromTheEnd) {
  Script({{"0", "3#K=ZETA", "1#K=YOTA"}});
  // An empty start term with "--back" is sent as 255 bytes of 0xFF, followed by the count. The
  // "n#term" lines are printed with a tab in place of the '#'.
  const Outcome o = Run(RunTermsCommand, {"terms", "IBIS", "", "--back", "--count", "2"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, "3\tK=ZETA\n1\tK=YOTA\n");
  EXPECT_EQ(RequestParameters(server_.Requests()[1]), (Lines{"IBIS", std::string(255, '\xFF'), "2"}));
  EXPECT_EQ(Letters(), "APB");
}

TEST_F(CliTest, ReadPrintsTextFormAndReportsMissingRecords) {
  // Each MFN gets its own request. Record 4 is printed before record 99 fails, and that later
  // failure still makes the exit status kExitServerError.
  Script({{"0", "4#0", "0#2", "200#^aTitle", "700#^aAuthor"}, {"-140"}});
  const Outcome o = Run(RunReadCommand, {"read", "IBIS", "4", "99"});
  EXPECT_EQ(o.status, kExitServerError);
  EXPECT_EQ(o.out, "MFN: 4\n#200: ^aTitle\n#700: ^aAuthor\n*****\n");
  EXPECT_EQ(o.err, "talum read: record 99: the server answered -140\n");
}

TEST_F(CliTest, WriteReplacesFieldsOfAnExistingRecordAndAddsANewOne) {
  const auto path = std::filesystem::temp_directory_path() / ("talum_cli_" + std::to_string(::getpid()));
  // The file mixes CRLF and LF line ends. "*****" separates the records. The second record has no
  // "MFN:" line, so it is written as a new record.
  std::ofstream(path) << "MFN: 4\r\n#200: ^aNew title\r\n*****\r\n\n#910: ^ax\n";
  // The answers are, in order: the current record 4 (request C), the write of record 4 (D) and the
  // write of the new record (D), which the server numbers 12.
  Script({{"0", "4#0", "0#6", "200#^aOld"}, {"0", "4#0"}, {"0", "12#0"}});
  const Outcome o = Run(RunWriteCommand, {"write", "IBIS", path.string()});
  // The file is removed right after the run, before any expectation is checked.
  std::filesystem::remove(path);
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, "4\n12\n");
  EXPECT_EQ(Letters(), "ACDDB");
  // The sent record keeps the two leading lines read from the server. The file's field 200 takes
  // the place of the old "^aOld", and each line is closed by \x1F\x1E.
  EXPECT_EQ(RequestParameters(server_.Requests()[2]),
            (Lines{"IBIS", "0", "1", "4#0\x1F\x1E" "0#6\x1F\x1E" "200#^aNew title\x1F\x1E"}));
  EXPECT_EQ(RequestParameters(server_.Requests()[3]).at(3), "0#0\x1F\x1E" "0#0\x1F\x1E" "910#^ax\x1F\x1E");
}

TEST_F(CliTest, WriteRefusesMalformedInputBeforeConnecting) {
  const auto path = std::filesystem::temp_directory_path() / ("talum_cli_bad_" + std::to_string(::getpid()));
  std::ofstream(path) << "#200: ok\nnot a field\n";
  const Outcome o = Run(RunWriteCommand, {"write", "IBIS", path.string()});
  std::filesystem::remove(path);
  EXPECT_EQ(o.status, kExitUsage);
  EXPECT_EQ(o.err, "talum write: line 2 is neither \"MFN: n\" nor \"#tag: value\"; nothing written\n");
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(CliTest, FilePrintsTheServerFile) {
  // Each \x1F\x1E pair in the file's answer is printed as a line break.
  Script({{"first\x1F\x1Esecond"}});
  const Outcome o = Run(RunFileCommand, {"file", "10", "IBIS", "x.mnu"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, "first\nsecond\n");
  // The path code, database and file name travel as one parameter joined by dots.
  EXPECT_EQ(RequestParameters(server_.Requests()[1]), Lines{"10.IBIS.x.mnu"});
}

TEST_F(CliTest, ConnectionFailureIsStatusFour) {
  // ClosedPort gives a port nobody listens on. The message names the host and port used.
  port_ = testing::ClosedPort();
  const Outcome o = Run(RunFileCommand, {"file", "0", "", "a.txt"});
  EXPECT_EQ(o.status, kExitConnection);
  EXPECT_EQ(o.err, "talum file: no exchange with the server at 127.0.0.1:" + port_ + "\n");
}

TEST_F(CliTest, RefusedRegistrationIsStatusOne) {
  // Only the registration answer is queued. A negative registration code ends the session with no
  // unregistration, which is why Letters() is just "A".
  server_.Add(AnswerLines({"-3333"}));
  const Outcome o = Run(RunFileCommand, {"file", "0", "", "a.txt"});
  EXPECT_EQ(o.status, kExitServerError);
  EXPECT_EQ(o.err, "talum file: the server refused the registration (code -3333)\n");
  EXPECT_EQ(Letters(), "A");
}

TEST_F(CliTest, UsageErrorsAreStatusTwoWithoutConnecting) {
  // Each case lacks an argument, has a value that is not a number or an allowed word, or has an
  // unknown option. Each must give kExitUsage and exactly one line of error.
  const struct {
    int (*command)(int, char**);
    Lines args;
  } cases[] = {
      {RunSearchCommand, {"search", "IBIS"}},
      {RunSearchCommand, {"search", "IBIS", "x", "--count", "many"}},
      {RunTermsCommand, {"terms", "IBIS", "K=", "--bogus"}},
      {RunReadCommand, {"read", "IBIS", "0"}},
      {RunFileCommand, {"file", "ten", "IBIS", "x"}},
      {RunFileCommand, {"file", "10", "IBIS", "x", "--arm", "RR"}},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(c.command, c.args);
    // c.args[1] labels which case failed.
    EXPECT_EQ(o.status, kExitUsage) << c.args[1];
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
  // After the "--help" run, the empty request list shows that none of the runs reached the server.
  EXPECT_EQ(Run(RunSearchCommand, {"search", "--help"}, false).status, kExitOk);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(CliTest, GatewayOptionFramesRequestsForTheGateway) {
  // Each handler builds its answer from the raw request it receives, then wraps it as the gateway
  // would.
  server_.Add([](const std::string& request) {
    return testing::WrapForGateway(testing::MakeAnswer(request, {{"0", "x", "[MAIN]"}}));
  });
  server_.Add([](const std::string& request) {
    return testing::WrapForGateway(testing::MakeAnswer(request, {{"line"}}));
  });
  server_.Add([](const std::string& request) {
    return testing::WrapForGateway(testing::MakeAnswer(request, {{"0"}}));
  });
  const Outcome o = Run(RunFileCommand, {"file", "0", "", "a.txt", "--gateway", "--cgi", "/gw"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, "line\n");
  // Every request, registration and unregistration included, must start with the POST line for the
  // path given by "--cgi".
  for (const std::string& request : server_.Requests()) EXPECT_TRUE(request.starts_with("POST /gw HTTP/1.1\r\n"));
}

}  // namespace
}  // namespace talum
