#include "server/tcp_server.h"

#include <iostream>

#include "server/request_parser.h"

namespace talum {
namespace {

using asio::ip::tcp;

// One connection: read a request, answer it, close.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Service& service, std::atomic<size_t>& open)
      : socket_(std::move(socket)), timer_(socket_.get_executor()), service_(service),
        open_(open) {
    ++open_;
  }
  ~Connection() { --open_; }

  void Start() {
    timer_.expires_after(kRequestTimeout);
    timer_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (!ec) self->Close();  // the request did not arrive in time
    });
    Read();
  }

 private:
  void Read() {
    socket_.async_read_some(asio::buffer(chunk_), [self = shared_from_this()](
                                                      const asio::error_code& ec, size_t n) {
      self->OnRead(ec, n);
    });
  }

  void OnRead(const asio::error_code& ec, size_t n) {
    ParseState state = ec ? parser_.Finish()
                          : parser_.Feed(std::string_view(chunk_.data(), n));
    if (state == ParseState::kNeedMore) {
      Read();
      return;
    }
    if (state == ParseState::kError) {
      if (!ec) std::cerr << "talumd: bad request: " << parser_.Error() << "\n";
      Close();
      return;
    }
    const Request& request = parser_.Get();
    Answer answer;
    try {
      answer = service_.Handle(request);
    } catch (const std::exception& error) {
      std::cerr << "talumd: command " << request.command << " failed: " << error.what() << "\n";
      answer = CodeAnswer(kCodeStorageFailure);
    }
    reply_ = WriteAnswer(request, answer);
    // A client that does not read its answer is dropped after the same time.
    timer_.expires_after(kRequestTimeout);
    timer_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (!ec) self->Close();
    });
    asio::async_write(socket_, asio::buffer(reply_),
                      [self = shared_from_this()](const asio::error_code&, size_t) {
                        self->Close();
                      });
  }

  void Close() {
    asio::error_code ignored;
    timer_.cancel();
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }

  tcp::socket socket_;
  asio::steady_timer timer_;
  Service& service_;
  std::atomic<size_t>& open_;
  RequestParser parser_;
  std::array<char, kReadChunkBytes> chunk_{};
  std::string reply_;
};

}  // namespace

TcpServer::TcpServer(Service& service) : service_(service) {}

TcpServer::~TcpServer() { Stop(); }

bool TcpServer::Listen(const std::string& host, int port, int http_port, std::string& error) {
  try {
    const auto address = asio::ip::make_address(host);
    for (const int p : {port, http_port}) {
      if (p < 0) continue;
      auto acceptor = std::make_unique<tcp::acceptor>(io_);
      const tcp::endpoint endpoint(address, static_cast<unsigned short>(p));
      acceptor->open(endpoint.protocol());
      acceptor->set_option(tcp::acceptor::reuse_address(true));
      acceptor->bind(endpoint);
      acceptor->listen(asio::socket_base::max_listen_connections);
      acceptors_.push_back(std::move(acceptor));
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  for (auto& acceptor : acceptors_) Accept(*acceptor);
  return true;
}

int TcpServer::Port() const {
  return acceptors_.empty() ? 0 : acceptors_.front()->local_endpoint().port();
}

void TcpServer::Accept(tcp::acceptor& acceptor) {
  acceptor.async_accept(asio::make_strand(io_), [this, &acceptor](const asio::error_code& ec,
                                                                  tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (!ec) {
      if (open_ >= kMaxConnections) {
        asio::error_code ignored;
        socket.close(ignored);
      } else {
        std::make_shared<Connection>(std::move(socket), service_, open_)->Start();
      }
    }
    Accept(acceptor);
  });
}

void TcpServer::Run(int threads) {
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back([this] { io_.run(); });
  io_.run();
  for (auto& thread : pool) thread.join();
}

void TcpServer::Stop() { io_.stop(); }

void TcpServer::StopOnSignals() {
  signals_ = std::make_unique<asio::signal_set>(io_, SIGINT, SIGTERM);
  signals_->async_wait([this](const asio::error_code& ec, int) {
    if (!ec) Stop();
  });
}

}  // namespace talum
