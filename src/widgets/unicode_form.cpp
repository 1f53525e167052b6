/*
 * Builds the picker dialog and wires it to the character table. The language list, the keyboard
 * check box and a polling timer all lead to ShowCodePage, which reloads the grid only when the
 * page differs from the loaded one. A double click or the + button appends a cell's character to
 * the buffer line. Ввод sends the buffer to the target and closes the dialog, and Отменить rejects
 * it. Holding a mouse button on a cell shows an enlarged panel with the character and its byte
 * until the release.
 */
#include "widgets/unicode_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace talum {
namespace {

// Width and height of each cell in pixels, for both header directions.
constexpr int kCellSize = 24;
// The keyboard's locale is polled this often, and only while the check box is ticked.
constexpr int kKeyboardPollMs = 10;

// The size is passed explicitly, so the view need not end in a null.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Puts `text` into `target` as if the reader had typed it there.
void InsertInto(QWidget* target, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(target)) {
    // insert replaces any selection at the caret, as typing would.
    edit->insert(text);
  } else if (auto* rich = qobject_cast<QTextEdit*>(target)) {
    rich->insertPlainText(text);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) {
    memo->insertPlainText(text);
  } else {
    // A grid takes one typed character after another; once the first opens a
    // cell editor, that editor holds the focus and gets the rest.
    for (const uint code : text.toUcs4()) {
      const char32_t c = code;
      const QString character = QString::fromUcs4(&c, 1);
      QWidget* receiver = target->focusWidget() ? target->focusWidget() : target;
      // The key code is 0; only the event's text carries the character.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
      QCoreApplication::sendEvent(receiver, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
      QCoreApplication::sendEvent(receiver, &release);
    }
  }
}

}  // namespace

