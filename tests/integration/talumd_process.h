#pragma once
// Starts the real talumd on an ephemeral loopback port for a test and talks to it
// with raw sockets.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace talum::testing {

// A temporary data folder with users, a reader profile, a catalogue database IBIS
// and an order database RQST; removed when the object goes.
class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  const std::filesystem::path& Path() const { return root_; }
  void Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path root_;
};

class TalumdProcess {
 public:
  // Runs talumd with the arguments and waits for its "listening" line.
  explicit TalumdProcess(const std::filesystem::path& data);
  ~TalumdProcess();
  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  // Sends SIGKILL and reaps the process.
  void Kill9();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Runs the talumd program to its end with the arguments (and `input` on its
// standard input); returns its exit status.
int RunTalumd(const std::vector<std::string>& args, const std::string& input = {});

// Sends bytes to 127.0.0.1:port, closes the sending side and reads until the server
// closes. Empty when the
// connection fails.
std::string SendBytes(int port, const std::string& bytes);
// A connection to 127.0.0.1:port from the loopback address `source` (127.0.0.2 ...,
// so that a test can be several peers); -1 when it fails.
int ConnectFrom(int port, const std::string& source);
// SendBytes from the loopback address `source`.
std::string SendBytesFrom(int port, const std::string& bytes, const std::string& source);
// Sends all bytes on the socket; false when the peer stops taking them.
bool SendAll(int fd, const std::string& bytes);
// Reads until the peer closes (*closed then true) or `wait_ms` pass without a byte.
std::string ReadUntilClosed(int fd, int wait_ms, bool* closed = nullptr);
// A request in the plain framing, as the workstation builds it.
std::string PlainPacket(char command, const std::string& params, const std::string& user = "reader",
                        const std::string& password = "pw", const std::string& client = "4242",
                        const std::string& sequence = "1");
// The result lines of an answer (lines 10 on), after checking its header lines 1
// and 2 and the length in line 3; {"BAD ANSWER"} when a check fails.
std::vector<std::string> ResultLines(const std::string& answer, const std::string& client = "4242",
                                     const std::string& sequence = "1");

}  // namespace talum::testing
