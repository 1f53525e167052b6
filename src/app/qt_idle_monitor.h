#pragma once
// The time since the user last pressed a key or moved or clicked the mouse in
// any window of the program. The desktop does not tell a program about input
// elsewhere, so input outside the program does not count.

#include <QElapsedTimer>
#include <QObject>

namespace talum {

class IdleMonitor : public QObject {
  Q_OBJECT

 public:
  // Watches every input event of the application.
  explicit IdleMonitor(QObject* parent = nullptr);

  int IdleMinutes() const { return static_cast<int>(last_input_.elapsed() / 60000); }
  void Restart() { last_input_.restart(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QElapsedTimer last_input_;
};

}  // namespace talum
