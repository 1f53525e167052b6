/*
 * Runs the simple search dialog: one edit line whose words become a full-text query, with a
 * dictionary hint floating under the word being typed. Each edit clears the last result and
 * restarts a single-shot timer. When the timer fires, KeyEditTimerTimer finds the word at the
 * caret, places the hint panel and hands the word to the DictionPanel that fills the grid. Event
 * filters on the line and on the hint grid route Enter, Esc, F2, F6, F7 and the paging keys. The
 * changing_ flag marks edits made by the code so they don't restart this cycle, and hint_off_
 * keeps the hint off after Esc until F2.
 */
#include "search/debil_form.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "format/path_codes.h"
#include "net/server_resources.h"
#include "records/code_page.h"
#include "records/text_functions.h"
#include "search/dictionary_types.h"
#include "search/qt_diction_panel.h"
#include "search/query_messages.h"
#include "search/simple_search.h"
#include "station/message_numbers.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"
#include "widgets/qt_line_conversion.h"

namespace talum {
namespace {

// Message number whose text names the line and the hint grid for accessibility and is passed to
// BuildSimpleQuery.
constexpr int kCaption = 905;
// Each edit restarts the timer, so the hint is refreshed only once typing pauses this long.
constexpr int kHintPauseMs = 150;
// Shown in TRMLabel while the hint is up (Esc hides it); the next text is shown only after Esc has
// hidden it (F2 brings it back).
const QString kHintOffText = QStringLiteral("Чтобы ОТКЛЮЧИТЬ словарь-подсказчик, нажмите ESC");
const QString kHintOnText = QStringLiteral("Чтобы ВКЛЮЧИТЬ словарь-подсказчик, нажмите F2");

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Only these keys pressed in the line go on to the hint grid. Shift or Alt excludes them, but Ctrl
// does not.
bool HintKey(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ShiftModifier | Qt::AltModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

TDebilForm::TDebilForm(Workstation& workstation, TermSource& terms, Hooks hooks, QWidget* parent)
    : QDialog(parent), workstation_(workstation), hooks_(std::move(hooks)) {
  setObjectName("DebilForm");
  setWindowTitle("@905");
  Label1 = new QLabel("@906", this);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Label2 = new QLabel("@907", this);
  Label3 = new QLabel(
      "Чтобы слово было найдено в точности в том виде, как указано, заключите его в двойные кавычки", this);
  Label4 = new QLabel("Не следует вводить предлоги и инициалы", this);
  for (QLabel* label : {Label2, Label3, Label4}) label->setWordWrap(true);
  DebilEdit = new QLineEdit(this);
  DebilEdit->setObjectName("DebilEdit");
  Label2->setBuddy(DebilEdit);
  DebilEdit->setAccessibleName(Text(workstation_.Message(kCaption)));
  const int base_size = workstation_.files().fonts.base_size;
  // Only a base size other than 8 changes the line's font.
  if (base_size != 8) {
    QFont line_font = DebilEdit->font();
    line_font.setPointSize(base_size);
    DebilEdit->setFont(line_font);
  }
  TRMLabel = new QLabel(this);
  TRMLabel->setObjectName("TRMLabel");
  RezultLabel = new QLabel(this);
  RezultLabel->setObjectName("RezultLabel");
  RezultLabel->setFont(bold);
  RunBitBtn = NamedButton("@47", "RunBitBtn", this);
  DisplayBitBtn = NamedButton("@89", "DisplayBitBtn", this);
  DisplayBitBtn->setEnabled(false);
  CancelBitBtn = NamedButton("@90", "CancelBitBtn", this);
  for (QPushButton* button : {RunBitBtn, DisplayBitBtn, CancelBitBtn}) button->setAutoDefault(false);

  // The word hint floats over the window, under the word being typed.
  TRMPanel = new QWidget(this);
  TRMPanel->setObjectName("TRMPanel");
  TRMPanel->setAutoFillBackground(true);
  TRMStringGrid = new QTableWidget(0, 3, TRMPanel);
  TRMStringGrid->setObjectName("TRMStringGrid");
  TRMStringGrid->setAccessibleName(Text(workstation_.Message(kCaption)));
  TRMStringGrid->setHorizontalHeaderLabels(
      {Text(workstation_.Message(175)), Text(workstation_.Message(176)), QString()});
  TRMStringGrid->verticalHeader()->hide();
  TRMStringGrid->horizontalHeader()->setStretchLastSection(true);
  TRMStringGrid->setColumnHidden(2, true);
  TRMStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  TRMStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  TRMStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Paging is left to the ▲ and ▼ buttons handed to the DictionPanel.
  TRMStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TRMPrevButton = new QPushButton(QStringLiteral("▲"), TRMPanel);
  TRMPrevButton->setObjectName("TRMPrevButton");
  TRMNextButton = new QPushButton(QStringLiteral("▼"), TRMPanel);
  TRMNextButton->setObjectName("TRMNextButton");
  for (QPushButton* button : {TRMPrevButton, TRMNextButton}) {
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(24);
  }
  TRMPrevButton->setAccessibleName(Text(workstation_.Message(msg::kFirstMove + 1)));
  TRMNextButton->setAccessibleName(Text(workstation_.Message(msg::kFirstMove + 2)));
  auto* moves = new QVBoxLayout;
  moves->setSpacing(0);
  moves->addWidget(TRMPrevButton);
  moves->addStretch(1);
  moves->addWidget(TRMNextButton);
  auto* hint_layout = new QHBoxLayout(TRMPanel);
  hint_layout->setContentsMargins(0, 0, 0, 0);
  hint_layout->setSpacing(0);
  hint_layout->addWidget(TRMStringGrid, 1);
  hint_layout->addLayout(moves);
  // The panel stays out of the window's layout, so PlaceHint alone sets its geometry. It stays
  // hidden until typing first pauses.
  TRMPanel->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(RezultLabel, 1);
  buttons->addWidget(RunBitBtn);
  buttons->addWidget(DisplayBitBtn);
  buttons->addWidget(CancelBitBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addWidget(Label3);
  layout->addWidget(Label4);
  layout->addWidget(DebilEdit);
  layout->addWidget(TRMLabel);
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(560, 360);

  DictionPanel::Settings hint_settings;
  // The form's KeyEditTimer already waits for the pause, so the panel is given none of its own.
  hint_settings.pause_ms = 0;
  hint_settings.key_service = false;
  hint_ = std::make_unique<DictionPanel>(
      terms, DictionPanel::Widgets{nullptr, TRMStringGrid, TRMPrevButton, TRMNextButton, nullptr, nullptr},
      hint_settings, nullptr);

  KeyEditTimer.setSingleShot(true);
  KeyEditTimer.setInterval(kHintPauseMs);
  connect(&KeyEditTimer, &QTimer::timeout, this, &TDebilForm::KeyEditTimerTimer);
  connect(DebilEdit, &QLineEdit::textChanged, this, &TDebilForm::LineChanged);
  connect(RunBitBtn, &QPushButton::clicked, this, &TDebilForm::RunBitBtnClick);
  connect(DisplayBitBtn, &QPushButton::clicked, this, &TDebilForm::DisplayBitBtnClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // A double click on a hint row puts its term into the line, unless the workstation is busy.
  connect(TRMStringGrid, &QTableWidget::cellDoubleClicked, this, [this] {
    if (!workstation_.Busy()) TakeHintTerm();
  });
  DebilEdit->installEventFilter(this);
  // Installed after the hint's own filter, so this one sees the keys first.
  TRMStringGrid->installEventFilter(this);

  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
  Reset();
}

TDebilForm::~TDebilForm() = default;

void TDebilForm::SetDatabase(const Settings& settings) {
  settings_ = settings;
  hint_->SetPortion(settings_.portion);
  // Clearing this forces KeyEditTimerTimer to call ShowKind again, even when the new database and
  // prefix are the same as before.
  hint_dictionary_.clear();  // read again when the hint next shows
}

void TDebilForm::SetFloating(bool floating) {
  floating_ = floating;
  // A floating window has no display button because RunBitBtnClick displays any hits at once.
  setWindowFlag(Qt::WindowStaysOnTopHint, floating);
  DisplayBitBtn->setVisible(!floating);
}

void TDebilForm::Reset() {
  // Setting changing_ keeps this clear from reaching LineChanged, so no timer starts.
  changing_ = true;
  DebilEdit->clear();
  changing_ = false;
  RezultLabel->clear();
  TRMLabel->clear();
  hint_off_ = false;
  // With the start reset and the hint hidden, the next timer tick always calls ShowHint again.
  word_start_ = 0;
  HideHint();
  if (isVisible()) DebilEdit->setFocus();
}

void TDebilForm::Open() {
  if (workstation_.Busy()) return;
  // exec blocks until the window closes, while the floating window is shown modeless and returns
  // at once.
  if (!floating_) {
    exec();
    return;
  }
  show();
  raise();
  activateWindow();
}

bool TDebilForm::hintShown() const { return TRMPanel->isVisible(); }

QString TDebilForm::resultText() const { return RezultLabel->text(); }

void TDebilForm::RunBitBtnClick() {
  if (workstation_.Busy()) return;
  // The stop words are read from the server for each run: the database's ".STW" text, each line
  // converted from ANSI to UTF-8 and trimmed, with blank lines dropped.
  if (hintShown()) HideHint();
  AnswerList stop_lines;
  workstation_.resources().GetServerText(kDatabaseSettings, settings_.database, settings_.database + ".STW",
                                         stop_lines);
  std::vector<std::string> stop_words;
  for (const TaggedLine& line : stop_lines) {
    const std::string word(Trim(AnsiToUtf8(line.text)));
    if (!word.empty()) stop_words.push_back(word);
  }
  const std::string line = DebilEdit->text().toStdString();
  // The alphabet table is passed only when at least one letter is set; otherwise a null pointer is
  // passed.
  const SimpleQuery query = BuildSimpleQuery(line, stop_words, settings_.deflect, letters_.any() ? &letters_ : nullptr,
                                             settings_.min_highlight_length, workstation_.Message(kCaption));
  if (query.words.empty()) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(msg::kNoTerms),
                               PromptIcon::kExclamation);
    DebilEdit->setFocus();
    return;
  }
  const int hits = hooks_.record({query.description, query.expression, query.highlight_words, -1});
  if (hits < 0) return;  // reported; the line stays for correction
  RezultLabel->setText(Text(workstation_.Message(msg::kFound) + " " + std::to_string(hits)));
  // Zero hits returns focus to the line for another try. Hits in a floating window are shown at
  // once. Otherwise the display button is enabled and focused.
  if (hits == 0) {
    DebilEdit->setFocus();
  } else if (floating_) {
    DisplayBitBtnClick();
  } else {
    DisplayBitBtn->setEnabled(true);
    DisplayBitBtn->setFocus();
  }
}

void TDebilForm::DisplayBitBtnClick() {
  if (hooks_.display) hooks_.display();
  // Only a modal window closes here; a floating one stays open after displaying.
  if (isModal()) accept();
}

void TDebilForm::LineChanged() {
  if (changing_) return;
  RezultLabel->clear();
  DisplayBitBtn->setEnabled(false);
  // Once the user has switched the hint off with Esc, edits no longer start the timer; the result
  // is still cleared.
  if (!hintShown() && hint_off_) return;
  KeyEditTimer.start();
}

void TDebilForm::KeyEditTimerTimer() {
  // When busy, nothing refreshes and the timer isn't restarted, so the hint waits for the next
  // edit or F2.
  if (workstation_.Busy()) return;
  KeyEditTimer.stop();
  const std::u16string line = DebilEdit->text().toStdU16String();
  const int start = HintWordStart(line, DebilEdit->cursorPosition());
  if (start != word_start_ || !hintShown()) {
    word_start_ = start;
    ShowHint();
  }
  // The start counts from 1, so the word is the text from that column to the end of the line.
  std::string word = WideToUtf8(std::u16string_view(line).substr(std::min<size_t>(line.size(), word_start_ - 1)));
  // With the caret past the words (for example after a trailing space), the selected hint row's
  // term is used, so the list stays where it was.
  if (word.empty() && !line.empty()) {
    if (const DictionTerm* selected = hint_->context().Row(hint_->context().selectedRow())) word = selected->term;
  }
  // Database and prefix are joined into one key, so ShowKind runs only when either of them
  // changes.
  const std::string dictionary = settings_.database + "\n" + settings_.prefix;
  if (hint_dictionary_ != dictionary) {
    hint_->ShowKind(settings_.database, settings_.prefix, kPlainDictionary, {});
    hint_dictionary_ = dictionary;
  }
  // The key is upper-cased before the dictionary is positioned.
  hint_->ShowKey(Utf8UpperCase(word));
}

void TDebilForm::ShowHint() {
  TRMPanel->show();
  TRMPanel->raise();
  PlaceHint();
  TRMLabel->setText(kHintOffText);
}

void TDebilForm::HideHint() {
  TRMPanel->hide();
  // The F2 prompt appears only when the user switched the hint off. Hiding it for a run, a reset
  // or the window closing leaves the label blank.
  TRMLabel->setText(hint_off_ ? kHintOnText : QString());
}

// Under the line, from the word being typed, half as wide as the window and
// down to just above the buttons; never past the window's right edge.
void TDebilForm::PlaceHint() {
  const QRect line = DebilEdit->geometry();
  const int width = std::max(120, this->width() / 2);
  const QString before = DebilEdit->text().left(std::max(0, word_start_ - 1));
  int left = line.left() + DebilEdit->fontMetrics().horizontalAdvance(before);
  left = std::clamp(left, line.left(), line.right());
  // In a 560-wide window the panel is 280 wide. A word starting at x = 400 would overrun (400 +
  // 280 > 560), so the panel moves left to x = 280.
  if (left + width > this->width()) left = std::max(0, this->width() - width);
  const int top = line.bottom() + 1;
  const int height = std::max(60, RunBitBtn->geometry().top() - 2 - top);
  TRMPanel->setGeometry(left, top, width, height);
}

void TDebilForm::TakeHintTerm() {
  const DictionTerm* term = hint_->context().Row(hint_->context().selectedRow());
  if (!term) return;
  // changing_ keeps setText from restarting the timer. KeyEditTimerTimer is then called directly,
  // so the hint follows the new caret at once.
  changing_ = true;
  DebilEdit->deselect();
  const HintTaken taken =
      talum::TakeHintTerm(DebilEdit->text().toStdU16String(), DebilEdit->cursorPosition(), word_start_, term->term);
  DebilEdit->setText(QString::fromStdU16String(taken.line));
  DebilEdit->setCursorPosition(taken.caret);
  changing_ = false;
  KeyEditTimerTimer();
  RezultLabel->clear();
  DebilEdit->setFocus();
}

bool TDebilForm::LineKeyPress(QKeyEvent* key) {
  // Keys handled here return true even when they do nothing, so the dialog never sees Enter or Esc
  // from the line and neither runs a default button nor closes the window.
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (hintShown()) {
        TakeHintTerm();
      } else if (!DebilEdit->text().isEmpty()) {
        RunBitBtnClick();
      }
      return true;
    case Qt::Key_Escape:
      if (hintShown()) {
        hint_off_ = true;
        HideHint();
      }
      return true;
    case Qt::Key_F2:
      if (!hintShown()) {
        hint_off_ = false;
        // F2 refreshes the hint at once instead of waiting for the timer.
        KeyEditTimerTimer();
      }
      return true;
    case Qt::Key_F6:
    case Qt::Key_F7:
      // F6 passes true and F7 passes false to ConvertLineText.
      ConvertLineText(DebilEdit, key->key() == Qt::Key_F6);
      return true;
    default:
      break;
  }
  if (!HintKey(*key)) return false;
  // Paging keys are swallowed even while the hint is hidden, so they never move the line's caret.
  if (hintShown()) QCoreApplication::sendEvent(TRMStringGrid, key);
  return true;
}

bool TDebilForm::HintGridKeyPress(QKeyEvent* key) {
  // While busy, every key to the grid is swallowed.
  if (workstation_.Busy()) return true;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      TakeHintTerm();
      return true;
    case Qt::Key_Escape:
    case Qt::Key_F2:
      // Esc and F2 in the grid first return focus to the line, then act exactly as they would
      // there.
      DebilEdit->setFocus();
      LineKeyPress(key);
      return true;
    default:
      // Other keys reach the grid's own handling, so it still moves its selection.
      return false;
  }
}

bool TDebilForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == DebilEdit) return LineKeyPress(key);
    if (watched == TRMStringGrid) return HintGridKeyPress(key);
  }
  return QDialog::eventFilter(watched, event);
}

void TDebilForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the line on every showing, including each reopening of the floating window.
  DebilEdit->setFocus();
}

void TDebilForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The hint's size and position depend on the window's width and the button row, so a visible
  // hint is placed again.
  if (hintShown()) PlaceHint();
}

void TDebilForm::hideEvent(QHideEvent* event) {
  // The hint is hidden before the window goes, so it is never found shown when the window
  // reappears.
  HideHint();
  QDialog::hideEvent(event);
}

}  // namespace talum
