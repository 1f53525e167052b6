#pragma once
// The last status bar panel of the main window: the clock and the time since
// start (app/status_clock.h), and, when the profile asks for it, the small red
// ellipse that a 200 ms timer moves.

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include "app/status_clock.h"

namespace talum {

class StatusClockPanel : public QWidget {
  Q_OBJECT

 public:
  explicit StatusClockPanel(QWidget* parent = nullptr);

  void SetStart(const QDateTime& start) { start_ = start; }
  void SetToyRunning(bool running);
  QString Text() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QDateTime start_ = QDateTime::currentDateTime();
  StatusToy toy_;
  bool toy_running_ = false;
  QTimer animation_;
};

}  // namespace talum
