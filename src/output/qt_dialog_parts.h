#pragma once
// Parts the export and print dialogs build alike: a group of radio buttons,
// the MFN range ("с" and "по", digits only), and the main window's save dialog.

#include <QStringList>

#include <string>

#include "output/export_dialog_rules.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace talum {

// Radio buttons in `box`, one per caption, with ids 0, 1, ... and object names
// `name` + id; the group belongs to `owner`.
QButtonGroup* RadioGroup(QWidget* owner, const char* name, QGroupBox* box, const QStringList& captions);

struct MfnRangeEdits {
  QLineEdit* from;
  QLineEdit* to;
  QLabel* from_label;
  QLabel* to_label;
};
// The MFN range below the mode buttons of `box`: labelled fields that take
// digits only; typing in either chooses the MFN range mode of `modes`.
MfnRangeEdits AddMfnRange(QGroupBox* box, QButtonGroup* modes);
// After the window's localisation pass: the fields' names tell the range mode
// with their labels ("Диапазон MFN с").
void NameMfnRange(const MfnRangeEdits& range, QButtonGroup* modes);

// The main window's save dialog: "name|*.EXT;*.E2|..." becomes Qt's
// "name (*.EXT *.E2);;...". Empty when the user cancelled.
std::string AskFileName(QWidget* parent, const ExportSaveDialog& dialog);

}  // namespace talum
