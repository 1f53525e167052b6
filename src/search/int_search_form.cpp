/*
 * Dialog where the reader picks one of the open database's search sources, ticks headings or terms
 * on that source's page, and runs one combined search. The authority, thesaurus and tree pages and
 * the full views share the ticked_ set; every change to it reaches TickedChanged, which refreshes
 * all pages and drops the shown result. SetDatabase must come before Open, since Open and
 * ChooseSource need the settings. RunClick passes the composed search to the record hook. The
 * result and the display button stay valid only while the focus is on the display or cancel
 * button.
 */
#include "search/int_search_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "search/athr_full_form.h"
#include "search/qt_authority_page.h"
#include "search/qt_thesaurus_page.h"
#include "search/qt_tree_page.h"
#include "search/qt_vocabulary_widgets.h"
#include "search/query_messages.h"
#include "search/tez_full_form.h"
#include "search/ticked_list_form.h"
#include "station/message_numbers.h"
#include "station/profile_keys.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {
namespace {

// Message numbers of the window's texts.
constexpr int kCaption = 828;
constexpr int kSourceLabel = 7;
constexpr int kLogic = 36;
// Indexed by the operator button id, which RunClick passes on as the operator.
constexpr int kOperatorWords[] = {37, 38, 39};
constexpr int kDisplayButton = 89;
constexpr int kCancel = 90;

}  // namespace

