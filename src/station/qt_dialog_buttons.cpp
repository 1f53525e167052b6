/*
 * Makes a captioned push button with an object name under a parent, and a horizontal layout that
 * holds given buttons in order.
 */
#include "station/qt_dialog_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace talum {

QPushButton* NamedButton(const QString& caption, const char* object_name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(object_name);
  return button;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  // The stretch before the buttons takes the spare width, so the buttons sit at the right.
  row->addStretch(1);
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
}

}  // namespace talum
