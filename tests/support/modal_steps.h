#pragma once
// Steps of a window test that run inside a modal window's own loop, and typing
// text (Cyrillic too) into a control key by key.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace talum::testing {

// Runs `steps` once `window` is shown (inside its modal run) and active, so
// that the keys a step sends to the focused control reach it.
inline void OnceShown(QWidget* window, std::function<void()> steps) {
  auto* poll = new QTimer(window);
  QObject::connect(poll, &QTimer::timeout, window, [window, poll, steps] {
    if (!window->isVisible()) return;
    poll->deleteLater();
    poll->stop();
    // A dialog shares its parent's activation: wait until it holds it itself.
    EXPECT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000))
        << window->objectName().toStdString();
    steps();
  });
  poll->start(20);
}

// Closes the modal windows still open when a test's steps went astray, so
// that the test fails instead of waiting for ever.
class ModalWatchdog {
 public:
  explicit ModalWatchdog(int milliseconds) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      while (QWidget* modal = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "closed the window left open: " << modal->objectName().toStdString();
        if (!modal->close()) break;
      }
    });
    timer_.start(milliseconds);
  }

 private:
  QTimer timer_;
};

// Runs `steps` inside the modal run that `run` starts; a run the steps leave
// open is ended after a while, so that a fault cannot hang the tests.
template <typename Run>
auto WhileModal(QDialog& dialog, std::function<void()> steps, Run run) {
  QTimer::singleShot(0, &dialog, std::move(steps));
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog] { dialog.done(0); });
  guard.start(20000);
  return run();
}

inline void TypeText(QWidget* control, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, c, Qt::NoModifier);
}

}  // namespace talum::testing
