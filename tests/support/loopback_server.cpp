/*
 * A scripted TCP server inside the test's event loop: Accept wires each new connection, Read
 * gathers its bytes in a socket property until a request is whole and then takes the next queued
 * step, and the disconnect handler records abort messages. Steps are consumed in order, one per
 * answered connection.
 */
#include "loopback_server.h"

#include <QTcpSocket>
#include <QTimer>

#include "script_server.h"

namespace talum::testing {
namespace {

// Whole when the bytes after the length line are at least the length.
bool Complete(const std::string& data) {
  // The first line holds the body's length: "5\nabcde" has 7 bytes, and 7 - 1 - 1 = 5, so it is
  // whole; a first line that is not a number reads as 0.
  const size_t lf = data.find('\n');
  if (lf == std::string::npos) return false;
  return data.size() - lf - 1 >= static_cast<size_t>(std::atol(data.substr(0, lf).c_str()));
}

bool IsAbortMessage(const std::string& data) {
  const std::vector<std::string> lines = RequestLines(data);
  return lines.size() > 1 && lines[1] == "4";
}

}  // namespace

LoopbackServer::LoopbackServer() {
  // Port 0 lets the system choose a free port, which Port then reports.
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, &LoopbackServer::Accept);
}

void LoopbackServer::AddAnswer(std::vector<std::string> results, int delay_ms) {
  steps_.push_back({std::move(results), delay_ms, false});
}

void LoopbackServer::AddSilence() { steps_.push_back({{}, 0, true}); }

void LoopbackServer::Accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(this);
    socket->setProperty("bytes", QByteArray());
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
    // An abort message is whole when its sender closes the connection (its last
    // line lies beyond the length).
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      const QByteArray bytes = socket->property("bytes").toByteArray();
      if (!bytes.isEmpty() && IsAbortMessage(bytes.toStdString())) aborts_.push_back(bytes.toStdString());
      socket->deleteLater();
    });
  }
}

void LoopbackServer::Read(QTcpSocket* socket) {
  QByteArray bytes = socket->property("bytes").toByteArray() + socket->readAll();
  socket->setProperty("bytes", bytes);
  const std::string request = bytes.toStdString();
  if (socket->property("answered").toBool() || !Complete(request) || IsAbortMessage(request)) return;
  // Marked once answered, so later bytes on the same connection cannot take another step.
  socket->setProperty("answered", true);
  requests_.push_back(request);
  // With no steps left the request is still recorded, and the connection is closed without an
  // answer.
  if (next_step_ >= steps_.size()) {
    socket->disconnectFromHost();
    return;
  }
  const Step step = steps_[next_step_++];
  if (step.silent) return;
  AnswerSpec spec;
  spec.results = step.results;
  const std::string answer = MakeAnswer(request, spec);
  // The socket is the timer's context, so the write is dropped if the socket is deleted first;
  // even a zero delay defers it to the event loop.
  QTimer::singleShot(step.delay_ms, socket, [socket, answer] {
    socket->write(answer.data(), static_cast<qint64>(answer.size()));
    socket->disconnectFromHost();
  });
}

}  // namespace talum::testing
