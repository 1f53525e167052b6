/*
 * Draws the status bar's clock text and, when switched on, a red ellipse that a StatusToy moves.
 * The 200 ms timer started in the constructor steps the toy and repaints on every tick, so the
 * clock text stays current with no other trigger. Each paint builds the text anew from the current
 * time and the minutes since start_.
 */
#include "app/qt_status_clock_panel.h"

#include <QPainter>

namespace talum {
namespace {

// The ellipse wanders in a lane of its own left of the digits, never over them.
constexpr int kToyLane = 40;

}  // namespace

StatusClockPanel::StatusClockPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("StatusClockPanel");
  animation_.setInterval(200);
  connect(&animation_, &QTimer::timeout, this, [this] {
    // Only the toy's step depends on toy_running_; the repaint runs on every tick so the clock
    // text keeps up.
    if (toy_running_) toy_.Tick(kToyLane, height());
    update();
  });
  animation_.start();
}

void StatusClockPanel::SetToyRunning(bool running) {
  toy_running_ = running;
  update();
}

QString StatusClockPanel::Text() const {
  const QDateTime now = QDateTime::currentDateTime();
  const QTime time = now.time();
  // Whole minutes since start_: seconds divided by 60 drop the remainder, so 119 s shows as 1.
  const int elapsed = static_cast<int>(start_.secsTo(now) / 60);
  return QString::fromStdString(ClockText(time.hour() * 60 + time.minute(), elapsed));
}

QSize StatusClockPanel::sizeHint() const {
  // Room for the toy lane, the width of a sample text of the clock's shape, and 8 pixels of
  // margin.
  return {kToyLane + fontMetrics().horizontalAdvance("00:00  00:00") + 8, fontMetrics().height() + 6};
}

void StatusClockPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (toy_running_) {
    const int size = toy_.Size();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawEllipse(QRect(toy_.Left(), (height() - size) / 2, size, size));
  }
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect().adjusted(kToyLane, 0, 0, 0), Qt::AlignCenter, Text());
}

}  // namespace talum
