/*
 * Test helpers that build a throwaway data folder, start talumd as a child process on a port it
 * picks itself, and talk to it over loopback TCP. TempDataFolder writes the user, workstation,
 * profile and menu files the server reads. TalumdProcess forks talumd against such a folder and
 * reads the first line of its standard output to learn the port. It stops the server with SIGTERM
 * on destruction, or with SIGKILL through Kill9. RunTalumd runs the program to its end for
 * command-line cases, the socket helpers send a request, half-close and collect the answer, and
 * PlainPacket and ResultLines build and check the plain framing.
 */
#include "talumd_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace talum::testing {
namespace fs = std::filesystem;

namespace {

// The built server binary, found through the TALUM_BINARY_DIR string macro.
const char* TalumdPath() { return TALUM_BINARY_DIR "/src/server/talumd"; }

}  // namespace

TempDataFolder::TempDataFolder() {
  // The pid and a per-process counter keep apart the folders of parallel test processes and of
  // successive objects, e.g. talumd_it_4711_1 then talumd_it_4711_2.
  static int counter = 0;
  root_ = fs::temp_directory_path() /
          ("talumd_it_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
  // Clears anything left under the same name by an earlier run whose pid matched.
  fs::remove_all(root_);
  // The reader logs in on workstation R, which may write only RQST; the cataloguer uses C, whose
  // "*" allows every database.
  Write("server/users.ini",
        "[reader]\nPassword=pw\nWorkstations=R\n[cataloguer]\nPassword=pw\nWorkstations=C\n");
  Write("server/workstations.ini", "[R]\nWrite=RQST\n[C]\nWrite=*\n");
  // The reader profile's lines are what an 'A' request sends back after the server name.
  Write("server/profiles/R.ini", "[MAIN]\r\nBlockSocket=0\r\n");
  Write("server/profiles/C.ini", "[MAIN]\r\n");
  // Pairs of database name and description, closed by a ***** line.
  Write("db/dbnam.mnu", "IBIS\r\nCatalogue\r\nRQST\r\nOrders\r\n*****\r\n");
  fs::create_directories(root_ / "db/IBIS");
  fs::create_directories(root_ / "db/RQST");
}

TempDataFolder::~TempDataFolder() { fs::remove_all(root_); }

void TempDataFolder::Write(const std::string& relative, const std::string& text) const {
  const fs::path path = root_ / relative;
  fs::create_directories(path.parent_path());
  // Binary mode keeps the CRLF line ends as given; the temporary stream flushes and closes at the
  // end of the statement.
  std::ofstream(path, std::ios::binary) << text;
}

TalumdProcess::TalumdProcess(const fs::path& data) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    // The child's standard output goes into the pipe, so the parent can read the "listening" line;
    // port 0 leaves the choice of port to the server.
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const std::string dir = data.string();
    execl(TalumdPath(), TalumdPath(), "--data", dir.c_str(), "--port", "0", "--threads", "4",
          static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit skips the parent's atexit handlers and stream flushes
    // in the copied process.
    _exit(127);
  }
  // With the write end closed here, fgets sees end of file if the child dies before printing
  // anything.
  close(out[1]);
  FILE* stream = fdopen(out[0], "r");
  char line[256] = {};
  const bool read = fgets(line, sizeof line, stream) != nullptr;
  fclose(stream);
  const std::string text = read ? line : "";
  // The port follows the last colon: a line ending in ":40123\n" gives 40123, since stoi stops at
  // the newline.
  const size_t colon = text.rfind(':');
  if (!text.starts_with("listening ") || colon == std::string::npos) {
    // The destructor does not run when a constructor throws, so the child is killed and reaped
    // here.
    Kill9();
    throw std::runtime_error("talumd did not start: " + text);
  }
  port_ = std::stoi(text.substr(colon + 1));
}

