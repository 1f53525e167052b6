#pragma once
// The event-loop transport: one exchange attempt on Qt sockets while the event
// loop keeps running, so timers, repainting and the abort button work during
// the wait. A second socket carries the abort messages of the waiting window.
// The waiting window is told when a wait starts and ends; a wait ends when the
// server closes the connection, on a socket error or a timeout (no retry is
// offered), or when the user stops it (the connection-lost question follows).

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <string>

#include "net/blocking_transport.h"
#include "net/transport.h"

class QEventLoop;

namespace talum {

class QtEventLoopTransport : public QObject, public Transport {
  Q_OBJECT

 public:
  explicit QtEventLoopTransport(TransportTimeouts timeouts = {}, QObject* parent = nullptr);
  ~QtEventLoopTransport() override;

  // Called around every wait, before the event loop starts and after it ends.
  void SetWaitHooks(std::function<void()> started, std::function<void()> ended);

  TransportKind Kind() const override { return TransportKind::kEventLoop; }
  // A port text that is not a number goes to port 6666. A connection that
  // cannot be made fails the attempt without a question, as in the blocking
  // transport.
  AttemptEnd Run(const TransportRequest& request, AnswerBuffer& answer) override;

  bool Waiting() const { return loop_ != nullptr; }
  // Ends the wait in progress as a lost connection.
  void EndWaitAsLost();
  // Sends an abort message to the server of the last attempt, unless the
  // previous one is still being sent.
  void SendAbortMessage(const std::string& message);

 private:
  void ReadAvailable();
  void Finish(AttemptEnd end);
  void SendConnected();
  void SendError(QAbstractSocket::SocketError error);
  void StopConnected();

  TransportTimeouts timeouts_;
  std::function<void()> wait_started_;
  std::function<void()> wait_ended_;

  QTcpSocket send_sock_;
  QTcpSocket stop_sock_;
  QTimer timeout_;

  // State of the attempt in progress.
  QEventLoop* loop_ = nullptr;
  AnswerBuffer* answer_ = nullptr;
  std::string packet_;
  bool finished_ = false;
  AttemptEnd end_ = AttemptEnd::kFailed;

  QString host_;
  quint16 port_ = 0;
  std::string abort_message_;
};

}  // namespace talum
