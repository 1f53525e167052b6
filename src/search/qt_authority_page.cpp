/*
 * Builds the authority page: a key box above a tab widget. The dictionary tab holds a TickGrid
 * paged kPageRows at a time with previous and next buttons. The fragment tab holds an editable
 * combo, a find button and a second TickGrid. Both grids are filled from AuthorityBrowser into
 * dictionary_rows_ or fragment_rows_ and drawn by ShowRows. Ticking a row adds or removes its
 * heading in the shared TickedTerms and emits tickedChanged. Prepare sets the source and resets
 * both tabs. Typing in the key box waits for a pause, then refills the dictionary or moves within
 * the fragment list.
 */
#include "search/qt_authority_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "records/code_page.h"
#include "search/qt_tick_grid.h"
#include "search/qt_vocabulary_widgets.h"
#include "search/vocabulary_words.h"
#include "station/message_numbers.h"
#include "station/workstation.h"

namespace talum {
namespace {

// Numbers handed to Message, MessageRef, MakeVocabularyButton or MakeBuddyLabel, except kKeyLength
// (the key box's character limit) and kTypingPause.
constexpr int kDictionaryPage = 9;
constexpr int kFragmentPage = 304;
constexpr int kKeyLabel = 15;
constexpr int kKeyHint = 382;
constexpr int kKeyLength = 28;
constexpr int kFragmentLabel = 91;
constexpr int kFind = 718;
constexpr int kPrevious = 10;
constexpr int kNext = 13;
constexpr int kNothingFound = 154;
constexpr int kFullView = 227;
constexpr int kTypingPause = 300;  // ms

}  // namespace

AuthorityPage::AuthorityPage(Workstation& workstation, TickedTerms& ticked, QWidget* parent)
    : QWidget(parent),
      workstation_(workstation),
      ticked_(ticked),
      browser_(workstation.engine(), workstation.formats(), workstation.resources()) {
  setObjectName("AthrPage");
  KeyEdit = new QLineEdit(this);
  KeyEdit->setObjectName("KeyEdit");
  KeyEdit->setMaxLength(kKeyLength);
  KeyEdit->setToolTip(MessageRef(kKeyHint));
  KeyEdit->setAccessibleName(VocabularyText(workstation_.Message(kKeyLabel)));
  // Single-shot and restarted on each edit, so KeyTyped runs once, after the reader pauses for
  // kTypingPause ms.
  key_timer_ = new QTimer(this);
  key_timer_->setSingleShot(true);
  key_timer_->setInterval(kTypingPause);

  AthrPageControl = new QTabWidget(this);
  AthrPageControl->setObjectName("AthrPageControl");
  AthrPageControl->setAccessibleName(QStringLiteral("Способ поиска"));
  auto* dictionary = new QWidget;
  TRMStringGrid =
      new TickGrid(workstation_, dictionary, "TRMStringGrid", VocabularyText(workstation_.Message(kDictionaryPage)));
  PrevTRMBitBtn = MakeVocabularyButton(dictionary, "PrevTRMBitBtn", kPrevious);
  NextTRMBitBtn = MakeVocabularyButton(dictionary, "NextTRMBitBtn", kNext);
  // Both stay disabled until FillFrom shows a page and knows whether there is one before or after
  // it.
  PrevTRMBitBtn->setEnabled(false);
  NextTRMBitBtn->setEnabled(false);
  auto* dictionary_layout = new QVBoxLayout(dictionary);
  dictionary_layout->addWidget(TRMStringGrid, 1);
  auto* turn = new QHBoxLayout;
  turn->addWidget(PrevTRMBitBtn);
  turn->addWidget(NextTRMBitBtn);
  turn->addStretch(1);
  dictionary_layout->addLayout(turn);
  AthrPageControl->addTab(dictionary, MessageRef(kDictionaryPage));

  auto* fragment = new QWidget;
  FragComboBox = new QComboBox(fragment);
  FragComboBox->setObjectName("FragComboBox");
  FragComboBox->setEditable(true);
  // NoInsert because SearchFragment adds searched fragments itself, at the top and without
  // duplicates.
  FragComboBox->setInsertPolicy(QComboBox::NoInsert);
  FragComboBox->setAccessibleName(VocabularyText(workstation_.Message(kFragmentLabel)));
  FragBitBtn = MakeVocabularyButton(fragment, "FragBitBtn", kFind);
  FragStringGrid =
      new TickGrid(workstation_, fragment, "FragStringGrid", VocabularyText(workstation_.Message(kFragmentPage)));
  auto* fragment_layout = new QGridLayout(fragment);
  fragment_layout->addWidget(MakeBuddyLabel(fragment, kFragmentLabel, FragComboBox), 0, 0);
  fragment_layout->addWidget(FragComboBox, 0, 1);
  fragment_layout->addWidget(FragBitBtn, 0, 2);
  fragment_layout->addWidget(FragStringGrid, 1, 0, 1, 3);
  fragment_layout->setColumnStretch(1, 1);
  AthrPageControl->addTab(fragment, MessageRef(kFragmentPage));

  SelectedBitBtn = new QPushButton(this);
  SelectedBitBtn->setObjectName("SelectedBitBtn");
  SelectedBitBtn->setAutoDefault(false);
  CompleteBitBtn = MakeVocabularyButton(this, "CompleteBitBtn", kFullView);
  auto* key_row = new QHBoxLayout;
  key_row->addWidget(MakeBuddyLabel(this, kKeyLabel, KeyEdit));
  key_row->addWidget(KeyEdit, 1);
  key_row->addWidget(SelectedBitBtn);
  key_row->addWidget(CompleteBitBtn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(key_row);
  layout->addWidget(AthrPageControl, 1);

  // Both grids share the same handling. Key presses go through eventFilter, and a click in column
  // 0 or a double click on any column toggles the row.
  for (QTableWidget* grid : {TRMStringGrid, FragStringGrid}) {
    grid->installEventFilter(this);
    connect(grid, &QTableWidget::cellClicked, this, [this, grid](int row, int column) {
      if (column == 0) ToggleRow(grid, row);
    });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid](int row, int) { ToggleRow(grid, row); });
  }
  // textEdited fires only for the reader's edits, so setText in ShowInDictionary does not start
  // the timer; that path refills directly.
  connect(KeyEdit, &QLineEdit::textEdited, this, [this] { key_timer_->start(); });
  connect(key_timer_, &QTimer::timeout, this, &AuthorityPage::KeyTyped);
  connect(PrevTRMBitBtn, &QPushButton::clicked, this, &AuthorityPage::PreviousPage);
  connect(NextTRMBitBtn, &QPushButton::clicked, this, &AuthorityPage::NextPage);
  connect(FragBitBtn, &QPushButton::clicked, this, &AuthorityPage::SearchFragment);
  connect(FragComboBox->lineEdit(), &QLineEdit::returnPressed, this, &AuthorityPage::SearchFragment);
  connect(SelectedBitBtn, &QPushButton::clicked, this, [this] {
    // The list is only asked for when at least one term is ticked.
    if (ticked_.size() > 0) emit listRequested();
  });
  connect(CompleteBitBtn, &QPushButton::clicked, this, [this] {
    // Uses the grid of the tab being shown. A row with an MFN of 0 or less opens nothing.
    QTableWidget* grid = AthrPageControl->currentIndex() == 0 ? TRMStringGrid : FragStringGrid;
    const std::vector<HeadingRow>& rows = RowsOf(grid);
    const int row = grid->currentRow();
    if (row >= 0 && static_cast<size_t>(row) < rows.size() && rows[static_cast<size_t>(row)].mfn > 0)
      emit fullViewRequested(rows[static_cast<size_t>(row)].mfn, rows[static_cast<size_t>(row)].text);
  });
  setTabOrder(KeyEdit, SelectedBitBtn);
  setTabOrder(SelectedBitBtn, CompleteBitBtn);
  setTabOrder(CompleteBitBtn, AthrPageControl);
  // Sets the counter text on the Selected button before any row exists.
  RefreshTicks();
}

