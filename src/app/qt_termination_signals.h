#pragma once
// SIGTERM, SIGINT and SIGHUP end the program as closing its window does: the
// workstation unregisters and clears its work folder. The handler itself only
// writes the signal's number into a pipe (nothing else is safe inside it); the
// event loop reads the pipe and reports the signal.

#include <QObject>

class QSocketNotifier;

namespace talum {

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; one object per program.
  explicit TerminationSignals(QObject* parent = nullptr);
  // Puts the default handlers back.
  ~TerminationSignals() override;

 signals:
  void received(int signal_number);

 private:
  void ReadPipe();

  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace talum
