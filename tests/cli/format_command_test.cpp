/*
 * Runs the talum format command on records in the text form, both in the test's process through
 * RunCli and as the built program through a shell. Each test gets its own folder under the
 * temporary directory, made in SetUp and removed in TearDown, and Write puts record and format
 * files there, returning their paths for use as arguments. The tests cover the options, the format
 * sources and their code pages, format errors, the external functions with their guards, the usage
 * errors and the exit statuses.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/cli_command.h"
#include "cli_run.h"

namespace talum {
namespace {

using testing::CliResult;
using testing::RunCli;

// The first record ends its lines in \r\n and the second in \n only, so both line ends are read.
constexpr const char* kTwoRecords = "#200: ^aFirst\r\n#700: ^aIvanov\r\n*****\r\n#200: ^aSecond\n*****\n";

class FormatCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per test name keeps the tests apart. TearDown removes it with everything inside.
    folder = std::filesystem::temp_directory_path() /
             ("talum_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
    return (folder / name).string();
  }

  std::filesystem::path folder;
};

TEST_F(FormatCommandTest, FormatsEachRecord) {
  // Neither record has an MFN line, so mfn(3) numbers them by position as 001 and 002. The second
  // record has no field 700, so its output ends in an empty line.
  const CliResult r = RunCli({"format", "-e", "mfn(3),' ',v200^a,/,v700^a"}, kTwoRecords);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "001 First\nIvanov\n002 Second\n\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(FormatCommandTest, OptionsAndSources) {
  // The last record needs no "*****" line to be formatted.
  const std::string records = Write("records.txt", "#200: x\n");  // a last record without its end line
  // The byte CF in Brief.pft comes out as the UTF-8 bytes D0 9F. Its comment is dropped, and byte
  // 1C, the name, and byte 1D pull in part.pft, which adds "!".
  Write("Brief.pft", "'\xCF',v200/* comment\r\n,\x1Cpart\x1D\r\n");
  Write("part.pft", "'!'");
  // A leading "!" marks the format text as UTF-8, so its bytes are output unchanged.
  const std::string utf = Write("utf.pft", "!'\xD0\x9F',v200\n");
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"format", "--mfn", "10", "-e", "mfn(2)", records}, "10\n"},
      {{"format", "--db", "IBIS", "-e", "&zududa('+D'),v200", records}, "IBISx\n"},
      {{"format", "--files", folder.string(), "-e", "@brief", records}, "\xD0\x9Fx!\n"},
      {{"format", "--files", folder.string(), "-f", (folder / "Brief.pft").string(), records}, "\xD0\x9Fx!\n"},
      {{"format", "-f", utf, records}, "\xD0\x9Fx\n"},
      {{"format", "-e", "'\xD0\x9F'", "-"}, ""},
  };
  for (const auto& c : cases) {
    const CliResult r = RunCli(c.args);
    // The second-last argument identifies the failing case in the message.
    EXPECT_EQ(r.status, 0) << c.args[c.args.size() - 2] << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[c.args.size() - 2];
  }
}

TEST_F(FormatCommandTest, FormatErrorsAndServerFormats) {
  // The unclosed "[" is reported after each record's output, as "***Format error 99", with status
  // 1. Records after a bad one are still formatted.
  CliResult r = RunCli({"format", "-e", "v200^a,'!',["}, kTwoRecords);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "First!\n***Format error 99\nSecond!\n***Format error 99\n");
  // A format that needs the server fails before any output, with status 3 and a one-line reason.
  r = RunCli({"format", "-e", "'a',ref(1,v1)"}, kTwoRecords);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_NE(r.err.find("needs the server"), std::string::npos);
}

// The external functions: the work folder only with --workdir, programs only
// with --allow-programs, their errors as format errors.
TEST_F(FormatCommandTest, ExternalFunctions) {
  const std::filesystem::path work = folder / "work";
  std::filesystem::create_directories(work);
  const std::string records = Write("r.txt", "#953: ^atxt^bhello%20there\n*****\n");
  // Without --workdir, the same functions print only an empty line and write no file.
  CliResult r = RunCli({"format", "-e", "&uf('+9D1#out'),&uf('+9J*.txt')", records});
  EXPECT_EQ(r.out, "\n");
  EXPECT_FALSE(std::filesystem::exists(work / "out.txt"));
  r = RunCli({"format", "--workdir", work.string(), "-e", "&uf('+9D1#out'),&uf('+9J*.txt')", records});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "^Atxt^Bhello%20there\n");
  const std::filesystem::path refused = folder / "refused";
  const std::filesystem::path made = folder / "made";
  // Without --allow-programs, the program is not run, yet the status stays 0. The check that
  // "refused" is missing comes after the wait below.
  r = RunCli({"format", "-e", "&uf('+2touch " + refused.string() + "')", records});
  EXPECT_EQ(r.status, 0);
  // These function errors come out as "***Format error 110" in the output, with status 1.
  r = RunCli({"format", "-e", "&uf('3B20261340x1'),&uf('U1,2,3')", records});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\n***Format error 110\n");
  r = RunCli({"format", "--allow-programs", "-e", "&uf('+2touch " + made.string() + "')", records});
  EXPECT_EQ(r.status, 0);
  // The program may finish after RunCli returns, so the test polls for up to 5 s (500 × 10 ms).
  for (int i = 0; i < 500 && !std::filesystem::exists(made); ++i) usleep(10000);
  EXPECT_TRUE(std::filesystem::exists(made));
  EXPECT_FALSE(std::filesystem::exists(refused));
  // A work folder that does not exist is a usage error, and the message names the option.
  r = RunCli({"format", "--workdir", (folder / "none").string(), "-e", "v1", records});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--workdir"), std::string::npos);
}

TEST_F(FormatCommandTest, BadArguments) {
  const std::vector<std::string> cases[] = {
      {"format"},
      {"format", "-e"},
      {"format", "-e", "v1", "-f", "x"},
      {"format", "--mfn", "x", "-e", "v1"},
      {"format", "--bogus", "-e", "v1"},
      {"format", "-e", "v1", "a", "b"},
      {"format", "-e", "v1", "/nonexistent/records"},
      {"format", "-f", "/nonexistent/format"},
      {"format", "-f", "/"},
      {"format", "--files", "/nonexistent/folder", "-e", "v1"},
      {"bogus"},
      {},
  };
  for (const auto& args : cases) {
    const CliResult r = RunCli(args);
    EXPECT_FALSE(r.err.empty());
    // Every case is status 2. An empty argument list only has to print something, so its line
    // count is not checked.
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args.back());
    if (!args.empty()) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  const CliResult r = RunCli({"format", "-e", "v1"}, "#200: a\nnot a field\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "talum format: standard input:2: not a line of the text form (\"MFN: n\", \"#tag: value\" or \"*****\")\n");
}

TEST_F(FormatCommandTest, Help) {
  CliResult r = RunCli({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("format"), std::string::npos);
  r = RunCli({"format", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Exit status"), std::string::npos);
}

TEST_F(FormatCommandTest, TheProgram) {
  const std::string records = Write("r.txt", kTwoRecords);
  // The built program, run through popen with its output read to the end. pclose gives the wait
  // status that WEXITSTATUS decodes.
  const std::string command = std::string(TALUM_BINARY_DIR) + "/src/cli/talum format -e \"v200^a\" " + records;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_EQ(out, "First\nSecond\n");
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // "format" with no arguments must exit with 2. Its message is discarded.
  const std::string failing = std::string(TALUM_BINARY_DIR) + "/src/cli/talum format 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(failing.c_str())), 2);
}

}  // namespace
}  // namespace talum
