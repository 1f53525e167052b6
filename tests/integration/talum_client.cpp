/*
 * Runs the built talum client, or any program, as a child process and waits for it to end.
 * RunTalumClient writes the input to a .in file named after the test process's id, starts talum
 * with its standard streams on .in, .out and .err, reads both outputs back, then removes all three
 * files. RunProgram sends every stream to /dev/null and keeps only the exit status.
 */
#include "talum_client.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace talum::testing {
namespace fs = std::filesystem;
namespace {

const char* TalumPath() { return TALUM_BINARY_DIR "/src/cli/talum"; }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Forks and runs argv with the three standard streams on the given files.
int Spawn(const std::vector<std::string>& argv, const std::string& in, const std::string& out,
          const std::string& err) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The files are opened in the child, so the test process never holds them; dup2 then puts them
    // on descriptors 0, 1 and 2 in that order.
    const int fds[3] = {open(in.c_str(), O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                        open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
    for (int i = 0; i < 3; ++i) dup2(fds[i], i);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv[0] must be a full path; if exec fails, _exit(127) keeps
    // the child from running on into the test's own code.
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit code, so it is reported as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ClientRun RunTalumClient(const std::vector<std::string>& args, const std::string& input) {
  const fs::path base = fs::temp_directory_path() / ("talum_client_" + std::to_string(getpid()));
  const std::string in = base.string() + ".in", out = base.string() + ".out", err = base.string() + ".err";
  std::ofstream(in, std::ios::binary) << input;
  std::vector<std::string> argv{TalumPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  ClientRun run;
  run.status = Spawn(argv, in, out, err);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  for (const auto& path : {in, out, err}) fs::remove(path);
  return run;
}

int RunProgram(const std::vector<std::string>& argv) {
  return Spawn(argv, "/dev/null", "/dev/null", "/dev/null");
}

}  // namespace talum::testing
