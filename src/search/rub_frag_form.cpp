/*
 * A modal dialog that asks for the words a rubricator fragment is cut by. The constructor builds
 * one edit with Run and Cancel buttons. Ask shows the dialog and returns the typed text, and an
 * event filter on the edit turns F6 and F7 into a conversion of the edit's text.
 */
#include "search/rub_frag_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"
#include "widgets/qt_line_conversion.h"

namespace talum {

TRubFragForm::TRubFragForm(Workstation& workstation, QWidget* parent) : QDialog(parent) {
  setObjectName("RubFragForm");
  setWindowTitle("@24");
  auto* label = new QLabel("@91", this);
  RubFragEdit = new QLineEdit(this);
  RubFragEdit->setObjectName("RubFragEdit");
  RubFragEdit->setToolTip(QStringLiteral("Термины для выделения фрагмента Рубрикатора"));
  label->setBuddy(RubFragEdit);
  const int base_size = workstation.files().fonts.base_size;
  // A base size of 8 leaves the edit's font as it is; any other size is applied to it.
  if (base_size != 8) {
    QFont font = RubFragEdit->font();
    font.setPointSize(base_size);
    RubFragEdit->setFont(font);
  }
  // The dialog watches the edit's events so that eventFilter sees F6 and F7 before the edit
  // handles them.
  RubFragEdit->installEventFilter(this);
  RunBitBtn = NamedButton("@47", "RunBitBtn", this);
  RunBitBtn->setToolTip(QStringLiteral("Выполнить фрагментирование Рубрикатора"));
  RunBitBtn->setDefault(true);
  // Run starts disabled and then follows the text, enabled exactly while the edit is not empty; as
  // the default button it is the one Enter presses.
  RunBitBtn->setEnabled(false);
  CancelBitBtn = NamedButton("@92", "CancelBitBtn", this);
  CancelBitBtn->setToolTip(QStringLiteral("Отказ от фрагментирования Рубрикатора"));
  CancelBitBtn->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(RubFragEdit, 1);
  auto* buttons = ButtonRow({RunBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  connect(RubFragEdit, &QLineEdit::textChanged, this, [this](const QString& text) { RunBitBtn->setEnabled(!text.isEmpty()); });
  connect(RunBitBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  LocaliseWindow(this, workstation.catalogue());
  ApplyFontFace(this, ResolveFontFace(QString::fromStdString(workstation.files().fonts.face)));
}

std::optional<std::string> TRubFragForm::Ask() {
  RubFragEdit->setFocus();
  RubFragEdit->selectAll();
  // Rejecting, or accepting with empty text, gives nothing; otherwise the text is returned as
  // UTF-8.
  if (exec() != QDialog::Accepted || RubFragEdit->text().isEmpty()) return std::nullopt;
  return RubFragEdit->text().toStdString();
}

bool TRubFragForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RubFragEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F6 || key == Qt::Key_F7) {
      ConvertLineText(RubFragEdit, key == Qt::Key_F6);
      // Returning true consumes the key, so the edit never receives it; F6 passes true to
      // ConvertLineText and F7 passes false.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace talum
