/*
 * Builds the restriction dialog: four masked digit fields in two rows, each row with a low and a
 * high bound, plus OK and Cancel. Bounds reads the fields' display text into RestrictionBounds,
 * which judges each field by its index. A field that fails is refused with a message when focus
 * leaves it. OK checks all four fields again before accepting. Open puts focus on the first field
 * when nothing is typed, and on OK otherwise, then runs the dialog modally.
 */
#include "search/ogr_form.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "search/query_messages.h"
#include "station/message_numbers.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Order matters: fields 0 and 1 are the low and high bound of the first row, and 2 and 3 those of
// the second.
constexpr const char* kFieldNames[] = {"MaskEdit1", "MaskEdit2", "MaskEdit3", "MaskEdit4"};
constexpr int kLabelFrom = 591;
constexpr int kLabelTo = 592;
constexpr int kLabelYears = 930;
constexpr int kLabelDates = 931;

}  // namespace

TOgrForm::TOgrForm(Workstation& workstation, QWidget* parent) : QDialog(parent), workstation_(workstation) {
  setObjectName("OgrForm");
  setWindowTitle("@" + QString::number(msg::kRestrictions));
  auto* grid = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    auto* field = new QLineEdit(this);
    field->setObjectName(kFieldNames[i]);
    // Blanks stand for what is not typed, so a half-typed value shows as such.
    field->setInputMask(QString(RestrictionBounds::Width(i), '9') + "; ");
    // Filtered so that eventFilter sees each field lose focus.
    field->installEventFilter(this);
    fields_[static_cast<size_t>(i)] = field;
  }
  const int rows[2] = {kLabelYears, kLabelDates};
  for (int row = 0; row < 2; ++row) {
    auto* caption = new QLabel("@" + QString::number(rows[row]), this);
    auto* from = new QLabel("@" + QString::number(kLabelFrom), this);
    auto* to = new QLabel("@" + QString::number(kLabelTo), this);
    QLineEdit* low = fields_[static_cast<size_t>(2 * row)];
    QLineEdit* high = fields_[static_cast<size_t>(2 * row + 1)];
    from->setBuddy(low);
    to->setBuddy(high);
    // Read aloud: "Годы издания с", "Годы издания по".
    const QString heading = Text(workstation_.Message(rows[row]));
    low->setAccessibleName(heading + " " + Text(workstation_.Message(kLabelFrom)));
    high->setAccessibleName(heading + " " + Text(workstation_.Message(kLabelTo)));
    grid->addWidget(caption, row, 0);
    grid->addWidget(from, row, 1);
    grid->addWidget(low, row, 2);
    grid->addWidget(to, row, 3);
    grid->addWidget(high, row, 4);
  }
  OKBitBtn = NamedButton("@344", "OKBitBtn", this);
  OKBitBtn->setDefault(true);
  CancelBitBtn = NamedButton("@92", "CancelBitBtn", this);
  auto* buttons = ButtonRow({OKBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  connect(OKBitBtn, &QPushButton::clicked, this, &TOgrForm::OKBitBtnClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
}

RestrictionBounds TOgrForm::Bounds() const {
  RestrictionBounds bounds;
  // displayText keeps the mask's blanks, so RestrictionBounds sees each field at its full width,
  // typed or not.
  for (size_t i = 0; i < fields_.size(); ++i) bounds.fields[i] = fields_[i]->displayText().toStdString();
  return bounds;
}

bool TOgrForm::Open() {
  if (Bounds().AllBlank())
    fields_[0]->setFocus();
  else
    OKBitBtn->setFocus();
  return exec() == QDialog::Accepted;
}

void TOgrForm::OKBitBtnClick() {
  for (int i = 0; i < 4; ++i)
    if (!FieldAcceptable(i)) return;
  // With all four fields blank there is nothing to restrict by, so OK does nothing and the dialog
  // stays open.
  if (Bounds().AllBlank()) return;
  accept();
}

bool TOgrForm::FieldAcceptable(int index) {
  QLineEdit* field = fields_[static_cast<size_t>(index)];
  if (RestrictionBounds::Acceptable(index, field->displayText().toStdString())) return true;
  // refusing_ is raised while the message is up, so the focus loss the message causes does not
  // start a second refusal in eventFilter.
  refusing_ = true;
  workstation_.prompt().Tell(workstation_.Message(msg::kAttention), "Invalid data", PromptIcon::kError);
  refusing_ = false;
  // Focus goes back to the refused field so the reader can correct it.
  field->setFocus();
  return false;
}

bool TOgrForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !refusing_ && isVisible()) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving the window (another window, a pop-up) is no leaving of the field.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (int i = 0; i < 4; ++i) {
        if (watched != fields_[static_cast<size_t>(i)]) continue;
        // Deferred to the next event-loop turn. By then focus has landed, so a move to Cancel can
        // be recognised and skipped.
        QTimer::singleShot(0, this, [this, i] {
          // Cancel and Escape leave without a word; a refusal already shown is not repeated.
          if (!isVisible() || refusing_ || QApplication::focusWidget() == CancelBitBtn) return;
          FieldAcceptable(i);
        });
      }
    }
  }
  // The event always passes on; the filter only watches it.
  return QDialog::eventFilter(watched, event);
}

}  // namespace talum
