/*
 * Runs one request and answer exchange on a TCP socket inside a nested QEventLoop, so events keep
 * being handled during the wait. Run sets up the attempt's state, starts the connection and blocks
 * in the loop. The socket's signals drive SendConnected, which writes the packet, and
 * ReadAvailable, which fills the AnswerBuffer. Finish records the outcome once and quits the loop.
 * One single-shot timer first limits the connection, then each pause between reads. A second
 * socket sends abort messages to the host and port of the last attempt, apart from the attempt
 * itself.
 */
#include "station/qt_event_loop_transport.h"

#include <QEventLoop>

#include "net/protocol.h"
#include "records/numbers.h"

namespace talum {

QtEventLoopTransport::QtEventLoopTransport(TransportTimeouts timeouts, QObject* parent)
    : QObject(parent), timeouts_(timeouts) {
  timeout_.setSingleShot(true);
  // A timeout fails the attempt; Finish ignores it once the attempt has ended or when no attempt
  // runs.
  connect(&timeout_, &QTimer::timeout, this, [this] { Finish(AttemptEnd::kFailed); });
  connect(&send_sock_, &QTcpSocket::connected, this, &QtEventLoopTransport::SendConnected);
  connect(&send_sock_, &QTcpSocket::readyRead, this, &QtEventLoopTransport::ReadAvailable);
  // A closed connection can leave unread bytes, so they are read before the attempt ends as
  // answered.
  connect(&send_sock_, &QTcpSocket::disconnected, this, [this] {
    ReadAvailable();
    Finish(AttemptEnd::kAnswered);
  });
  connect(&send_sock_, &QTcpSocket::errorOccurred, this, &QtEventLoopTransport::SendError);
  connect(&stop_sock_, &QTcpSocket::connected, this, &QtEventLoopTransport::StopConnected);
  // The abort socket lives only as long as its message is on its way.
  connect(&stop_sock_, &QTcpSocket::bytesWritten, this, [this] {
    if (stop_sock_.bytesToWrite() == 0) stop_sock_.disconnectFromHost();
  });
  connect(&stop_sock_, &QTcpSocket::errorOccurred, this, [this] { stop_sock_.abort(); });
}

QtEventLoopTransport::~QtEventLoopTransport() {
  // Cuts the sockets' signals to this object before the members are destroyed, so closing sockets
  // call none of its handlers.
  send_sock_.disconnect(this);
  stop_sock_.disconnect(this);
}

void QtEventLoopTransport::SetWaitHooks(std::function<void()> started, std::function<void()> ended) {
  wait_started_ = std::move(started);
  wait_ended_ = std::move(ended);
}

AttemptEnd QtEventLoopTransport::Run(const TransportRequest& request, AnswerBuffer& answer) {
  // An attempt never starts inside another one: the busy state keeps commands
  // out, and registration is not sent while the program waits.
  if (loop_ != nullptr || request.host.empty()) return AttemptEnd::kFailed;
  const auto port = ParseInt(request.port);
  host_ = QString::fromUtf8(request.host.data(), static_cast<qsizetype>(request.host.size()));
  // A port of "0", "70000" or a text that is not a number gives kDefaultPort; "6667" gives 6667.
  port_ = static_cast<quint16>(port && *port > 0 && *port <= 65535 ? *port : kDefaultPort);

  send_sock_.abort();  // before the attempt exists, so no late signal ends it
  QEventLoop loop;
  loop_ = &loop;
  answer_ = &answer;
  packet_.assign(request.packet);
  finished_ = false;
  end_ = AttemptEnd::kFailed;

  send_sock_.connectToHost(host_, port_);
  timeout_.start(timeouts_.connect_ms);
  if (wait_started_) wait_started_();
  // Finish may already have run during wait_started_, and a quit before exec does not end a
  // QEventLoop, so without this check the loop could run with nothing left to quit it.
  if (!finished_) loop.exec();
  timeout_.stop();
  if (wait_ended_) wait_ended_();

  // loop_ and answer_ point at this call's locals, so they are cleared before returning; aborting
  // drops any late signal of this attempt.
  send_sock_.abort();
  loop_ = nullptr;
  answer_ = nullptr;
  packet_.clear();
  return end_;
}

void QtEventLoopTransport::EndWaitAsLost() { Finish(AttemptEnd::kLost); }

void QtEventLoopTransport::SendAbortMessage(const std::string& message) {
  // Only one abort message is in flight at a time, and only once an attempt has set the host.
  if (stop_sock_.state() != QAbstractSocket::UnconnectedState || host_.isEmpty()) return;
  abort_message_ = message;
  stop_sock_.connectToHost(host_, port_);
}

void QtEventLoopTransport::SendConnected() {
  if (finished_ || answer_ == nullptr) return;
  send_sock_.write(packet_.data(), static_cast<qint64>(packet_.size()));
  // From here the timer measures the server's silence, restarted with io_ms after each read.
  timeout_.start(timeouts_.io_ms);
}

void QtEventLoopTransport::StopConnected() {
  stop_sock_.write(abort_message_.data(), static_cast<qint64>(abort_message_.size()));
}

void QtEventLoopTransport::ReadAvailable() {
  if (finished_ || answer_ == nullptr) return;
  bool complete = false;
  // Reads chunks into the buffer's write space until the socket is empty or Commit reports the
  // answer complete; a read of 0 stops, -1 fails the attempt.
  while (!complete && send_sock_.bytesAvailable() > 0) {
    const std::span<char> space = answer_->WriteSpace(kReadChunk);
    const qint64 got = send_sock_.read(space.data(), static_cast<qint64>(kReadChunk));
    if (got < 0) {
      Finish(AttemptEnd::kFailed);
      return;
    }
    if (got == 0) break;
    complete = answer_->Commit(static_cast<size_t>(got));
  }
  timeout_.start(timeouts_.io_ms);
  // A gateway answer is complete at its end marker, whether or not the web
  // server closes the connection.
  if (complete) Finish(AttemptEnd::kAnswered);
}

void QtEventLoopTransport::SendError(QAbstractSocket::SocketError error) {
  // The server closing the connection is the normal end of an answer, so the last bytes are read
  // and the attempt is answered.
  if (error == QAbstractSocket::RemoteHostClosedError) {
    ReadAvailable();
    Finish(AttemptEnd::kAnswered);
  } else {
    Finish(AttemptEnd::kFailed);
  }
}

void QtEventLoopTransport::Finish(AttemptEnd end) {
  // Only the first end of an attempt counts; later signals and calls with no loop running are
  // ignored.
  if (finished_ || loop_ == nullptr) return;
  finished_ = true;
  end_ = end;
  loop_->quit();
}

}  // namespace talum
