#pragma once
// A selector combo box of the main window: the shared selector keys
// (widgets/selector_keys.h) on a non-editable combo box. The wheel does not
// change the selection either. `chosen` is the change handler's signal: it
// fires for Enter in the open list and for a mouse choice, never when the
// program sets the index.

#include <QComboBox>

namespace talum {

class TSelectorComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TSelectorComboBox(QWidget* parent = nullptr);

  bool listOpen() const { return list_open_; }

  void showPopup() override;
  void hidePopup() override;

 signals:
  void chosen(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool list_open_ = false;
};

}  // namespace talum