// letters_ is only stored here and read later by SearchFragment, so the LetterSet has to outlive
// its use on this page.
void AuthorityPage::Prepare(const AuthorityParams& params, int portion_factor, const LetterSet* letters) {
  portion_factor_ = portion_factor;
  letters_ = letters;
  browser_.SetSource(params);
  fragment_rows_.clear();
  ShowRows(FragStringGrid, fragment_rows_);
  FragComboBox->setEditText({});
  AthrPageControl->setCurrentIndex(0);
  Refill();
  KeyEdit->setFocus();
}

void AuthorityPage::KeyTyped() {
  if (AthrPageControl->currentIndex() == 0) {
    Refill();
    return;
  }
  // On the fragment page the key moves the grid to the first row not sorting before it.
  const std::string typed = Utf8UpperCase(KeyEdit->text().toStdString());
  for (size_t i = 0; i < fragment_rows_.size(); ++i) {
    // Compares the UTF-8 bytes of the upper-cased key with each row's key. With keys "АБВ" and
    // "ПЕТРОВ" and typed "ПЕТ", row 1 is selected. When no row reaches the key, or the list is
    // empty, the selection stays.
    if (fragment_rows_[i].key >= typed) {
      FragStringGrid->selectRow(static_cast<int>(i));
      return;
    }
  }
}

