/*
 * Builds the borderless barcode box around one line edit. Ask empties and focuses the field, runs
 * the modal loop and returns the text only when the box is accepted. Enter accepts, and reject
 * empties the field before closing.
 */
#include "reader/bar_form.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace talum {

TBarForm::TBarForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("BarForm");
  BarEdit = new QLineEdit(this);
  BarEdit->setObjectName("BarEdit");
  BarEdit->setAccessibleName("Штрих-код");
  BarEdit->setMinimumWidth(240);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(BarEdit);
  connect(BarEdit, &QLineEdit::returnPressed, this, &QDialog::accept);
}

std::optional<QString> TBarForm::Ask() {
  BarEdit->clear();
  BarEdit->setFocus();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return BarEdit->text();
}

void TBarForm::reject() {
  BarEdit->clear();
  QDialog::reject();
}

}  // namespace talum
