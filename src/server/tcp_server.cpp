#include "server/tcp_server.h"

#include <array>
#include <iostream>
#include <optional>

#include "server/request_parser.h"

namespace talum {
namespace {

using asio::ip::tcp;
constexpr std::chrono::milliseconds kAcceptRetry{100};
constexpr int kConnectionThreads = 2;

// One connection: read a request, answer it, close. Its place and the bytes its
// request holds are given back when it goes.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, std::string peer, Service& service, ConnectionAdmission& admission,
             RequestQueue& queue)
      : socket_(std::move(socket)), timer_(socket_.get_executor()), service_(service),
        limits_(service.Limits()), admission_(admission), queue_(queue), peer_(std::move(peer)),
        parser_(std::in_place, limits_.request_bytes, limits_.unchecked_request_bytes) {
    parser_->SetPeer(peer_);
  }
  ~Connection() {
    admission_.ReleaseBytes(held_);
    admission_.Leave(peer_);
  }

  void Start() {
    // A peer that opens a connection and sends nothing loses it soon.
    ArmTimer(limits_.first_byte_time);
    Read();
  }

 private:
  void ArmTimer(std::chrono::milliseconds time) {
    timer_.expires_after(time);
    timer_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (!ec) self->Close();
    });
  }

  void Read() {
    socket_.async_read_some(asio::buffer(chunk_), [self = shared_from_this()](
                                                      const asio::error_code& ec, size_t n) {
      // Nothing a peer sends may end the server: a failure ends this connection.
      try {
        self->OnRead(ec, n);
      } catch (const std::exception& error) {
        std::cerr << "talumd: connection dropped: " << error.what() << "\n";
        self->Close();
      }
    });
  }

  void OnRead(const asio::error_code& ec, size_t n) {
    if (!parser_) {  // the rest of a refused request: read and dropped
      if (ec) Close();
      else Read();
      return;
    }
    if (!ec && !receiving_) {
      receiving_ = true;
      ArmTimer(limits_.request_time);
    }
    const ParseState state = ec ? parser_->Finish()
                                : parser_->Feed(std::string_view(chunk_.data(), n));
    if (state == ParseState::kError) {
      if (!ec) std::cerr << "talumd: bad request from " << peer_ << ": " << parser_->Error() << "\n";
      Close();
      return;
    }
    if (!HoldParserBytes()) {
      // The memory for unfinished requests is taken: a request whose header is in
      // is told so, any other is dropped.
      if (!parser_->HeaderReady()) {
        Close();
        return;
      }
      Send(service_.Refusal(parser_->Get(), kCodeServerBusy), state == ParseState::kComplete);
      return;
    }
    const bool complete = state == ParseState::kComplete;
    // A request whose header is in before the rest is checked at once, on a worker
    // (a password hash takes its time), while reading waits; a request that came
    // whole is checked as it is handled.
    if (!checked_ && parser_->HeaderReady() && !complete) {
      checked_ = true;
      OnWorker([this] {
        try {
          return service_.CheckHeader(parser_->Get());
        } catch (const std::exception&) {
          return kCodeServerBusy;
        }
      }, [this, complete](int code) {
        if (code != 0) Send(service_.Refusal(parser_->Get(), code), complete);
        else GoOn(complete);
      });
      return;
    }
    GoOn(complete);
  }

  // Reads on, or has the complete request handled.
  void GoOn(bool complete) {
    if (!complete) {
      Read();
      return;
    }
    // The request may wait for a worker and then work: its time counts from now.
    ArmTimer(limits_.request_time + limits_.work_time);
    OnWorker([this] {
      const Request& request = parser_->Get();
      try {
        return service_.Handle(request);
      } catch (const std::exception& error) {
        std::cerr << "talumd: command " << request.command << " failed: " << error.what() << "\n";
        return CodeAnswer(kCodeStorageFailure);
      }
    }, [this](Answer answer) { Send(std::move(answer), true); });
  }

  // Runs work() on a worker of the request queue, then then(its result) on this
  // connection's strand. The connection waits meanwhile: nothing else touches the
  // parser until then runs.
  template <typename Work, typename Then>
  void OnWorker(Work work, Then then) {
    queue_.Submit(peer_, [self = shared_from_this(), work = std::move(work),
                          then = std::move(then)]() mutable {
      auto result = work();
      asio::post(self->socket_.get_executor(), [self, then = std::move(then),
                                                result = std::move(result)]() mutable {
        try {
          then(std::move(result));
        } catch (const std::exception& error) {
          std::cerr << "talumd: connection dropped: " << error.what() << "\n";
          self->Close();
        }
      });
    });
  }

  // Accounts the bytes the parser holds; false when they do not fit the total.
  bool HoldParserBytes() {
    const size_t now_held = parser_->Buffered();
    if (now_held > held_ && !admission_.HoldBytes(now_held - held_)) return false;
    if (now_held < held_) admission_.ReleaseBytes(held_ - now_held);
    held_ = now_held;
    return true;
  }

  // Sends the answer (after its delay); `request_read` says whether the whole
  // request was read.
  void Send(Answer answer, bool request_read) {
    answer_ = std::move(answer);
    frame_ = FrameAnswer(parser_->Get(), answer_);
    request_read_ = request_read;
    // The request is no longer needed: its bytes go now.
    parser_.reset();
    admission_.ReleaseBytes(held_);
    held_ = 0;
    if (answer_.delay.count() > 0) {
      timer_.expires_after(answer_.delay);
      timer_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (!ec) self->Write();
      });
      return;
    }
    Write();
  }

  void Write() {
    // A client that does not read its answer is dropped after the request time.
    ArmTimer(limits_.request_time);
    const std::array<asio::const_buffer, 5> buffers = {
        asio::buffer(frame_.before), asio::buffer(answer_.Text()),
        asio::buffer(frame_.binary_marker), asio::buffer(answer_.Binary()),
        asio::buffer(frame_.after)};
    asio::async_write(socket_, buffers,
                      [self = shared_from_this()](const asio::error_code& ec, size_t) {
                        self->Written(ec);
                      });
  }

  void Written(const asio::error_code& ec) {
    if (ec || request_read_) {
      Close();
      return;
    }
    // A request answered before it was all read: what is still coming is read and
    // dropped until the client closes (within the request time), so that closing
    // with unread bytes does not reset the connection under the client's answer.
    answer_ = Answer();
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    Read();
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
  const ServerLimits& limits_;
  ConnectionAdmission& admission_;
  RequestQueue& queue_;
  const std::string peer_;
  std::optional<RequestParser> parser_;  // gone once the answer is made
  size_t held_ = 0;                      // bytes of the parser held in the total
  bool receiving_ = false;
  bool checked_ = false;
  bool request_read_ = false;
  std::array<char, kReadChunkBytes> chunk_{};
  Answer answer_;
  AnswerFrame frame_;
};

}  // namespace

