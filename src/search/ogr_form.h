#pragma once
// The restriction window `TOgrForm`: the years of publication and the dates
// of entry a search is limited to. The bounds survive between openings; the
// rules live in search/restriction.h.

#include <QDialog>

#include <array>

#include "search/restriction.h"

class QLineEdit;
class QPushButton;

namespace talum {

class Workstation;

class TOgrForm : public QDialog {
  Q_OBJECT

 public:
  explicit TOgrForm(Workstation& workstation, QWidget* parent = nullptr);

  // Shown modally; true when the reader ends it with OK.
  bool Open();
  RestrictionBounds Bounds() const;
  QLineEdit* field(int index) const { return fields_[static_cast<size_t>(index)]; }
  QPushButton* okButton() const { return OKBitBtn; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OKBitBtnClick();
  // A field half filled is refused on leaving it.
  bool FieldAcceptable(int index);

  Workstation& workstation_;
  std::array<QLineEdit*, 4> fields_{};  // MaskEdit1 .. MaskEdit4
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;
  bool refusing_ = false;
};

}  // namespace talum
