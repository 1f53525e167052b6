/*
 * Runs one request over a blocking TCP socket. Run checks the port text, resolves host and port
 * through Resolve (which reuses the last address while both stay the same), opens a socket owned
 * by SocketHandle, connects, sends the whole packet and reads into the AnswerBuffer until the
 * server closes or Commit returns true. WaitMs shortens each configured timeout to the time left
 * before the deadline, and SetTimeout applies it to the socket. Any failure, or a deadline already
 * passed, ends with kFailed and the socket closed.
 */
#include "net/blocking_transport.h"

#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/protocol.h"
#include "records/numbers.h"

namespace talum {
namespace {

// Closes the socket when the attempt ends, however it ends.
class SocketHandle {
 public:
  explicit SocketHandle(int fd) : fd_(fd) {}
  ~SocketHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is deleted so that no two handles close the same descriptor.
  SocketHandle(const SocketHandle&) = delete;
  SocketHandle& operator=(const SocketHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Splits milliseconds into seconds and microseconds, e.g. 1500 ms gives 1 s and 500000 µs; false
// when setsockopt fails.
bool SetTimeout(int fd, int option, int ms) {
  timeval tv{};
  tv.tv_sec = ms / 1000;
  tv.tv_usec = (ms % 1000) * 1000;
  return ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) == 0;
}

}  // namespace

// Without a deadline `ms` comes back unchanged; otherwise the smaller of `ms` and the time left,
// e.g. 300 ms left and ms 60000 give 300.
int BlockingTransport::WaitMs(int ms) const {
  if (deadline_ == std::chrono::steady_clock::time_point::max()) return ms;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline_ - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return left.count() < ms ? static_cast<int>(left.count()) : ms;
}

bool BlockingTransport::Resolve(std::string_view host, std::string_view port) {
  if (address_length_ != 0 && host == resolved_host_ && port == resolved_port_) return true;
  // Cleared before the lookup so that a failed lookup leaves no cached address for the next call.
  address_length_ = 0;
  const std::string host_text(host);
  const std::string port_text(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host_text.c_str(), port_text.c_str(), &hints, &found) != 0 || !found) {
    return false;
  }
  // Only the first address getaddrinfo returns is kept; no other is tried when connect fails.
  std::memcpy(&address_, found->ai_addr, found->ai_addrlen);
  address_length_ = found->ai_addrlen;
  family_ = found->ai_family;
  ::freeaddrinfo(found);
  resolved_host_ = host_text;
  resolved_port_ = port_text;
  return true;
}

AttemptEnd BlockingTransport::Run(const TransportRequest& request, AnswerBuffer& answer) {
  const auto port = ParseInt(request.port);
  if (!port || *port < 1 || *port > 65535 || request.host.empty()) return AttemptEnd::kFailed;
  // The port goes in as the parsed number's text, so "080" and "80" resolve and cache as the same
  // key.
  if (!Resolve(request.host, std::to_string(*port))) return AttemptEnd::kFailed;

  SocketHandle socket(::socket(family_, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int fd = socket.get();
  if (fd < 0) return AttemptEnd::kFailed;
  // Linux bounds connect() by the send timeout. A wait of 0 would mean none: a
  // passed deadline ends the attempt first.
  const int connect_ms = WaitMs(timeouts_.connect_ms);
  if (connect_ms == 0 || !SetTimeout(fd, SO_SNDTIMEO, connect_ms)) return AttemptEnd::kFailed;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address_), address_length_) != 0) {
    return AttemptEnd::kFailed;
  }
  const bool has_deadline = deadline_ != std::chrono::steady_clock::time_point::max();
  // Each send and read waits the I/O time at most, and no longer than the deadline.
  const auto bound = [&](int option) {
    const int ms = WaitMs(timeouts_.io_ms);
    return ms > 0 && SetTimeout(fd, option, ms);
  };
  // Both timeouts are set before any data moves; a deadline already reached makes WaitMs return 0
  // and fails the attempt here.
  if (!bound(SO_SNDTIMEO) || !bound(SO_RCVTIMEO)) return AttemptEnd::kFailed;

  std::string_view rest = request.packet;
  while (!rest.empty()) {
    // With a deadline each send gets a fresh, shorter bound; without one the timeouts set above
    // stay in force.
    if (has_deadline && !bound(SO_SNDTIMEO)) return AttemptEnd::kFailed;
    const ssize_t sent = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    // An interrupted call is retried; a send of 0 bytes or any other error fails the attempt.
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 1) return AttemptEnd::kFailed;
    rest.remove_prefix(static_cast<size_t>(sent));
  }

  for (;;) {
    if (has_deadline && !bound(SO_RCVTIMEO)) return AttemptEnd::kFailed;
    std::span<char> space = answer.WriteSpace(kReadChunk);
    const ssize_t got = ::recv(fd, space.data(), kReadChunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return AttemptEnd::kFailed;
    // 0 means the server closed the connection, which is how a complete answer normally ends.
    if (got == 0) break;
    // A true Commit ends reading without waiting for the server to close.
    if (answer.Commit(static_cast<size_t>(got))) break;
  }
  return AttemptEnd::kAnswered;
}

}  // namespace talum
