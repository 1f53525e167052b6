#pragma once
// The worksheet form `TWSSForm`: one field occurrence of a record filled element
// by element in a two-column grid (names, values), guided by a worksheet of the
// server. The current value cell carries the editor of its element's mode: a
// line of text, with a button opening the value picker for menus,
// dictionaries, long texts and trees; a row of option buttons; a masked line.
// The element's help text shows under the grid. On OK the values are joined
// into the field value and stored in the record. The rules are in
// reader/worksheet.h and reader/worksheet_files.h.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "reader/edit_mask.h"
#include "reader/qt_worksheet_helpers.h"
#include "reader/worksheet.h"
#include "records/answer_list.h"
#include "station/workstation.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTextEdit;
class QToolButton;

namespace talum {

class TAdvEntryForm;
class TBarForm;

// Where the form writes: the field occurrence, and the worksheet that guides it.
struct WorksheetPlace {
  std::string caption;
  std::string database;   // holds the worksheet and its menus
  std::string worksheet;  // file name
  int tag = 0;
  int occurrence = 1;
};

class TWSSForm : public QDialog {
  Q_OBJECT

 public:
  TWSSForm(Workstation& workstation, const WorksheetHelpers& helpers, QWidget* parent = nullptr);
  ~TWSSForm() override;

  // Loads the worksheet when it is not the one shown, shows the field's values
  // and waits. True after OK, when `record` holds the new field value;
  // otherwise the record is unchanged.
  bool Edit(AnswerList& record, const WorksheetPlace& place);

  bool loaded() const { return loaded_; }
  const std::vector<WorksheetElement>& elements() const { return elements_; }
  // The value of element `row` (from 0) as the grid holds it.
  std::string Value(int row) const;
  int currentElement() const { return current_; }

  QTableWidget* grid() const { return WSSStringGrid; }
  QLabel* helpLabel() const { return HelpLabel; }
  QTextEdit* textEditor() const { return TextEditor; }
  QLineEdit* maskEditor() const { return MaskEditor; }
  QToolButton* pickerButton() const { return PickerButton; }
  QRadioButton* optionButton(int index) const { return option_buttons_[static_cast<size_t>(index)]; }
  QPushButton* okButton() const { return OKBitBtn; }
  QPushButton* cancelButton() const { return CancelBitBtn; }
  TAdvEntryForm* picker() const { return picker_; }
  TBarForm* barcodeBox() const { return bar_form_; }

  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool Load(const WorksheetPlace& place);
  void ShowValues();
  // Makes `row` current: leaves the current element first; false when it may not be left.
  bool GoTo(int row);
  bool LeaveElement();
  void ShowEditor();
  void PlaceEditor();
  void FitRowHeight();
  void SetValue(int row, const std::string& value);
  void RestoreFromRecord();
  void PickerButtonClick();
  void OptionClick(int index);
  void InsertAtCaret(const QString& text);
  void ComeBack(QWidget* editor);
  void OKBitBtnClick();
  bool EditorKey(QObject* editor, QKeyEvent* key);
  bool Shown(const QWidget* editor) const;

  Workstation& workstation_;
  WorksheetHelpers helpers_;
  std::string loaded_worksheet_;
  std::string loaded_database_;
  bool loaded_ = false;
  std::vector<WorksheetElement> elements_;
  std::vector<std::string> values_;
  std::vector<std::string> record_values_;
  WorksheetPlace place_;
  int current_ = -1;
  bool filling_ = false;
  QString mask_start_;
  EditMask edit_mask_;  // of the masked element shown

  QTableWidget* WSSStringGrid;
  QLabel* HelpLabel;
  QTextEdit* TextEditor;
  QLineEdit* MaskEditor;
  QWidget* OptionsPanel;
  QButtonGroup* option_group_;
  std::vector<QRadioButton*> option_buttons_;
  std::vector<Option> options_;
  QToolButton* PickerButton;
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;
  TAdvEntryForm* picker_;
  TBarForm* bar_form_;
};

}  // namespace talum
