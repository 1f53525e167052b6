#pragma once
// The network side of talumd: accepts connections on the main port (and the
// gateway port when one is given), reads one request per connection within the
// limits (ServerLimits), answers it through Service and closes the connection.
// A packet that cannot be read closes the connection without an answer; the
// server itself keeps running, whatever its peers send or withhold.

#include <memory>
#include <string>
#include <vector>

#include <asio.hpp>

#include "server/connection_admission.h"
#include "server/request_queue.h"
#include "server/service.h"

namespace talum {

constexpr size_t kReadChunkBytes = 32 * 1024;

class TcpServer {
 public:
  // `workers` threads do the work of requests (RequestQueue); two more serve the
  // connections.
  TcpServer(Service& service, int workers);
  ~TcpServer();

  // Binds the main port (0 picks a free one) and the gateway port (-1: none, the
  // main port serves both framings anyway). False with the reason in error.
  bool Listen(const std::string& host, int port, int http_port, std::string& error);
  int Port() const;
  // Serves until Stop; returns when the threads end.
  void Run();
  void Stop();
  // Stops the server on SIGINT and SIGTERM.
  void StopOnSignals();

 private:
  struct Listener {
    asio::ip::tcp::acceptor acceptor;
    asio::steady_timer retry;  // after a failed accept (no descriptors left)
  };
  void Accept(Listener& listener);

  Service& service_;
  // Before the context: connections still queued in it when it goes give their
  // places back.
  ConnectionAdmission admission_;
  asio::io_context io_;
  // After the context: its workers end before the context goes, and the
  // connections their waiting work holds go while the context is there.
  std::unique_ptr<RequestQueue> queue_;
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::unique_ptr<asio::signal_set> signals_;
};

}  // namespace talum
