#pragma once
// The network side of talumd: accepts connections on the main port (and the
// gateway port when one is given), reads one request per connection within the
// size and time limits, answers it through Service and closes the connection.
// A packet that cannot be read closes the connection without an answer; the
// server itself keeps running.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <asio.hpp>

#include "server/service.h"

namespace talum {

constexpr std::chrono::seconds kRequestTimeout{30};   // to receive a request, to send its answer
constexpr size_t kMaxConnections = 1024;              // open at once; more are refused
constexpr size_t kReadChunkBytes = 32 * 1024;

class TcpServer {
 public:
  explicit TcpServer(Service& service);
  ~TcpServer();

  // Binds the main port (0 picks a free one) and the gateway port (-1: none, the
  // main port serves both framings anyway). False with the reason in error.
  bool Listen(const std::string& host, int port, int http_port, std::string& error);
  int Port() const;
  // Serves on `threads` threads until Stop; returns when they end.
  void Run(int threads);
  void Stop();
  // Stops the server on SIGINT and SIGTERM.
  void StopOnSignals();

 private:
  void Accept(asio::ip::tcp::acceptor& acceptor);

  Service& service_;
  asio::io_context io_;
  std::vector<std::unique_ptr<asio::ip::tcp::acceptor>> acceptors_;
  std::unique_ptr<asio::signal_set> signals_;
  std::atomic<size_t> open_{0};
};

}  // namespace talum