void AuthorityPage::Refill() {
  // A new start forgets the page history, so Previous is disabled after any refill.
  earlier_pages_.clear();
  // The source's prefix comes before the typed key; with an empty key box the dictionary starts at
  // the prefix itself.
  FillFrom(browser_.params().prefix + KeyEdit->text().toStdString());
}

void AuthorityPage::ShowInDictionary(const std::string& key) {
  KeyEdit->setText(VocabularyText(key));
  AthrPageControl->setCurrentIndex(0);
  Refill();
}

void AuthorityPage::FillFrom(const std::string& start) {
  // While the workstation is busy nothing changes, not even shown_start_.
  if (workstation_.Busy()) return;
  shown_start_ = start;
  dictionary_rows_ = browser_.Page(start, kPageRows, portion_factor_);
  ShowRows(TRMStringGrid, dictionary_rows_);
  // A full page of kPageRows rows may have more after it, so Next is enabled; a shorter page is
  // taken as the end.
  NextTRMBitBtn->setEnabled(static_cast<int>(dictionary_rows_.size()) == kPageRows);
  PrevTRMBitBtn->setEnabled(!earlier_pages_.empty());
}

void AuthorityPage::NextPage() {
  if (dictionary_rows_.empty() || workstation_.Busy()) return;
  const HeadingRow& last = dictionary_rows_.back();
  // The current start is pushed before moving so that PreviousPage can return to it; the stack
  // grows by one entry per page turned.
  earlier_pages_.push_back(shown_start_);
  // The next page starts from the key of the last row shown, with the prefix in front as in
  // Refill.
  FillFrom(browser_.params().prefix + browser_.KeyText(last.mfn, last.tag, last.occurrence));
}

void AuthorityPage::PreviousPage() {
  if (earlier_pages_.empty() || workstation_.Busy()) return;
  const std::string start = earlier_pages_.back();
  // Popping before FillFrom keeps the Previous button in step: back on the first page the stack is
  // empty and the button is disabled.
  earlier_pages_.pop_back();
  FillFrom(start);
}

void AuthorityPage::SearchFragment() {
  if (workstation_.Busy()) return;
  const QString fragment = FragComboBox->currentText();
  // A non-empty fragment not yet in the list goes in at the top, so the combo lists the most
  // recent fragment first.
  if (!fragment.isEmpty() && FragComboBox->findText(fragment) < 0) FragComboBox->insertItem(0, fragment);
  const std::string database = browser_.params().database;
  const std::vector<std::string> words = FragmentWords(workstation_.resources(), database,
                                                       fragment.toStdString(), letters_);
  std::optional<std::vector<HeadingRow>> rows;
  // No words, or a Fragment call that returns nothing, both leave the grid empty and bring the
  // nothing-found message.
  if (!words.empty()) rows = browser_.Fragment(words);
  fragment_rows_ = rows ? std::move(*rows) : std::vector<HeadingRow>{};
  ShowRows(FragStringGrid, fragment_rows_);
  if (fragment_rows_.empty()) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(kNothingFound),
                               PromptIcon::kExclamation);
    return;
  }
  FragStringGrid->setFocus();
}

