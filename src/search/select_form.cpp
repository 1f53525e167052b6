/*
 * TSelectForm is a modal list chooser. The constructor lays out the list with OK and Cancel.
 * Choose refills the list, preselects a row and runs the dialog. OK closes the dialog only when a
 * row is current, and a double click presses OK. Choose returns the current row only when the
 * dialog was accepted.
 */
#include "search/select_form.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {

TSelectForm::TSelectForm(Workstation& workstation, QWidget* parent) : QDialog(parent) {
  setObjectName("SelectForm");
  ListBox = new QListWidget(this);
  ListBox->setObjectName("ListBox");
  ListBox->setToolTip(QStringLiteral("Полный список элементов данных текущей БД"));
  OKBitBtn = NamedButton("@482", "OKBitBtn", this);
  OKBitBtn->setDefault(true);
  CancelBitBtn = NamedButton("@312", "CancelBitBtn", this);
  auto* buttons = ButtonRow({OKBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox, 1);
  layout->addLayout(buttons);
  resize(420, 360);
  connect(OKBitBtn, &QPushButton::clicked, this, [this] {
    // With no current row, OK does nothing and the dialog stays open.
    if (ListBox->currentRow() >= 0) accept();
  });
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The double click goes through OK's click, so it obeys the same current-row test.
  connect(ListBox, &QListWidget::itemDoubleClicked, OKBitBtn, &QPushButton::click);
  LocaliseWindow(this, workstation.catalogue());
  ApplyFontFace(this, ResolveFontFace(QString::fromStdString(workstation.files().fonts.face)));
}

std::optional<int> TSelectForm::Choose(const QString& caption, const QStringList& items, int selected) {
  setWindowTitle(caption);
  ListBox->setAccessibleName(caption);
  ListBox->clear();
  ListBox->addItems(items);
  // An out-of-range `selected`, such as -1, leaves no row current, so OK waits until the reader
  // picks one.
  if (selected >= 0 && selected < ListBox->count()) ListBox->setCurrentRow(selected);
  ListBox->setFocus();
  if (exec() != QDialog::Accepted || ListBox->currentRow() < 0) return std::nullopt;
  return ListBox->currentRow();
}

}  // namespace talum
