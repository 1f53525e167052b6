#pragma once
// The connection dialog `TConnectForm`: asks for the user name and password and
// registers the workstation (command A). A successful registration fills the
// workstation profile and closes the dialog with 1; a failure that leaves no
// second try closes it with 2; the cancel button closes it with 3. With both
// values configured in the local file it registers without waiting for input.
// The rules are in app/connect_rules.h and net/session.h.

#include <QDialog>
#include <QTimer>

#include "station/workstation.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace talum {

class TConnectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TConnectForm(Workstation& workstation, QWidget* parent = nullptr);

  // The modal result of the last run (1 registered, 2 failed, 3 cancelled).
  int lastResult() const { return last_result_; }
  // The user name the workstation registered with (for the unregistration).
  QString userName() const;

  QLineEdit* userEdit() const { return UserEdit; }
  QLineEdit* passwordEdit() const { return PasswordEdit; }
  QPushButton* okButton() const { return OKBitBtn; }
  QPushButton* cancelButton() const { return CancelBitBtn; }

  void done(int result) override;

 signals:
  // The dialog waits for the user: nothing to log in with, or the log-in failed.
  void needsInput();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OKBitBtnClick();

  Workstation& workstation_;
  int last_result_ = 0;

  QLabel* UserLabel;
  QLineEdit* UserEdit;
  QLabel* PasswordLabel;
  QLineEdit* PasswordEdit;
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;
  QTimer Timer1;
};

}  // namespace talum
