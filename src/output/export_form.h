#pragma once
// The export dialog `TExportForm`: writes the records of the current result
// (all of it, the marked records, the result without them, or its records within
// an MFN range) to an ISO 2709 or text file, optionally reshaped by a field
// selection table and converted to another code page. Its rules live in
// output/export_dialog_rules.h and the run in output/export_job.h; the window
// wires widgets to them, shows the progress and takes the cancel.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "output/export_job.h"
#include "station/result_selection.h"
#include "station/workstation.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace talum {

class TExportForm : public QDialog, public ResultWindow {
  Q_OBJECT

 public:
  // Asks for the file to write; an empty name is a cancel.
  using SaveDialog = std::function<std::string(const ExportSaveDialog&)>;

  explicit TExportForm(Workstation& workstation, QWidget* parent = nullptr);

  // Activates the dialog for the result and shows it modally.
  void OpenFor(const ResultSelection& result) override;
  // The activation alone: captions, choices, the range and the table menu.
  void Activate(const ResultSelection& result);
  // Replaces the main window's save dialog (tests answer it from a script).
  void SetSaveDialog(SaveDialog dialog) { save_dialog_ = std::move(dialog); }

  bool running() const { return running_; }
  // Closing during a run cancels it; the dialog closes after the closing message.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ModeRadioGroupClick(int item);
  void DelimiterEditChange();
  void RunBitBtnClick();
  void CancelBitBtnClick();
  bool ExportProgress(int64_t fetched, int64_t expected);
  ExportChoices Choices(ExportMode mode, const MfnRange& range) const;
  void Tell(int caption, const std::string& text, bool error);

  Workstation& workstation_;
  ExportJob job_;
  ResultSelection result_;
  bool opened_once_ = false;
  bool running_ = false;
  bool cancel_requested_ = false;
  bool close_requested_ = false;
  int64_t last_events_ms_ = 0;
  SaveDialog save_dialog_;
  std::string iso_caption_;  // message 354, before the delimiters are shown in it

  QLabel* QueryLabel;
  QLabel* DBLabel;
  QLabel* MarkedLabel;
  QButtonGroup* ModeRadioGroup;
  QLineEdit* MFNFromEdit;
  QLineEdit* MFNToEdit;
  QComboBox* FSTComboBox;
  QButtonGroup* FormatRadioGroup;
  QRadioButton* IsoRadioButton;
  QLineEdit* DelimFieldEdit;
  QLineEdit* DelimRecordEdit;
  QButtonGroup* CodingRadioGroup;
  QProgressBar* ExportProgressBar;
  QPushButton* RunBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
