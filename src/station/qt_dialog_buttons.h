#pragma once
// The buttons of a dialog and the row that holds them, made the same way in
// every window: a named push button (tests and the accessibility tree find it by
// that name) and a row that puts the buttons at the right, in the order given.

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QString;
class QWidget;

namespace talum {

// A push button of `parent` with the caption (often a "@N" message reference,
// replaced by the window's localisation pass) and the object name given.
QPushButton* NamedButton(const QString& caption, const char* object_name, QWidget* parent);

// A row with a stretch and then the buttons, for the bottom of a dialog.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);

}  // namespace talum
