/*
 * Runs the reader registration dialog in two modes that share one identifier field. In log-in mode
 * the typed identifier gets the full check, and a changed identifier starts a new reader with a
 * fresh stamp. In confirmation mode the reader types the identifier again and picks a place for
 * the order. LogInReader and ConfirmReader call SetMode first, which swaps the panel, title,
 * button text, height and position before exec. RunCheck is the one gate behind the action and
 * info buttons, and reject, closeEvent and closing_ together keep the user from dismissing a
 * log-in window.
 */
#include "reader/registr_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>

#include "reader/order_places.h"
#include "station/profile_keys.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"

namespace talum {
namespace {

// Message numbers for each mode's title and action button, the fixed height of each mode, and the
// results that done() hands back to exec.
constexpr int kConfirmCaption = 80;
constexpr int kLogInCaption = 198;
constexpr int kLogInButton = 199;
constexpr int kConfirmButton = 201;
constexpr int kLogInHeight = 120;
constexpr int kConfirmationHeight = 325;
constexpr int kConfirmed = 1;
constexpr int kCancelled = 2;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Fills the local time with localtime_r rather than a shared static buffer; it feeds the stamp of
// a new log-in.
std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

// Builds the widgets once; the confirmation panel is only shown or hidden by SetMode. The two info
// buttons are not auto-default, so Enter on the dialog never opens the reader's information or
// orders.
TRegistrForm::TRegistrForm(Workstation& workstation, QWidget* parent)
    : QDialog(parent), workstation_(workstation), check_(workstation) {
  setObjectName("RegistrForm");
  setWindowTitle("@97");
  RegLabel = new QLabel("@98", this);
  RegEdit = new QLineEdit(this);
  RegEdit->setObjectName("RegEdit");
  RegLabel->setBuddy(RegEdit);
  RegBitBtn = new QPushButton(this);
  RegBitBtn->setObjectName("RegBitBtn");
  ReaderInfoBitBtn = NamedButton("@96", "ReaderInfoBitBtn", this);
  RequestInfoBitBtn = NamedButton("@99", "RequestInfoBitBtn", this);
  for (QPushButton* button : {ReaderInfoBitBtn, RequestInfoBitBtn}) button->setAutoDefault(false);

  ConfirmationPanel = new QWidget(this);
  InfoRichEdit = new QTextEdit(ConfirmationPanel);
  InfoRichEdit->setObjectName("InfoRichEdit");
  InfoRichEdit->setReadOnly(true);
  AdressComboBox = new QComboBox(ConfirmationPanel);
  AdressComboBox->setObjectName("AdressComboBox");
  NotesEdit = new QLineEdit(ConfirmationPanel);
  NotesEdit->setObjectName("NotesEdit");
  PrintCheckBox = new QCheckBox("@864", ConfirmationPanel);
  PrintCheckBox->setObjectName("PrintCheckBox");
  auto* confirmation = new QVBoxLayout(ConfirmationPanel);
  confirmation->setContentsMargins(0, 0, 0, 0);
  confirmation->addWidget(InfoRichEdit, 1);
  confirmation->addWidget(AdressComboBox);
  confirmation->addWidget(NotesEdit);
  confirmation->addWidget(PrintCheckBox);

  auto* identifier = new QHBoxLayout;
  identifier->addWidget(RegLabel);
  identifier->addWidget(RegEdit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(RegBitBtn);
  buttons->addWidget(ReaderInfoBitBtn);
  buttons->addWidget(RequestInfoBitBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(identifier);
  layout->addWidget(ConfirmationPanel, 1);
  layout->addLayout(buttons);

  RegEdit->installEventFilter(this);
  // The buttons follow the field, so no check can start from an empty identifier.
  connect(RegEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    for (QPushButton* button : {RegBitBtn, ReaderInfoBitBtn, RequestInfoBitBtn}) button->setEnabled(!text.isEmpty());
  });
  connect(RegBitBtn, &QPushButton::clicked, this, &TRegistrForm::RegBitBtnClick);
  connect(ReaderInfoBitBtn, &QPushButton::clicked, this, [this] {
    if (RunCheck()) emit readerInformationRequested();
  });
  connect(RequestInfoBitBtn, &QPushButton::clicked, this, [this] {
    if (RunCheck()) emit readerOrdersRequested();
  });
  for (QPushButton* button : {RegBitBtn, ReaderInfoBitBtn, RequestInfoBitBtn}) button->setEnabled(false);

  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
  SetMode(Mode::kLogIn);
}

// Keeps the menu's place entries, because ConfirmReader needs them again when it rebuilds the
// combo box from a reader's information.
void TRegistrForm::SetPlaceMenu(const AnswerList& ansi_menu) {
  menu_places_ = PlaceEntries(ansi_menu);
  AdressComboBox->clear();
  for (const std::string& place : menu_places_) AdressComboBox->addItem(Text(place));
}

void TRegistrForm::SetMode(Mode mode) {
  mode_ = mode;
  const bool confirmation = mode == Mode::kConfirmation;
  const IniStore& profile = workstation_.profile();
  ConfirmationPanel->setVisible(confirmation);
  setWindowTitle(Text(workstation_.Message(confirmation ? kConfirmCaption : kLogInCaption)));
  RegBitBtn->setText(Text(workstation_.Message(confirmation ? kConfirmButton : kLogInButton)));
  setFixedHeight(confirmation ? kConfirmationHeight : kLogInHeight);
  // Centred over the main window, its owner; a maximised one fills its screen
  // even while the window manager is still making it so.
  if (const QWidget* owner = parentWidget(); owner && owner->isVisible()) {
    const QRect area = owner->isMaximized() && owner->screen() ? owner->screen()->availableGeometry()
                                                               : owner->frameGeometry();
    // adjustSize comes first so that width() and height() are the new mode's when centring. For
    // example, a 325-high window over an area centred at y 450 gets its top at 450 - 162 = 288.
    adjustSize();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  // The profile is read again on every mode change, so a changed password or print setting applies
  // to the next window.
  RegEdit->setEchoMode(Read(profile, profile::kPasswordChar) ? QLineEdit::Password : QLineEdit::Normal);
  PrintCheckBox->setEnabled(Read(profile, profile::kPrintRequest));
  RegEdit->setFocus();
}

bool TRegistrForm::LogInReader() {
  SetMode(Mode::kLogIn);
  // Whoever comes next types a card: the last reader's would log them in as
  // that reader.
  RegEdit->clear();
  // Only a passed RunCheck calls done(kConfirmed). Escape and the close button are refused here,
  // so any other result comes from a close the program asked for.
  if (exec() != kConfirmed) return false;
  ReaderState& reader = workstation_.reader();
  const std::string typed = RegEdit->text().toStdString();
  // Typing the same identifier again keeps the running visit's stamp, note, place and print
  // choice; only a different identifier stamps a new log-in and resets them.
  if (typed != reader.identifier) {
    reader.identifier = typed;
    reader.stamp = LogInStamp(LocalNow());
    NewReader();
  }
  return true;
}

// Rechecks the logged-in reader without showing the window. The field is filled so that the window
// shows that identifier when it is opened later.
bool TRegistrForm::CheckCurrentReader() {
  const std::string& current = workstation_.reader().identifier;
  RegEdit->setText(Text(current));
  return check_.FullCheck(current);
}

bool TRegistrForm::ConfirmReader(std::vector<std::string> information) {
  SetMode(Mode::kConfirmation);
  check_.StartConfirmation();
  RegEdit->clear();  // the reader proves the identity by typing it again
  // The combo box's items and current choice are read before it is rebuilt.
  // TakePlacesFromInformation may change both `information` and `places`, using the menu entries
  // kept by SetPlaceMenu.
  const QString chosen = AdressComboBox->currentText();
  std::vector<std::string> places;
  for (int i = 0; i < AdressComboBox->count(); ++i) places.push_back(AdressComboBox->itemText(i).toStdString());
  TakePlacesFromInformation(information, places, menu_places_);
  QString text;
  for (const std::string& line : information) text += (text.isEmpty() ? "" : "\n") + Text(line);
  InfoRichEdit->setPlainText(text);
  AdressComboBox->clear();
  for (const std::string& place : places) AdressComboBox->addItem(Text(place));
  // Keeps the earlier choice if it is still offered; otherwise findText gives -1 and the first
  // place is chosen.
  AdressComboBox->setCurrentIndex(std::max(0, AdressComboBox->findText(chosen)));
  reset_flag = true;
  return exec() == kConfirmed;
}

// A new reader starts without the last one's note and place.
void TRegistrForm::NewReader() {
  NotesEdit->clear();
  AdressComboBox->setCurrentIndex(AdressComboBox->count() > 0 ? 0 : -1);
  PrintCheckBox->setChecked(Read(workstation_.profile(), profile::kPrintRequestCheck));
}

// Both modes need a non-empty field. A give-up from the identity check ends the dialog with
// kCancelled, so ConfirmReader returns false.
bool TRegistrForm::RunCheck() {
  const std::string typed = RegEdit->text().toStdString();
  if (typed.empty()) return false;
  if (mode_ == Mode::kLogIn) {
    const bool passed = check_.FullCheck(typed);
    if (isVisible()) RegEdit->setFocus();
    return passed;
  }
  switch (check_.IdentityCheck(typed)) {
    case IdentityResult::kConfirmed:
      return true;
    case IdentityResult::kWrong:
      RegEdit->setFocus();
      return false;
    case IdentityResult::kGiveUp:
      done(kCancelled);
      return false;
  }
  return false;
}

void TRegistrForm::RegBitBtnClick() {
  if (RunCheck()) done(kConfirmed);
}

// Escape: a log-in ends only with a reader who passed.
void TRegistrForm::reject() {
  // Escape rejects normally outside log-in mode, and during a close the program asked for.
  if (mode_ == Mode::kLogIn && !closing_) return;
  QDialog::reject();
}

// The close button does nothing in log-in mode; a close the program asks for
// (the inactivity reset, the end of the program) goes through.
void TRegistrForm::closeEvent(QCloseEvent* event) {
  if (mode_ == Mode::kLogIn && event->spontaneous()) {
    event->ignore();
    return;
  }
  // QDialog::closeEvent calls reject() while the dialog is visible. closing_ lets that reject
  // through in log-in mode, and it is cleared at once so that a later Escape is refused again.
  closing_ = true;
  QDialog::closeEvent(event);
  closing_ = false;
}

// Enter in a filled identifier field moves on: to the note when confirming,
// to the action button when logging in.
bool TRegistrForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RegEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (!RegEdit->text().isEmpty()) {
        if (mode_ == Mode::kConfirmation) {
          NotesEdit->setFocus();
        } else {
          RegBitBtn->setFocus();
        }
      }
      // Enter is consumed even when the field is empty, so from the field it never reaches the
      // dialog's default-button handling.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace talum
