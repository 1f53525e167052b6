#include "widgets/qt_selector_combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QWheelEvent>

#include "widgets/selector_keys.h"

namespace talum {
namespace {

SelectorKey KeyOf(const QKeyEvent* event) {
  if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return SelectorKey::kOther;
  switch (event->key()) {
    case Qt::Key_Up:
      return SelectorKey::kUp;
    case Qt::Key_Down:
      return SelectorKey::kDown;
    case Qt::Key_Home:
      return SelectorKey::kHome;
    case Qt::Key_End:
      return SelectorKey::kEnd;
    case Qt::Key_Left:
      return SelectorKey::kLeft;
    case Qt::Key_Right:
      return SelectorKey::kRight;
    case Qt::Key_Escape:
      return SelectorKey::kEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return SelectorKey::kEnter;
    default:
      return SelectorKey::kOther;
  }
}

}  // namespace

TSelectorComboBox::TSelectorComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  setFocusPolicy(Qt::StrongFocus);
  view()->installEventFilter(this);
  connect(this, &QComboBox::activated, this, &TSelectorComboBox::chosen);
}

void TSelectorComboBox::showPopup() {
  list_open_ = true;
  QComboBox::showPopup();
}

void TSelectorComboBox::hidePopup() {
  QComboBox::hidePopup();
  list_open_ = false;
}

void TSelectorComboBox::keyPressEvent(QKeyEvent* event) {
  // Keys with Alt or Control go on to the window (its shortcuts).
  if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) {
    event->ignore();
    return;
  }
  switch (SelectorKeyAction(false, KeyOf(event))) {
    case SelectorAction::kOpenList:
      showPopup();
      break;
    default:
      // The shown text has no caret to move, so Home, End, Left and Right
      // change nothing either; Tab and Backtab still move the focus.
      if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QComboBox::keyPressEvent(event);
        return;
      }
      break;
  }
  event->accept();
}

void TSelectorComboBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

// The open list: Up and Down move the highlight, Escape closes it, Enter chooses
// (the list view does those itself); every other key is swallowed, so typing
// does not jump through the items.
bool TSelectorComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (SelectorKeyAction(true, KeyOf(key)) == SelectorAction::kIgnore) return true;
  }
  return QComboBox::eventFilter(watched, event);
}

}  // namespace talum