TalumdProcess::~TalumdProcess() {
  // Skipped after Kill9, which sets pid_ to -1, and when fork failed.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

void TalumdProcess::Kill9() {
  // A second call does nothing, because pid_ is already -1.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

int RunTalumd(const std::vector<std::string>& args, const std::string& input) {
  int in[2];
  if (pipe(in) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    // argv[0] is the binary path, then the arguments, then the nullptr that execv needs; execv
    // does not write through these pointers.
    std::vector<char*> argv{const_cast<char*>(TalumdPath())};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int null = open("/dev/null", O_WRONLY);
    dup2(in[0], STDIN_FILENO);
    close(in[0]);
    close(in[1]);
    // Help text and error messages are thrown away; only the exit status counts.
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(TalumdPath(), argv.data());
    _exit(127);
  }
  close(in[0]);
  for (size_t sent = 0; sent < input.size();) {
    const ssize_t n = write(in[1], input.data() + sent, input.size() - sent);
    // Stops when the child no longer reads, e.g. after it exited early; closing the pipe still
    // lets waitpid finish.
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  // Closing the write end gives the child end of file on its standard input.
  close(in[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  // -1 when the child ended through a signal rather than an exit.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SendBytes(int port, const std::string& bytes) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  // On a failed connect nothing is sent and the empty answer is returned.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    // A server waiting for more bytes instead sees the end of the stream.
    shutdown(fd, SHUT_WR);  // an incomplete packet then fails at once, not at the time limit
    char buffer[32768];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, n);
  }
  close(fd);
  return answer;
}

int ConnectFrom(int port, const std::string& source) {
  // SOCK_CLOEXEC keeps the socket out of any talumd forked later by the same test.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // Port 0 in the local address lets the system choose the source port; only the source IP is
  // fixed.
  inet_pton(AF_INET, source.c_str(), &local.sin_addr);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

std::string ReadUntilClosed(int fd, int wait_ms, bool* closed) {
  std::string answer;
  char buffer[32768];
  if (closed) *closed = false;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // The time limit restarts before each read, so the whole read can take longer than wait_ms; a
    // timeout or poll error leaves *closed false.
    if (poll(&p, 1, wait_ms) <= 0) break;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      if (closed) *closed = true;
      break;
    }
    answer.append(buffer, static_cast<size_t>(n));
  }
  return answer;
}

std::string SendBytesFrom(int port, const std::string& bytes, const std::string& source) {
  const int fd = ConnectFrom(port, source);
  if (fd < 0) return {};
  // A partial send is not checked; the answer shows how the server took it.
  SendAll(fd, bytes);
  shutdown(fd, SHUT_WR);
  std::string answer = ReadUntilClosed(fd, 30000);
  close(fd);
  return answer;
}

std::string PlainPacket(char command, const std::string& params, const std::string& user,
                        const std::string& password, const std::string& client,
                        const std::string& sequence) {
  // The workstation follows the user name: C for cataloguer, R for every other user.
  const std::string workstation = user == "cataloguer" ? "C" : "R";
  const std::string body = workstation + "\n" + command + "\n" + client + "\n" + sequence + "\n" +
                           password + "\n" + user + "\n\n\n\n" + params;
  const std::string rest = std::string(1, command) + "\n" + body;
  // The leading number counts every byte after its own newline, e.g. 'O' with "IBIS" and the
  // defaults gives a 28-byte body, 30 bytes with the command line, so "30\nO\nR\nO\n4242...".
  return std::to_string(rest.size()) + "\n" + rest;
}

std::vector<std::string> ResultLines(const std::string& answer, const std::string& client,
                                     const std::string& sequence) {
  std::vector<std::string> lines;
  size_t pos = 0;
  // Every line must end in CRLF; bytes after the last CRLF make the answer bad, and an empty
  // answer fails the check below.
  while (pos < answer.size()) {
    const size_t end = answer.find("\r\n", pos);
    if (end == std::string::npos) return {"BAD ANSWER"};
    lines.push_back(answer.substr(pos, end - pos));
    pos = end + 2;
  }
  if (lines.size() < 10 || lines[1] != client || lines[2] != sequence) return {"BAD ANSWER"};
  const std::string announced = lines[3];
  size_t length = 0;
  for (size_t i = 0; i < lines.size(); ++i) length += (i == 3 ? 0 : lines[i].size()) + 2;
  if (std::to_string(length) != announced) return {"BAD ANSWER"};
  return {lines.begin() + 10, lines.end()};
}

}  // namespace talum::testing
