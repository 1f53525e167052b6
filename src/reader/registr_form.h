#pragma once
// The reader registration window `TRegistrForm`. In log-in mode the reader
// types the identifier and the window runs the full check; it closes only
// through a reader who passes (the close button and Escape do nothing). In
// confirmation mode, before an order, the reader types the identifier again,
// chooses where the order is served and may add a note; too many wrong
// identifiers cancel. The checks are in reader/reader_check.h.

#include <QDialog>

#include <string>
#include <vector>

#include "reader/reader_check.h"
#include "reader/reader_log_in.h"
#include "station/workstation.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace talum {

class TRegistrForm : public QDialog, public ReaderLogIn {
  Q_OBJECT

 public:
  enum class Mode { kLogIn, kConfirmation };

  explicit TRegistrForm(Workstation& workstation, QWidget* parent = nullptr);

  void SetPlaceMenu(const AnswerList& ansi_menu) override;

  bool LogInReader() override;
  bool CheckCurrentReader() override;
  QWidget* Window() override { return this; }

  // Confirmation mode: `information` (UTF-8 lines) is shown, places named after
  // a line "*****" are offered first. True when the reader confirmed.
  bool ConfirmReader(std::vector<std::string> information);

  Mode mode() const { return mode_; }
  QLineEdit* regEdit() const { return RegEdit; }
  QPushButton* regButton() const { return RegBitBtn; }
  QPushButton* readerInfoButton() const { return ReaderInfoBitBtn; }
  QPushButton* requestInfoButton() const { return RequestInfoBitBtn; }
  QCheckBox* printCheckBox() const { return PrintCheckBox; }
  QLineEdit* notesEdit() const { return NotesEdit; }
  QTextEdit* infoRichEdit() const { return InfoRichEdit; }
  QComboBox* adressComboBox() const { return AdressComboBox; }

  void reject() override;

 signals:
  // The reader passed the check and asks for the reader's information, or for
  // the reader's orders; the window stays open.
  void readerInformationRequested();
  void readerOrdersRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetMode(Mode mode);
  // The check of the mode: the full check, or the identity check (which may
  // cancel the window). True when it passed.
  bool RunCheck();
  void RegBitBtnClick();
  void NewReader();

  Workstation& workstation_;
  ReaderCheck check_;
  Mode mode_ = Mode::kLogIn;
  std::vector<std::string> menu_places_;
  bool closing_ = false;  // a close the program asked for

  QLabel* RegLabel;
  QLineEdit* RegEdit;
  QPushButton* RegBitBtn;
  QPushButton* ReaderInfoBitBtn;
  QPushButton* RequestInfoBitBtn;
  QWidget* ConfirmationPanel;
  QTextEdit* InfoRichEdit;
  QComboBox* AdressComboBox;
  QLineEdit* NotesEdit;
  QCheckBox* PrintCheckBox;
};

}  // namespace talum