std::vector<HeadingRow>& AuthorityPage::RowsOf(QTableWidget* grid) {
  // Any grid other than the dictionary's maps to the fragment rows.
  return grid == TRMStringGrid ? dictionary_rows_ : fragment_rows_;
}

void AuthorityPage::ShowRows(TickGrid* grid, const std::vector<HeadingRow>& rows) {
  grid->setRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const HeadingRow& row = rows[i];
    // A row's tick comes from TickedTerms by heading text, so the same heading shows ticked on
    // both tabs.
    grid->SetRow(static_cast<int>(i), ticked_.IndexOfHeading(row.text) >= 0 ? 1 : 0, AuthorityKindLook(row.kind),
                 VocabularyText(row.text));
  }
  if (!rows.empty()) grid->selectRow(0);
}

void AuthorityPage::ToggleRow(QTableWidget* grid, int row) {
  const std::vector<HeadingRow>& rows = RowsOf(grid);
  // Rows out of range, such as currentRow -1 on an empty grid, are ignored, as is any toggle while
  // busy.
  if (row < 0 || static_cast<size_t>(row) >= rows.size() || workstation_.Busy()) return;
  const HeadingRow& heading = rows[static_cast<size_t>(row)];
  if (const int index = ticked_.IndexOfHeading(heading.text); index >= 0) {
    ticked_.RemoveAt(index);
  } else {
    // The ticked entry is keyed by the heading text; its term text is read from the browser at
    // kSeeTag for kind "1" and at kHeadingTag otherwise.
    const int tag = heading.kind == "1" ? kSeeTag : kHeadingTag;
    ticked_.Add(heading.text, browser_.TermText(heading.mfn, tag, heading.occurrence));
  }
  // Both grids are refreshed, since the toggled heading may also be shown on the other tab.
  RefreshTicks();
  emit tickedChanged();
}

void AuthorityPage::RefreshTicks() {
  for (TickGrid* grid : {TRMStringGrid, FragStringGrid}) {
    const std::vector<HeadingRow>& rows = RowsOf(grid);
    for (size_t i = 0; i < rows.size(); ++i)
      grid->SetTick(static_cast<int>(i), ticked_.IndexOfHeading(rows[i].text) >= 0 ? 1 : 0);
  }
  SelectedBitBtn->setText(TickedCounter(workstation_, ticked_.size()));
  // The accessible name follows the visible counter text.
  SelectedBitBtn->setAccessibleName(SelectedBitBtn->text());
}

bool AuthorityPage::eventFilter(QObject* watched, QEvent* event) {
  auto* grid = qobject_cast<QTableWidget*>(watched);
  // Only key presses on the two grids are handled here; everything else passes on.
  if (grid == nullptr || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // The tick key toggles the current row in either grid.
  if (IsTickKey(*key)) {
    ToggleRow(grid, grid->currentRow());
    return true;
  }
  if (grid != TRMStringGrid) return QWidget::eventFilter(watched, event);
  const int row = grid->currentRow();
  const bool up = key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp;
  const bool down = key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown;
  // In the dictionary grid, Up or Page Up in the first row turns back a page, and Down or Page
  // Down in the last row turns forward. This happens only while that way's button is enabled;
  // otherwise the grid moves as usual.
  if (up && row <= 0 && PrevTRMBitBtn->isEnabled()) {
    PreviousPage();
    return true;
  }
  if (down && row == grid->rowCount() - 1 && NextTRMBitBtn->isEnabled()) {
    NextPage();
    return true;
  }
  // Typing in the dictionary goes on in the key box.
  const QString text = key->text();
  // Printable text typed without Ctrl or Alt moves focus to the key box and is inserted at its
  // cursor. It restarts the typing pause, so the dictionary refills from the longer key.
  if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    KeyEdit->setFocus();
    KeyEdit->insert(text);
    key_timer_->start();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace talum