TIntSearchForm::TIntSearchForm(Workstation& workstation, Hooks hooks, QWidget* parent)
    : QDialog(parent), workstation_(workstation), hooks_(std::move(hooks)) {
  setObjectName("IntSearchForm");
  setWindowTitle(MessageRef(kCaption));
  IntSearchComboBox = new QComboBox(this);
  IntSearchComboBox->setObjectName("IntSearchComboBox");
  IntSearchComboBox->setAccessibleName(VocabularyText(workstation_.Message(kSourceLabel)));
  auto* source_row = new QHBoxLayout;
  source_row->addWidget(MakeBuddyLabel(this, kSourceLabel, IntSearchComboBox));
  source_row->addWidget(IntSearchComboBox, 1);

  IntPageControl = new QStackedWidget(this);
  IntPageControl->setObjectName("IntPageControl");
  authority_ = new AuthorityPage(workstation_, ticked_);
  thesaurus_ = new ThesaurusPage(workstation_, ticked_);
  empty_page_ = new QWidget;
  tree_ = new TreePage(workstation_, ticked_);
  // Pages in the order of the source types.
  for (QWidget* page : {static_cast<QWidget*>(authority_), static_cast<QWidget*>(thesaurus_), empty_page_,
                        static_cast<QWidget*>(tree_)})
    IntPageControl->addWidget(page);

  auto* logic_box = new QGroupBox(MessageRef(kLogic), this);
  logic_box->setObjectName("IntLogicGroup");
  logic_ = new QButtonGroup(this);
  auto* logic_layout = new QHBoxLayout(logic_box);
  for (int i = 0; i < 3; ++i) {
    auto* item = new QRadioButton(MessageRef(kOperatorWords[i]), logic_box);
    item->setObjectName(QStringLiteral("IntLogicItem%1").arg(i));
    logic_->addButton(item, i);
    logic_layout->addWidget(item);
  }
  // Exactly one operator is checked from the start, so checkedId is never below 0 after this.
  logic_->button(0)->setChecked(true);

  IntRezultLabel = new QLabel(this);
  IntRezultLabel->setObjectName("IntRezultLabel");
  QFont bold = IntRezultLabel->font();
  bold.setBold(true);
  IntRezultLabel->setFont(bold);
  IntRunBitBtn = MakeVocabularyButton(this, "IntRunBitBtn", msg::kSearch);
  IntDisplayBitBtn = MakeVocabularyButton(this, "IntDisplayBitBtn", kDisplayButton);
  IntDisplayBitBtn->setEnabled(false);
  IntCancelBitBtn = MakeVocabularyButton(this, "IntCancelBitBtn", kCancel);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(logic_box);
  buttons->addWidget(IntRezultLabel, 1);
  for (QPushButton* button : {IntRunBitBtn, IntDisplayBitBtn, IntCancelBitBtn}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(source_row);
  layout->addWidget(IntPageControl, 1);
  layout->addLayout(buttons);
  resize(760, 560);

  // The full views get the shared ticked set, so they can change the ticks.
  ticked_list_ = new TTickedListForm(workstation_, this);
  tez_full_ = new TTezFullForm(workstation_, ticked_, this);
  athr_full_ = new TAthrFullForm(workstation_, ticked_, this);

  connect(IntSearchComboBox, &QComboBox::activated, this, &TIntSearchForm::ChooseSource);
  connect(IntRunBitBtn, &QPushButton::clicked, this, &TIntSearchForm::RunClick);
  connect(IntDisplayBitBtn, &QPushButton::clicked, this, [this] { done(kDisplay); });
  connect(IntCancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(logic_, &QButtonGroup::idClicked, this, &TIntSearchForm::ForgetResult);
  connect(authority_, &AuthorityPage::tickedChanged, this, &TIntSearchForm::TickedChanged);
  connect(thesaurus_, &ThesaurusPage::tickedChanged, this, &TIntSearchForm::TickedChanged);
  connect(tree_, &TreePage::tickedChanged, this, &TIntSearchForm::TickedChanged);
  connect(authority_, &AuthorityPage::listRequested, this, &TIntSearchForm::ShowTickedList);
  connect(thesaurus_, &ThesaurusPage::listRequested, this, &TIntSearchForm::ShowTickedList);
  connect(tree_, &TreePage::listRequested, this, &TIntSearchForm::ShowTickedList);
  connect(thesaurus_, &ThesaurusPage::fullViewRequested, this, [this](int mfn) {
    tez_full_->Open(mfn, thesaurus_->selectLevel());
    // The full view may have changed the ticks, so the pages are refreshed afterwards.
    TickedChanged();
  });
  connect(authority_, &AuthorityPage::fullViewRequested, this, [this](int mfn, const std::string& text) {
    athr_full_->Open(authority_->browser(), mfn, text,
                     [this](const std::string& key) { authority_->ShowInDictionary(key); });
    TickedChanged();
  });
  connect(tez_full_, &TTezFullForm::showInTree, this, [this](const TezTerm& term) {
    thesaurus_->ShowInHierarchy(term);
  });
  setTabOrder(IntSearchComboBox, IntPageControl);
  // Only these two buttons are filtered: eventFilter drops the result when the focus leaves them.
  IntDisplayBitBtn->installEventFilter(this);
  IntCancelBitBtn->installEventFilter(this);

  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(VocabularyText(workstation_.files().fonts.face)));
}

TIntSearchForm::~TIntSearchForm() = default;

void TIntSearchForm::SetDatabase(const std::string& database, const SearchSettings& settings) {
  database_ = database;
  settings_ = &settings;
  IntSearchComboBox->clear();
  for (const SearchSource& source : settings.sources) IntSearchComboBox->addItem(VocabularyText(source.name));
  // No source is chosen, so the next Open starts on the first one.
  IntSearchComboBox->setCurrentIndex(-1);
  ticked_.Clear();
  ForgetResult();
}

void TIntSearchForm::ResetForReader() {
  logic_->button(0)->setChecked(true);
  IntSearchComboBox->setCurrentIndex(-1);
  authority_->fragmentBox()->clear();
  thesaurus_->fragmentBox()->clear();
}

const SearchSource* TIntSearchForm::Source() const {
  const int index = IntSearchComboBox->currentIndex();
  // Null before SetDatabase, with no source chosen, or for an index beyond the settings' sources.
  if (settings_ == nullptr || index < 0 || static_cast<size_t>(index) >= settings_->sources.size()) return nullptr;
  return &settings_->sources[static_cast<size_t>(index)];
}

int TIntSearchForm::Open() {
  // Returns 0 without showing the window when the workstation is busy or the database has no
  // sources.
  if (workstation_.Busy() || settings_ == nullptr || settings_->sources.empty()) return 0;
  // Each opening starts with nothing ticked, on the source chosen last (the
  // first one at the first opening).
  QMetaObject::invokeMethod(
      this, [this] { ChooseSource(std::max(IntSearchComboBox->currentIndex(), 0)); }, Qt::QueuedConnection);
  // done(kDisplay) or reject ends exec; reject gives 0.
  return exec();
}

void TIntSearchForm::ChooseSource(int index) {
  if (settings_ == nullptr || index < 0 || static_cast<size_t>(index) >= settings_->sources.size() ||
      workstation_.Busy())
    return;
  IntSearchComboBox->setCurrentIndex(index);
  const SearchSource& source = settings_->sources[static_cast<size_t>(index)];
  ticked_.Clear();
  ForgetResult();
  // Relies on the pages being added in the order of the source types.
  IntPageControl->setCurrentIndex(static_cast<int>(source.type));
  // The letters are passed only when the alphabet table has set some.
  const LetterSet* letters = letters_.any() ? &letters_ : nullptr;
  switch (source.type) {
    case SourceType::kAuthority: {
      // A portion factor below 1 is a bad setting: it takes its default.
      int portion_factor = Read(workstation_.profile(), profile::kMaxBriefPortion);
      if (portion_factor < 1) portion_factor = profile::kMaxBriefPortion.fallback;
      authority_->Prepare(ParseAuthorityParams(source.data), portion_factor, letters);
      break;
    }
    case SourceType::kThesaurus:
      // A negative select level from the profile is taken as 0.
      thesaurus_->Prepare(std::max(Read(workstation_.profile(), profile::kTezSelectLevel), 0), letters);
      // The database's own first source shows its hierarchy at once.
      if (index == 0) thesaurus_->BuildTop();
      break;
    case SourceType::kTree:
      tree_->Prepare(ParseTreeParams(source.data), database_);
      break;
    case SourceType::kEmpty:
      break;
  }
  TickedChanged();
}

void TIntSearchForm::ShowTickedList() {
  const SearchSource* source = Source();
  // Nothing happens with no source chosen or nothing ticked.
  if (source == nullptr || ticked_.size() == 0) return;
  switch (source->type) {
    case SourceType::kAuthority:
      ticked_list_->Open(TTickedListForm::Kind::kHeadings, ticked_,
                         [this](const std::string& heading) { authority_->ShowInDictionary(heading); });
      break;
    case SourceType::kThesaurus:
      ticked_list_->Open(TTickedListForm::Kind::kThesaurus, ticked_, [this](const std::string& term) {
        // Nothing happens when the thesaurus holds no record of exactly this term.
        const TezTerm found = FindTezTerm(thesaurus_->Search(), term);
        if (found.mfn > 0) thesaurus_->ShowInHierarchy(found);
      });
      break;
    case SourceType::kTree:
      ticked_list_->Open(TTickedListForm::Kind::kTree, ticked_,
                         [this](const std::string& entry) { tree_->SelectText(VocabularyText(entry)); });
      break;
    case SourceType::kEmpty:
      break;
  }
  // The list may have changed the ticks, so the pages are refreshed and the result dropped.
  TickedChanged();
}

void TIntSearchForm::TickedChanged() {
  // All three pages show the same ticked set, so each one redraws its ticks.
  authority_->RefreshTicks();
  thesaurus_->RefreshTicks();
  tree_->RefreshTicks();
  ForgetResult();
}

bool TIntSearchForm::eventFilter(QObject* watched, QEvent* event) {
  // The result stands while the focus stays on the display or cancel button,
  // where a run leaves it; the reader going on elsewhere in the window forgets it.
  if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    const QWidget* next = QApplication::focusWidget();
    if (next != nullptr && next->window() == this && next != IntDisplayBitBtn && next != IntCancelBitBtn)
      ForgetResult();
  }
  // Returns the base result, so the focus event still reaches the button.
  return QDialog::eventFilter(watched, event);
}

