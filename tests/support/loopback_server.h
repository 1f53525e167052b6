#pragma once
// A scripted server on 127.0.0.1 that lives in the test's own event loop, so
// the event-loop transport can talk to it while it waits: each connection that
// carries a request takes the next step (answer lines, after a delay, or no
// answer at all); abort messages of the waiting window are recognised (their
// line 2 is "4") and only recorded.

#include <QList>
#include <QObject>
#include <QTcpServer>

#include <string>
#include <vector>

class QTcpSocket;

namespace talum::testing {

class LoopbackServer : public QObject {
  Q_OBJECT

 public:
  LoopbackServer();

  std::string Port() const { return std::to_string(server_.serverPort()); }
  // The next request gets these result lines after `delay_ms`.
  void AddAnswer(std::vector<std::string> results, int delay_ms = 0);
  // The next request gets no answer; its connection stays open.
  void AddSilence();

  const std::vector<std::string>& Requests() const { return requests_; }
  // The bytes of every abort message, in arrival order.
  const std::vector<std::string>& AbortMessages() const { return aborts_; }

 private:
  struct Step {
    std::vector<std::string> results;
    int delay_ms = 0;
    bool silent = false;
  };
  void Accept();
  void Read(QTcpSocket* socket);

  QTcpServer server_;
  std::vector<Step> steps_;
  size_t next_step_ = 0;
  std::vector<std::string> requests_;
  std::vector<std::string> aborts_;
};

}  // namespace talum::testing
