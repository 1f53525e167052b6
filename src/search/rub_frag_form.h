#pragma once
// The rubricator fragment window `TRubFragForm`: the words a fragment of the
// rubricator is cut by.

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace talum {

class Workstation;

class TRubFragForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRubFragForm(Workstation& workstation, QWidget* parent = nullptr);
  // Shown modally; the fragment typed, or nothing.
  std::optional<std::string> Ask();
  QLineEdit* keyField() const { return RubFragEdit; }
  QPushButton* runButton() const { return RunBitBtn; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* RubFragEdit;
  QPushButton* RunBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