QString TIntSearchForm::resultText() const { return IntRezultLabel->text(); }

void TIntSearchForm::ForgetResult() {
  IntRezultLabel->clear();
  // Display stays disabled while no result is shown, so it never opens stale hits.
  IntDisplayBitBtn->setEnabled(false);
}

void TIntSearchForm::RunClick() {
  const SearchSource* source = Source();
  // Needs a chosen source, at least one tick, an idle workstation and a record hook.
  if (source == nullptr || ticked_.size() == 0 || workstation_.Busy() || !hooks_.record) return;
  std::array<std::string, 3> words;
  for (size_t i = 0; i < words.size(); ++i) words[i] = workstation_.Message(kOperatorWords[i]);
  const SourceSearch search = ComposeSourceSearch(ticked_.terms(), std::max(logic_->checkedId(), 0), *source,
                                                  tree_->params().separator, words, settings_->min_highlight_length);
  const int hits = hooks_.record({search.description, search.expression, search.highlight_words, -1});
  // A failed run (-1) leaves the label and display button as they were.
  if (hits < 0) return;
  IntRezultLabel->setText(VocabularyText(workstation_.Message(msg::kFound) + " " + std::to_string(hits)));
  if (hits == 0) {
    // With no hits the display button stays disabled, and the focus goes to cancel.
    IntCancelBitBtn->setFocus();
    return;
  }
  IntDisplayBitBtn->setEnabled(true);
  // The focus is on display, so eventFilter keeps the result until the reader moves elsewhere.
  IntDisplayBitBtn->setFocus();
}

}  // namespace talum
