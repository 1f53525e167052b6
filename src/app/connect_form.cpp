/*
 * Builds the log-in dialog with user and password fields and OK and Cancel buttons. Each time it
 * is shown, it refills both fields from the local configuration. When both values are non-empty, a
 * 1 ms single-shot timer clicks OK once control returns to the event loop; otherwise the dialog
 * signals that it needs input. The OK handler logs in through the workstation's engine, reports
 * problems through the prompt, and either closes with a result code or stays open. Every close
 * passes through `done`, which stops the timer and records the result.
 */
#include "app/connect_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/connect_rules.h"
#include "net/session.h"
#include "station/message_numbers.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"

namespace talum {

// Localisation and the font face are applied last, once every child widget exists.
TConnectForm::TConnectForm(Workstation& workstation, QWidget* parent)
    : QDialog(parent), workstation_(workstation) {
  setObjectName("ConnectForm");
  UserLabel = new QLabel("@985", this);
  UserEdit = new QLineEdit(this);
  UserEdit->setObjectName("UserEdit");
  PasswordLabel = new QLabel("@986", this);
  PasswordEdit = new QLineEdit(this);
  PasswordEdit->setObjectName("PasswordEdit");
  PasswordEdit->setEchoMode(QLineEdit::Password);
  // A label's mnemonic moves the focus to its buddy field.
  UserLabel->setBuddy(UserEdit);
  PasswordLabel->setBuddy(PasswordEdit);
  OKBitBtn = NamedButton("OK", "OKBitBtn", this);
  CancelBitBtn = NamedButton("@92", "CancelBitBtn", this);
  // Enter is handled by the fields themselves, never by a default button.
  OKBitBtn->setAutoDefault(false);
  CancelBitBtn->setAutoDefault(false);

  auto* fields = new QGridLayout;
  fields->addWidget(UserLabel, 0, 0);
  fields->addWidget(UserEdit, 0, 1);
  fields->addWidget(PasswordLabel, 1, 0);
  fields->addWidget(PasswordEdit, 1, 1);
  auto* buttons = ButtonRow({OKBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  setMinimumWidth(400);  // room for the caption with the server's address

  // Return in the user field moves to the password field, and Return there clicks OK. A
  // keyboard-only entry therefore always ends in `OKBitBtnClick`.
  connect(UserEdit, &QLineEdit::returnPressed, PasswordEdit, [this] { PasswordEdit->setFocus(); });
  connect(PasswordEdit, &QLineEdit::returnPressed, OKBitBtn, &QPushButton::click);
  connect(OKBitBtn, &QPushButton::clicked, this, &TConnectForm::OKBitBtnClick);
  // Cancel goes through the overridden `done`, so `lastResult()` reports `kModalCancelled`.
  connect(CancelBitBtn, &QPushButton::clicked, this, [this] { done(kModalCancelled); });
  // The automatic registration of `showEvent` clicks OK from this timer rather than directly. The
  // click then happens after the show has finished.
  Timer1.setSingleShot(true);
  Timer1.setInterval(1);
  connect(&Timer1, &QTimer::timeout, OKBitBtn, &QPushButton::click);

  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(QString::fromStdString(workstation_.files().fonts.face)));
}

// Reads the field at call time, so the result reflects any later edit or clearing.
QString TConnectForm::userName() const { return UserEdit->text(); }

// The caption and fields are rebuilt on every show, so a dialog shown again after a failure picks
// up the current configuration.
void TConnectForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const LocalConfig& config = workstation_.config();
  setWindowTitle(QString::fromStdString(ConnectCaption(workstation_.catalogue(), config.server_ip)));
  UserEdit->setText(QString::fromStdString(config.user_name));
  PasswordEdit->setText(QString::fromStdString(config.user_password));
  UserEdit->setFocus();
  // Only a non-empty user name together with a non-empty password starts the timer. A user name
  // with an empty password waits for input.
  if (RegistersWithoutInput(config.user_name, config.user_password)) {
    Timer1.start();
  } else {
    emit needsInput();
  }
}

// Stopping the timer prevents a pending automatic click from logging in after a close, such as a
// Cancel within the 1 ms.
void TConnectForm::done(int result) {
  Timer1.stop();
  last_result_ = result;
  QDialog::done(result);
}

// An empty user name does nothing, without a log-in or a `needsInput` signal.
void TConnectForm::OKBitBtnClick() {
  const std::string user = UserEdit->text().toStdString();
  if (user.empty()) return;
  const LocalConfig& config = workstation_.config();
  const LoginOutcome outcome = LogIn(workstation_.engine(), config.server_ip, config.server_port,
                                     kReaderWorkstation, user, PasswordEdit->text().toStdString());
  // `needsInput` fires for any problem, and also for a stay-open step without one; only problems
  // show a message.
  if (outcome.problem != LoginProblem::kNone || outcome.step == LoginStep::kStayOpen) emit needsInput();
  if (outcome.problem != LoginProblem::kNone) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention),
                               workstation_.Message(msg::LoginProblemMessage(outcome.problem)), PromptIcon::kError);
  }
  switch (outcome.step) {
    case LoginStep::kIgnored:
      return;
    case LoginStep::kRegistered:
      // The profile text is parsed into the workstation before the dialog closes with the
      // registered result.
      workstation_.SetProfile(IniStore::Parse(outcome.profile));
      done(kModalRegistered);
      return;
    case LoginStep::kFailed:
      done(kModalFailed);
      return;
    case LoginStep::kStayOpen:
      if (outcome.clear_fields) {
        UserEdit->clear();
        PasswordEdit->clear();
      }
      UserEdit->setFocus();
      return;
  }
}

}  // namespace talum
