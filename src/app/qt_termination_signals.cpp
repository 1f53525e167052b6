/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal. The handler writes the signal's number as one
 * byte into a non-blocking pipe. A QSocketNotifier on the read end wakes the event loop, and
 * ReadPipe emits received once per byte.
 */
#include "app/qt_termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

namespace talum {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Shared with the handler. While it is -1, before construction and after destruction, the handler
// writes nothing.
volatile sig_atomic_t write_end = -1;

void Handle(int signal_number) {
  // errno is restored so the interrupted code does not see the value that write left.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal_number);
  if (write_end >= 0) {
    const ssize_t written = write(write_end, &byte, 1);
    (void)written;  // a full pipe already holds a signal to act on
  }
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  // If the pipe cannot be made, no handler is installed and received never fires.
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  write_end = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);
  struct sigaction action {};
  action.sa_handler = Handle;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : kSignals) sigaction(signal_number, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  for (int signal_number : kSignals) std::signal(signal_number, SIG_DFL);
  write_end = -1;
  for (int fd : pipe_)
    if (fd >= 0) close(fd);
}

void TerminationSignals::ReadPipe() {
  unsigned char byte = 0;
  while (read(pipe_[0], &byte, 1) == 1) emit received(byte);
}

}  // namespace talum
