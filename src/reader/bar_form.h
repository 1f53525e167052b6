#pragma once
// The barcode input box `TBarForm`: a borderless box with one text field that a
// barcode scanner types into. Enter closes it with OK; Escape empties the field
// and cancels.

#include <QDialog>

#include <optional>

class QLineEdit;

namespace talum {

class TBarForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBarForm(QWidget* parent = nullptr);

  // Shows the box with an empty field and waits: the text on OK, nothing when cancelled.
  std::optional<QString> Ask();

  QLineEdit* barEdit() const { return BarEdit; }

  void reject() override;

 private:
  QLineEdit* BarEdit;
};

}  // namespace talum