TcpServer::TcpServer(Service& service, int workers)
    : service_(service), admission_(service.Limits(), service.Clients()),
      queue_(std::make_unique<RequestQueue>(static_cast<size_t>(std::max(workers, 1)))) {}

TcpServer::~TcpServer() { Stop(); }

bool TcpServer::Listen(const std::string& host, int port, int http_port, std::string& error) {
  try {
    const auto address = asio::ip::make_address(host);
    for (const int p : {port, http_port}) {
      if (p < 0) continue;
      auto listener = std::make_unique<Listener>(Listener{tcp::acceptor(io_), asio::steady_timer(io_)});
      tcp::acceptor& acceptor = listener->acceptor;
      const tcp::endpoint endpoint(address, static_cast<unsigned short>(p));
      acceptor.open(endpoint.protocol());
      acceptor.set_option(tcp::acceptor::reuse_address(true));
      acceptor.bind(endpoint);
      acceptor.listen(asio::socket_base::max_listen_connections);
      listeners_.push_back(std::move(listener));
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  for (auto& listener : listeners_) Accept(*listener);
  return true;
}

int TcpServer::Port() const {
  return listeners_.empty() ? 0 : listeners_.front()->acceptor.local_endpoint().port();
}

void TcpServer::Accept(Listener& listener) {
  listener.acceptor.async_accept(asio::make_strand(io_), [this, &listener](const asio::error_code& ec,
                                                                           tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors, most likely: try again a little later, not in a loop.
      listener.retry.expires_after(kAcceptRetry);
      listener.retry.async_wait([this, &listener](const asio::error_code& wait) {
        if (!wait) Accept(listener);
      });
      return;
    }
    asio::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    const std::string peer = error ? std::string() : remote.address().to_string();
    if (error || !admission_.Admit(peer)) {
      asio::error_code ignored;
      socket.close(ignored);
    } else {
      try {
        std::make_shared<Connection>(std::move(socket), peer, service_, admission_, *queue_)->Start();
      } catch (const std::exception& failure) {
        std::cerr << "talumd: connection refused: " << failure.what() << "\n";
      }
    }
    Accept(listener);
  });
}

void TcpServer::Run() {
  std::vector<std::thread> pool;
  for (int i = 1; i < kConnectionThreads; ++i) pool.emplace_back([this] { io_.run(); });
  io_.run();
  for (auto& thread : pool) thread.join();
}

void TcpServer::Stop() {
  queue_->Stop();
  io_.stop();
}

void TcpServer::StopOnSignals() {
  signals_ = std::make_unique<asio::signal_set>(io_, SIGINT, SIGTERM);
  signals_->async_wait([this](const asio::error_code& ec, int) {
    if (!ec) Stop();
  });
}

}  // namespace talum
