/*
 * Builds and runs the e-mail parameters dialog: the constructor lays out the address and subject
 * fields with OK and Cancel, wires Enter and the buttons, and localises the window. Each showing
 * clears both fields. The event filter on the address turns Enter into a move to the subject. OK
 * reaches accept only through OKBitBtnClick, which refuses a blank address, and callers then read
 * address() and subject().
 */
#include "output/mailpar_form.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "output/print_dialog_rules.h"
#include "output/qt_mnemonics.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"

namespace talum {

TMailparForm::TMailparForm(Workstation& workstation, QWidget* parent) : QDialog(parent) {
  setObjectName("MailparForm");
  setWindowTitle("E-mail");
  AddressEdit = new QLineEdit(this);
  AddressEdit->setObjectName("AddressEdit");
  SubjectEdit = new QLineEdit(this);
  SubjectEdit->setObjectName("SubjectEdit");
  auto* address_label = new QLabel(QString("@%1").arg(msg::printing::kRecipient), this);
  auto* subject_label = new QLabel(QString::fromUtf8("Тема"), this);
  address_label->setBuddy(AddressEdit);
  subject_label->setBuddy(SubjectEdit);
  OKBitBtn = NamedButton("OK", "OKBitBtn", this);
  CancelBitBtn = NamedButton("@92", "CancelBitBtn", this);

  auto* fields = new QFormLayout;
  fields->addRow(address_label, AddressEdit);
  fields->addRow(subject_label, SubjectEdit);
  auto* buttons = ButtonRow({OKBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  setTabOrder(AddressEdit, SubjectEdit);
  setTabOrder(SubjectEdit, OKBitBtn);
  setTabOrder(OKBitBtn, CancelBitBtn);

  // Without this filter eventFilter never sees the address field's keys, and Enter there would
  // press the default button.
  AddressEdit->installEventFilter(this);
  // Enter in the subject goes through the same check as OK, so it cannot close the dialog without
  // an address.
  connect(SubjectEdit, &QLineEdit::returnPressed, this, &TMailparForm::OKBitBtnClick);
  connect(OKBitBtn, &QPushButton::clicked, this, &TMailparForm::OKBitBtnClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

  LocaliseWindow(this, workstation.catalogue());
  AddMnemonics({address_label, subject_label});
  ApplyFontFace(this, ResolveFontFace(QString::fromStdString(workstation.files().fonts.face)));
}

// Trimmed, like the check in OKBitBtnClick; the subject is returned as typed.
std::string TMailparForm::address() const { return AddressEdit->text().trimmed().toStdString(); }
std::string TMailparForm::subject() const { return SubjectEdit->text().toStdString(); }

void TMailparForm::showEvent(QShowEvent* event) {
  // A dialog shown again does not keep the address or subject typed the last time.
  AddressEdit->clear();
  SubjectEdit->clear();
  AddressEdit->setFocus();
  QDialog::showEvent(event);
}

// Enter in the address moves to the subject rather than pressing the default button.
bool TMailparForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == AddressEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      SubjectEdit->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TMailparForm::OKBitBtnClick() {
  // An address of blanks only counts as empty: the dialog stays open with the address focused.
  if (AddressEdit->text().trimmed().isEmpty()) {
    AddressEdit->setFocus();
    return;
  }
  accept();
}

}  // namespace talum
