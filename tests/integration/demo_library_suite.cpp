/*
 * Runs helper programs and the shared demo-library suite for the integration tests. RunProgram
 * forks, sends the child's standard output and error to files in a folder, waits, then reads the
 * files back. SetUpTestSuite builds the demo library into a per-process temporary folder, imports
 * the CAT database with talumd, makes an empty COPY database and starts a TalumdProcess on that
 * data. Talum and Hits run the talum command-line program against that server with the reader's
 * login.
 */
#include "demo_library_suite.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace talum::testing {

namespace fs = std::filesystem;

// Shared by every test of the suite: null until SetUpTestSuite succeeds, and SetUp fails each test
// while server_ is still null.
fs::path* DemoLibrarySuite::folder_ = nullptr;
TalumdProcess* DemoLibrarySuite::server_ = nullptr;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The output files in `folder` are truncated on every call, so each result holds only this
// program's output; a later call overwrites them. If execvp fails, the child exits with 127.
ProgramResult RunProgram(const std::string& program, const Lines& args, const fs::path& folder) {
  const fs::path out = folder / "stdout", err = folder / "stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(out_fd, STDOUT_FILENO);
    ::dup2(err_fd, STDERR_FILENO);
    ::dup2(null, STDIN_FILENO);
    ::execvp(program.c_str(), argv.data());
    ::_exit(127);
  }
  ProgramResult result;
  int status = 0;
  // status stays -1 when fork or waitpid fails, or when the child ends by a signal rather than an
  // exit.
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

// `name` goes into a shell command line unquoted; `command -v` succeeds only when the shell can
// find the program.
bool HaveProgram(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// getline drops each '\n', but a '\r' before it stays; a last line without a newline is still
// kept, and empty text gives no lines.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void DemoLibrarySuite::SetUpTestSuite() {
  // The process id keeps parallel runs apart, and remove_all clears what an earlier run with the
  // same id left.
  folder_ = new fs::path(fs::temp_directory_path() / ("talum_demo_it_" + std::to_string(::getpid())));
  fs::remove_all(*folder_);
  fs::create_directories(*folder_);
  const fs::path data = *folder_ / "library";
  const ProgramResult built = RunProgram(
      TALUM_SOURCE_DIR "/data/demo/tools/build_demo.sh", {"--today", "20260101", data.string()}, *folder_);
  // A failed ASSERT returns from SetUpTestSuite before server_ is set, so each test then fails in
  // SetUp instead of running without a server.
  ASSERT_EQ(built.status, 0) << built.err;
  ASSERT_EQ(
      RunTalumd({"import", "--data", data.string(), "--db", "CAT", (data / "import/CAT.txt").string()}), 0);
  // An empty database for the round trip through talumd's own ISO 2709 reader.
  fs::create_directories(data / "db/COPY");
  // Started last, after the import and the COPY folder exist.
  server_ = new TalumdProcess(data);
}

void DemoLibrarySuite::TearDownTestSuite() {
  // The server is stopped before its data folder is removed.
  delete server_;
  server_ = nullptr;
  if (folder_) fs::remove_all(*folder_);
  delete folder_;
  folder_ = nullptr;
}

ProgramResult DemoLibrarySuite::Talum(Lines args) {
  // The login and port go after the caller's arguments; args is taken by value, so the caller's
  // list is left unchanged.
  for (const char* option : {"--user", "reader", "--password", "reader", "--port"}) args.push_back(option);
  args.push_back(std::to_string(server_->Port()));
  return RunProgram(TALUM_BINARY_DIR "/src/cli/talum", args, *folder_);
}

std::vector<std::string> DemoLibrarySuite::Hits(const std::string& query) {
  const ProgramResult result = Talum({"search", "CAT", query});
  EXPECT_EQ(result.status, 0) << result.err;
  Lines lines = SplitLines(result.out);
  std::vector<std::string> mfns;
  // The first output line holds the hit count; each later line starts with an MFN, ended by a tab
  // or by the end of the line.
  for (size_t i = 1; i < lines.size(); ++i) mfns.push_back(lines[i].substr(0, lines[i].find('\t')));
  EXPECT_EQ(lines.empty() ? "" : lines[0], std::to_string(mfns.size()));
  return mfns;
}

}  // namespace talum::testing
