#pragma once
// The e-mail parameters dialog `TMailparForm`: the recipient's address and the
// subject of a print run sent by e-mail. Each showing starts empty with the
// address focused; Enter in the address moves to the subject, Enter in the
// subject presses OK, and OK closes only when an address is given.

#include <QDialog>

#include <string>

#include "station/workstation.h"

class QLineEdit;
class QPushButton;

namespace talum {

class TMailparForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMailparForm(Workstation& workstation, QWidget* parent = nullptr);

  std::string address() const;
  std::string subject() const;

  QLineEdit* addressEdit() const { return AddressEdit; }
  QLineEdit* subjectEdit() const { return SubjectEdit; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OKBitBtnClick();

  QLineEdit* AddressEdit;
  QLineEdit* SubjectEdit;
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