TUnicodeForm::TUnicodeForm(QWidget* parent) : QDialog(parent) {
  setObjectName("UnicodeForm");
  setWindowTitle("@866");
  // Read on every call, so a keyboard switched while the dialog is open shows at the next poll.
  keyboard_locale_ = [] { return QGuiApplication::inputMethod()->locale().name(); };

  LanguageComboBox = new QComboBox(this);
  LanguageComboBox->setObjectName("LanguageComboBox");
  for (const PickerCodePage& page : kPickerCodePages) LanguageComboBox->addItem(FromUtf8(page.caption));
  KeyboardCheckBox = new QCheckBox("По клавиатуре", this);
  KeyboardCheckBox->setObjectName("KeyboardCheckBox");

  CharStringGrid = new QTableWidget(CharacterTable::kRows, CharacterTable::kColumns, this);
  CharStringGrid->setObjectName("CharStringGrid");
  CharStringGrid->setAccessibleName("Таблица символов");
  // Tab leaves the grid instead of stepping through its 224 cells.
  CharStringGrid->setTabKeyNavigation(false);
  CharStringGrid->horizontalHeader()->hide();
  CharStringGrid->verticalHeader()->hide();
  for (QHeaderView* header : {CharStringGrid->horizontalHeader(), CharStringGrid->verticalHeader()}) {
    header->setMinimumSectionSize(kCellSize);
    header->setDefaultSectionSize(kCellSize);
    header->setSectionResizeMode(QHeaderView::Fixed);
  }
  // Cells cannot be edited; a double click only emits cellDoubleClicked.
  CharStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CharStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  CharStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  CharStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // 32 × 24 + 2 = 770 by 7 × 24 + 2 = 170 pixels, so no scroll bar is needed.
  CharStringGrid->setFixedSize(CharacterTable::kColumns * kCellSize + 2, CharacterTable::kRows * kCellSize + 2);
  // Mouse events of a scroll area arrive at its viewport, not at the table itself.
  CharStringGrid->viewport()->installEventFilter(this);

  // As a child of the viewport, the panel moves in the same coordinates that visualRect returns.
  ZoomPanel = new QLabel(CharStringGrid->viewport());
  ZoomPanel->setObjectName("ZoomPanel");
  ZoomPanel->setAlignment(Qt::AlignCenter);
  ZoomPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ZoomPanel->setAutoFillBackground(true);
  QFont zoom_font = ZoomPanel->font();
  // pointSize is -1 for a font sized in pixels, so the floor of 8 gives 24 there; a 9-point font
  // gives 27.
  zoom_font.setPointSize(std::max(zoom_font.pointSize(), 8) * 3);
  ZoomPanel->setFont(zoom_font);
  ZoomPanel->hide();

  auto* buffer_label = new QLabel("Буфер ввода", this);
  BufferEdit = new QLineEdit(this);
  BufferEdit->setObjectName("BufferEdit");
  buffer_label->setBuddy(BufferEdit);
  AddSpeedButton = new QToolButton(this);
  AddSpeedButton->setObjectName("AddSpeedButton");
  AddSpeedButton->setText("+");
  AddSpeedButton->setAccessibleName("Добавить символ в буфер");
  EnterBitBtn = new QPushButton("Ввод", this);
  EnterBitBtn->setObjectName("EnterBitBtn");
  // Enabled by the textChanged handler below once the buffer holds text.
  EnterBitBtn->setEnabled(false);
  CancelBitBtn = new QPushButton("Отменить", this);
  CancelBitBtn->setObjectName("CancelBitBtn");

  KeyboardTimer = new QTimer(this);
  KeyboardTimer->setObjectName("KeyboardTimer");
  KeyboardTimer->setInterval(kKeyboardPollMs);

  auto* language_row = new QHBoxLayout;
  auto* language_label = new QLabel("Язык", this);
  language_label->setBuddy(LanguageComboBox);
  language_row->addWidget(language_label);
  language_row->addWidget(LanguageComboBox, 1);
  language_row->addWidget(KeyboardCheckBox);
  auto* buffer_row = new QHBoxLayout;
  buffer_row->addWidget(buffer_label);
  buffer_row->addWidget(BufferEdit, 1);
  buffer_row->addWidget(AddSpeedButton);
  buffer_row->addWidget(EnterBitBtn);
  buffer_row->addWidget(CancelBitBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(language_row);
  layout->addWidget(CharStringGrid);
  layout->addLayout(buffer_row);

  // Adding the items above set index 0 before this connection existed, which is why the
  // constructor calls ShowCodePage itself at the end.
  connect(LanguageComboBox, &QComboBox::currentIndexChanged, this, &TUnicodeForm::ShowCodePage);
  connect(KeyboardCheckBox, &QCheckBox::toggled, this, &TUnicodeForm::KeyboardCheckBoxClick);
  connect(KeyboardTimer, &QTimer::timeout, this, &TUnicodeForm::ShowCodePage);
  connect(CharStringGrid, &QTableWidget::cellDoubleClicked, this, &TUnicodeForm::CharStringGridDblClick);
  connect(AddSpeedButton, &QToolButton::clicked, this, &TUnicodeForm::AddSpeedButtonClick);
  connect(BufferEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { EnterBitBtn->setEnabled(!text.isEmpty()); });
  connect(EnterBitBtn, &QPushButton::clicked, this, &TUnicodeForm::EnterBitBtnClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

  // code_page_ starts at 0, which is no list page, so this first call always tries to load; with
  // index 0 that is 1251.
  ShowCodePage();
}

// QPointer turns null if the target is destroyed, so EnterBitBtnClick then skips the insert.
void TUnicodeForm::SetTarget(QWidget* target) { target_ = target; }

void TUnicodeForm::SetKeyboardLocaleSource(std::function<QString()> source) {
  keyboard_locale_ = std::move(source);
}

void TUnicodeForm::ShowCodePage() {
  const bool follow = KeyboardCheckBox->isChecked();
  std::optional<int> keyboard;
  // The locale is queried only while following the keyboard; an empty source leaves the keyboard
  // page empty and the list decides.
  if (follow && keyboard_locale_) keyboard = CodePageOfLanguage(keyboard_locale_().toStdString());
  const int page = ShownCodePage(follow, keyboard, LanguageComboBox->currentIndex());
  // With the timer firing every 10 ms, this skip keeps an unchanged page from rebuilding the grid
  // and losing its current cell.
  if (page == table_.code_page()) return;
  // On failure the old grid and page stay, and the next trigger tries again.
  if (!table_.Load(page)) return;
  FillGrid();
}

void TUnicodeForm::KeyboardCheckBoxClick() {
  const bool follow = KeyboardCheckBox->isChecked();
  // The list is disabled while the keyboard decides the page.
  LanguageComboBox->setEnabled(!follow);
  if (follow) {
    KeyboardTimer->start();
  } else {
    KeyboardTimer->stop();
  }
  // Updates at once rather than at the first timeout; unticking returns to the list's choice.
  ShowCodePage();
}

void TUnicodeForm::FillGrid() {
  for (int row = 0; row < CharacterTable::kRows; ++row) {
    for (int column = 0; column < CharacterTable::kColumns; ++column) {
      // setItem replaces, and the table deletes, the item of the previous page.
      auto* item = new QTableWidgetItem(FromUtf8(table_.TextAt(row, column)));
      item->setTextAlignment(Qt::AlignCenter);
      item->setToolTip(QString::number(CharacterTable::ByteAt(row, column)));
      CharStringGrid->setItem(row, column, item);
    }
  }
}

void TUnicodeForm::CharStringGridDblClick(int row, int column) {
  const std::string text = table_.TextAt(row, column);
  // Empty cells, undefined or control bytes, add nothing.
  if (!text.empty()) BufferEdit->setText(BufferEdit->text() + FromUtf8(text));
}

void TUnicodeForm::AddSpeedButtonClick() {
  // currentRow is -1 when no cell is current.
  if (CharStringGrid->currentRow() >= 0)
    CharStringGridDblClick(CharStringGrid->currentRow(), CharStringGrid->currentColumn());
}

void TUnicodeForm::EnterBitBtnClick() {
  if (BufferEdit->text().isEmpty()) return;
  if (target_) InsertInto(target_, BufferEdit->text());
  // The next use starts with an empty buffer.
  BufferEdit->clear();
  // Closes with accepted only after the text has gone to the target and the buffer is emptied.
  accept();
}

void TUnicodeForm::ShowZoom(int row, int column) {
  const std::string text = table_.TextAt(row, column);
  // Empty cells get no zoom panel.
  if (text.empty()) return;
  ZoomPanel->setText(FromUtf8(text) + "\n" + QString::number(CharacterTable::ByteAt(row, column)));
  ZoomPanel->adjustSize();
  const QRect cell = CharStringGrid->visualRect(CharStringGrid->model()->index(row, column));
  QRect panel(QPoint(), ZoomPanel->size());
  // Centres the panel on the cell. For a cell spanning 24 to 47 on both axes, the centre is (35,
  // 35). A 40 × 60 panel has its centre at (19, 29), so its top left moves to (16, 6).
  panel.moveCenter(cell.center());
  ZoomPanel->move(panel.topLeft());
  ZoomPanel->show();
  // Keeps the panel above any other child of the viewport.
  ZoomPanel->raise();
}

bool TUnicodeForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CharStringGrid->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      // position() is in viewport coordinates, matching indexAt, because the filter sits on the
      // viewport.
      const QModelIndex index = CharStringGrid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (index.isValid()) ShowZoom(index.row(), index.column());
    } else if (event->type() == QEvent::MouseButtonRelease) {
      // Any release hides the panel, even one outside the cell.
      ZoomPanel->hide();
    }
  }
  // The press still goes on to the grid, so the clicked cell also becomes current for the +
  // button.
  return QDialog::eventFilter(watched, event);
}

}  // namespace talum
