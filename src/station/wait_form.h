#pragma once
// The waiting window `TWaitForm`: the face of the exchange engine while an
// exchange runs in the event loop. It appears only after the waiting delay,
// centred on the window the exchange started from, moves its picture and steps
// its progress bar; its button "Прервать" sends an abort message to the server
// on every click and ends the wait on the third. It also runs the keep-alive
// timer, which sends command N after a quiet spell. While an exchange runs, the
// window it started from takes no command: its clicks and shortcuts are dropped,
// Esc is the abort button, and the keys typed into it are held and given to it
// when the exchange ends, so that nothing a reader types ahead is lost. The rules
// of the animation are in station/wait_animation.h; the sockets in
// station/qt_event_loop_transport.h.

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

#include "net/exchange_engine.h"
#include "station/qt_event_loop_transport.h"
#include "station/wait_animation.h"

class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

namespace talum {

class TWaitForm : public QDialog, private ExchangeObserver {
  Q_OBJECT

 public:
  // Becomes the engine's event-loop transport and observer for its lifetime.
  explicit TWaitForm(ExchangeEngine& engine, TransportTimeouts timeouts = {}, QWidget* parent = nullptr);
  ~TWaitForm() override;

  // SHOW_WAITING_IN_SECOND.
  void SetWaitingDelay(int seconds) { animation_.SetDelay(seconds); }
  // CLIENT_TIME_LIVE; 0 or less turns the keep-alive off.
  void SetKeepAliveMinutes(int minutes);

  QtEventLoopTransport& transport() { return transport_; }
  QPushButton* abortButton() const { return BitBtnWait; }
  QProgressBar* progressBar() const { return ProgressBar; }
  QTimer* keepAliveTimer() { return &TimerNoOperation; }
  // How many waits have shown the window (tests watch the delay with it).
  int timesShown() const { return times_shown_; }

 signals:
  // The user declined to retry a failed exchange: the program ends.
  void terminationRequested();

 protected:
  void reject() override;  // Esc is the abort button
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WaitStarted();
  void WaitEnded();
  void TimerWaitTimer();
  void BitBtnWaitClick();
  void TimerNoOperationTimer();
  void AttemptStarted() override;
  void TerminationRequested() override;
  void StopHolding();
  void ReplayHeldKeys();

  ExchangeEngine& engine_;
  QtEventLoopTransport transport_;
  WaitAnimation animation_;
  QPointer<QWidget> saved_window_;
  // The window whose input is held, and the keys typed into it meanwhile.
  QPointer<QWidget> held_for_;
  bool holding_input_ = false;
  std::vector<std::unique_ptr<QKeyEvent>> held_keys_;
  int times_shown_ = 0;

  QLabel* AnimatePicture;
  QProgressBar* ProgressBar;
  QPushButton* BitBtnWait;
  QTimer TimerWait;
  QTimer TimerNoOperation;
};

}  // namespace talum
