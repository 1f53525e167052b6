/*
 * Measures time since the last user input by filtering every event the application dispatches. Key
 * presses, mouse presses and moves, wheel and touch-start events restart the timer; the filter
 * passes every event on.
 */
#include "app/qt_idle_monitor.h"

#include <QCoreApplication>
#include <QEvent>

namespace talum {

IdleMonitor::IdleMonitor(QObject* parent) : QObject(parent) {
  last_input_.start();
  QCoreApplication::instance()->installEventFilter(this);
}

bool IdleMonitor::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
      last_input_.restart();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace talum
