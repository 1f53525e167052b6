#pragma once
// The blocking transport over POSIX sockets: resolves the host, connects, sends
// the whole packet and reads until the server closes the connection, holding the
// caller meanwhile. Every connect, send and read is bounded by a timeout, so a
// dead server cannot hang the client.

#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <string>

#include "net/transport.h"

namespace talum {

struct TransportTimeouts {
  int connect_ms = 10000;
  int io_ms = 60000;  // for each send and each read
};

class BlockingTransport : public Transport {
 public:
  explicit BlockingTransport(TransportTimeouts timeouts = {}) : timeouts_(timeouts) {}

  TransportKind Kind() const override { return TransportKind::kBlocking; }
  // No attempt goes on past `deadline`: connect, sends and reads wait at most until
  // then, and an attempt that meets it fails (as a timeout does). The
  // default, time_point::max(), sets none.
  void SetDeadline(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }
  // A port text that is not a number from 1 to 65535 fails the attempt.
  AttemptEnd Run(const TransportRequest& request, AnswerBuffer& answer) override;

 private:
  bool Resolve(std::string_view host, std::string_view port);

  // The time an operation may wait: `ms`, or less when the deadline is nearer; 0
  // when the deadline has passed.
  int WaitMs(int ms) const;

  TransportTimeouts timeouts_;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
  // The last address resolved, reused while host and port stay the same.
  std::string resolved_host_;
  std::string resolved_port_;
  sockaddr_storage address_{};
  socklen_t address_length_ = 0;
  int family_ = 0;
};

}  // namespace talum
