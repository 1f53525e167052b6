#pragma once
// The frame the full views of the multi-source search share (the authority
// full view `TAthrFullForm` and the thesaurus full view `TTezFullForm`): the
// lines of a record, titles and tickable lines, beside the record formatted
// with a display format chosen in a selector, and a row of buttons ending with
// the close button. Each view fills the lines and wires its own buttons.

#include <QColor>
#include <QString>

#include <initializer_list>

class QComboBox;
class QDialog;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;

namespace talum {

class Workstation;

struct FullViewFrame {
  QListWidget* lines;
  QComboBox* formats;   // FormatComboBox, label message 72
  QTextBrowser* text;   // TextPane
  QPushButton* close;   // CloseBitBtn, message 90: rejects the dialog
};

// Lays out `dialog` (caption message 762) with its list named `list_name` and
// the buttons (then the close button) in a row below; a double click on a
// line with a tick box turns the tick. Runs the localisation and font passes.
FullViewFrame BuildFullViewFrame(QDialog& dialog, Workstation& workstation, const char* list_name,
                                 std::initializer_list<QPushButton*> buttons);

// A title line: never selected, drawn in `colour`, bold when `bold`.
QListWidgetItem* AddTitleLine(QListWidget* lines, const QString& text, const QColor& colour, bool bold);
// A line of the record, with a tick box when `tickable`.
QListWidgetItem* AddRecordLine(QListWidget* lines, const QString& text, bool tickable);

}  // namespace talum
