/*
 * Manages a line edit that collects a sort key typed over a list. Type shows it and appends to it,
 * each non-empty change emits keyTyped, and Close empties and hides it. The event filter closes it
 * on Enter, Escape or loss of focus.
 */
#include "search/qt_sort_key_field.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace talum {

SortKeyField::SortKeyField(QLineEdit* field, QWidget* list, QObject* parent)
    : QObject(parent), field_(field), list_(list) {
  field_->hide();
  field_->installEventFilter(this);
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& key) {
    if (!key.isEmpty()) emit keyTyped(key);
  });
}

void SortKeyField::Type(const QString& typed) {
  field_->show();
  field_->setFocus();
  field_->setText(field_->text() + typed);
  field_->setCursorPosition(static_cast<int>(field_->text().size()));
}

void SortKeyField::Close() {
  // The focus is read before hiding, because hiding takes the focus away from the field.
  const bool had_focus = field_->hasFocus();
  {
    // Blocking signals means the clear sends no textChanged.
    const QSignalBlocker quiet(field_);
    field_->clear();
  }
  field_->hide();
  if (had_focus) list_->setFocus();
}

bool SortKeyField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        Close();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut && field_->isVisible()) {
      Close();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace talum
