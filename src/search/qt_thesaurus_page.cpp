/*
 * Builds the thesaurus page and handles its two views in a stack. The fragment page has a fragment
 * combo box, a Find button and a TickGrid of found terms. The hierarchy page is a QTreeWidget
 * whose nodes are read only when they are first expanded. SearchWords fills rows_ from a word
 * search, and BuildTop, Expand and ShowInHierarchy fill the tree from TezChildren and
 * BroaderChain. Ticks are kept in the shared TickedTerms, keyed by the upper-cased term text.
 * ToggleRow and ToggleNode change that set, and RefreshTicks copies it back into the grid, the
 * tree and the counter button. building_ is raised while the code itself changes tree items, so
 * their itemExpanded and itemChanged signals do not call back into Expand or ToggleNode.
 */
#include "search/qt_thesaurus_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "records/code_page.h"
#include "search/qt_search_pictures.h"
#include "search/qt_vocabulary_widgets.h"
#include "search/vocabulary_requests.h"
#include "search/vocabulary_words.h"
#include "station/message_numbers.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kFragmentCaption = 304;
constexpr int kHierarchyCaption = 720;
constexpr int kKeyLabel = 15;
constexpr int kKeyHint = 382;
constexpr int kKeyLength = 28;
constexpr int kFragmentLabel = 91;
constexpr int kFind = 718;
constexpr int kTree = 298;
constexpr int kCollapse = 721;
constexpr int kFullView = 227;
constexpr int kNothingFound = 154;
// Item data roles that hold a node's MFN and its depth, where the top level is depth 1.
constexpr int kMfnRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
// Text of the dummy child that marks a node whose children have not been read yet.
const QString kPlaceholder = QStringLiteral("@");

// The text cut to the length of the typed key, compared byte by byte.
bool NotBefore(const std::string& text, const std::string& typed) {
  // Compares only the first typed.size() bytes of `text`, or all of it when it is shorter, and
  // reports whether that part does not sort before `typed`. "CAT" against "CAR" gives true, while
  // "CA" against "CAR" gives false because the shorter text sorts first. The order is by UTF-8
  // byte values.
  return text.compare(0, typed.size(), typed) >= 0;
}

}  // namespace

ThesaurusPage::ThesaurusPage(Workstation& workstation, TickedTerms& ticked, QWidget* parent)
    : QWidget(parent), workstation_(workstation), ticked_(ticked) {
  setObjectName("TezPage");
  TezKeyEdit = new QLineEdit(this);
  TezKeyEdit->setObjectName("TezKeyEdit");
  TezKeyEdit->setMaxLength(kKeyLength);
  TezKeyEdit->setToolTip(MessageRef(kKeyHint));
  TezKeyEdit->setAccessibleName(VocabularyText(workstation_.Message(kKeyLabel)));
  TezSelectedBitBtn = new QPushButton(this);
  TezSelectedBitBtn->setObjectName("TezSelectedBitBtn");
  TezSelectedBitBtn->setAutoDefault(false);
  TezCompleteBitBtn = MakeVocabularyButton(this, "TezCompleteBitBtn", kFullView);
  TezTreeBitBtn = MakeVocabularyButton(this, "TezTreeBitBtn", kTree);

  TezPageControl = new QStackedWidget(this);
  TezPageControl->setObjectName("TezPageControl");
  auto* fragment = new QWidget;
  TezFragComboBox = new QComboBox(fragment);
  TezFragComboBox->setObjectName("TezFragComboBox");
  TezFragComboBox->setEditable(true);
  // Enter does not add the text to the list here, because SearchWords inserts new fragments
  // itself.
  TezFragComboBox->setInsertPolicy(QComboBox::NoInsert);
  TezFragComboBox->setAccessibleName(VocabularyText(workstation_.Message(kFragmentLabel)));
  TezFragBitBtn = MakeVocabularyButton(fragment, "TezFragBitBtn", kFind);
  TezFragStringGrid =
      new TickGrid(workstation_, fragment, "TezFragStringGrid", VocabularyText(workstation_.Message(kFragmentCaption)));
  auto* fragment_layout = new QGridLayout(fragment);
  fragment_layout->setContentsMargins(0, 0, 0, 0);
  fragment_layout->addWidget(MakeBuddyLabel(fragment, kFragmentLabel, TezFragComboBox), 0, 0);
  fragment_layout->addWidget(TezFragComboBox, 0, 1);
  fragment_layout->addWidget(TezFragBitBtn, 0, 2);
  fragment_layout->addWidget(TezFragStringGrid, 1, 0, 1, 3);
  fragment_layout->setColumnStretch(1, 1);
  // The fragment page is added first and the tree second, so the stack indices match the Page
  // values used by page() and ShowPage.
  TezPageControl->addWidget(fragment);

  TezTreeView = new QTreeWidget;
  TezTreeView->setObjectName("TezTreeView");
  TezTreeView->setAccessibleName(VocabularyText(workstation_.Message(kHierarchyCaption)));
  TezTreeView->setHeaderHidden(true);
  TezTreeView->setColumnCount(1);
  TezPageControl->addWidget(TezTreeView);

  auto* key_row = new QHBoxLayout;
  key_row->addWidget(MakeBuddyLabel(this, kKeyLabel, TezKeyEdit));
  key_row->addWidget(TezKeyEdit, 1);
  key_row->addWidget(TezSelectedBitBtn);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(TezTreeBitBtn);
  buttons->addWidget(TezCompleteBitBtn);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(key_row);
  layout->addWidget(TezPageControl, 1);
  layout->addLayout(buttons);

  TezFragStringGrid->installEventFilter(this);
  // A single click toggles a row only in the tick column, but a double click toggles it from any
  // column.
  connect(TezFragStringGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column == 0) ToggleRow(row);
  });
  connect(TezFragStringGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleRow(row); });
  connect(TezFragStringGrid, &QTableWidget::currentCellChanged, this, [this] { RowChosen(); });
  // itemExpanded and itemChanged also fire for changes the code makes itself, which building_
  // filters out.
  connect(TezTreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    if (!building_) Expand(node);
  });
  connect(TezTreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
    if (!building_) ToggleNode(node);
  });
  connect(TezFragBitBtn, &QPushButton::clicked, this, &ThesaurusPage::SearchWords);
  connect(TezFragComboBox->lineEdit(), &QLineEdit::returnPressed, this, &ThesaurusPage::SearchWords);
  connect(TezKeyEdit, &QLineEdit::textEdited, this, &ThesaurusPage::KeyTyped);
  connect(TezTreeBitBtn, &QPushButton::clicked, this, &ThesaurusPage::TreeClick);
  connect(TezCompleteBitBtn, &QPushButton::clicked, this, [this] {
    // The full view is requested only for a real record with an MFN above 0.
    if (const int mfn = CurrentMfn(); mfn > 0) emit fullViewRequested(mfn);
  });
  connect(TezSelectedBitBtn, &QPushButton::clicked, this, [this] {
    if (ticked_.size() > 0) emit listRequested();
  });
  setTabOrder(TezKeyEdit, TezSelectedBitBtn);
  setTabOrder(TezSelectedBitBtn, TezFragComboBox);
  setTabOrder(TezFragComboBox, TezFragBitBtn);
  setTabOrder(TezFragBitBtn, TezFragStringGrid);
  setTabOrder(TezFragStringGrid, TezTreeView);
  setTabOrder(TezTreeView, TezTreeBitBtn);
  setTabOrder(TezTreeBitBtn, TezCompleteBitBtn);
  // At this point the grid and the tree are empty, so this only sets the counter text on the
  // selected button.
  RefreshTicks();
}

// A new search object is made from the engine on every call.
TezSearch ThesaurusPage::Search() { return ServerThesaurusSearch(workstation_.engine()); }

ThesaurusPage::Page ThesaurusPage::page() const { return static_cast<Page>(TezPageControl->currentIndex()); }

void ThesaurusPage::ShowPage(Page page) {
  TezPageControl->setCurrentIndex(page);
  // The tree button reads Tree on the fragment page and Collapse on the hierarchy page, where
  // pressing it rebuilds the top.
  TezTreeBitBtn->setText(VocabularyText(workstation_.Message(page == kFragmentPage ? kTree : kCollapse)));
  TezTreeBitBtn->setAccessibleName(TezTreeBitBtn->text());
  // On the fragment page the button is enabled only when the current row is a descriptor, while on
  // the hierarchy page it is always enabled.
  if (page == kFragmentPage) RowChosen();
  else TezTreeBitBtn->setEnabled(true);
}

void ThesaurusPage::Prepare(int select_level, const LetterSet* letters) {
  select_level_ = select_level;
  // Only the pointer is kept, so the letter set has to outlive the searches that SearchWords later
  // runs with it.
  letters_ = letters;
  rows_.clear();
  ShowRows();
  ShowPage(kFragmentPage);
  TezKeyEdit->clear();
  RefreshTicks();
}

void ThesaurusPage::SearchWords() {
  if (workstation_.Busy()) return;
  const QString fragment = TezFragComboBox->currentText();
  // A new non-empty fragment is put at the top of the history, and an exact repeat is not added
  // again.
  if (!fragment.isEmpty() && TezFragComboBox->findText(fragment) < 0) TezFragComboBox->insertItem(0, fragment);
  const std::vector<std::string> words =
      FragmentWords(workstation_.resources(), kThesaurus, fragment.toStdString(), letters_);
  // A fragment that yields no words gives an empty result without running a search.
  rows_ = words.empty() ? std::vector<TezTerm>{} : TezRows(Search()(FragmentExpression(words)));
  ShowPage(kFragmentPage);
  ShowRows();
  if (rows_.empty()) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(kNothingFound),
                               PromptIcon::kExclamation);
    return;
  }
  TezFragStringGrid->setFocus();
}

void ThesaurusPage::ShowRows() {
  TezFragStringGrid->setRowCount(static_cast<int>(rows_.size()));
  for (size_t i = 0; i < rows_.size(); ++i) {
    const TezTerm& term = rows_[i];
    // The tick is -1 for a level that cannot be ticked, which leaves no box, and otherwise 1 or 0
    // by whether the upper-cased term is in the ticked set.
    const int tick = !TezTickable(term.level, select_level_)             ? -1
                     : ticked_.IndexOfTerm(Utf8UpperCase(term.term)) >= 0 ? 1
                                                                          : 0;
    TezFragStringGrid->SetRow(static_cast<int>(i), tick, ThesaurusKindLook(term.kind), VocabularyText(term.term));
  }
  if (!rows_.empty()) TezFragStringGrid->selectRow(0);
  // Called directly as well, so the tree button also gets updated when there are no rows.
  RowChosen();
}

void ThesaurusPage::RowChosen() {
  if (page() != kFragmentPage) return;
  const int row = TezFragStringGrid->currentRow();
  // Both conditions must hold for the button to be enabled: the kind is among the descriptor kinds
  // and the term is flagged as a descriptor.
  const bool descriptor = row >= 0 && static_cast<size_t>(row) < rows_.size() &&
                          rows_[static_cast<size_t>(row)].kind <= kLastDescriptorKind &&
                          rows_[static_cast<size_t>(row)].descriptor;
  TezTreeBitBtn->setEnabled(descriptor);
}

QTreeWidgetItem* ThesaurusPage::MakeNode(const TezTerm& term, int depth) {
  // The upper-cased text is the node's key everywhere else. Expand passes it to TezChildren, the
  // ticked set stores it, and KeyTyped and ShowInHierarchy compare against it.
  auto* node = new QTreeWidgetItem(QStringList{VocabularyText(Utf8UpperCase(term.term))});
  node->setData(0, kMfnRole, term.mfn);
  node->setData(0, kDepthRole, depth);
  // The dummy child makes the tree show an expand arrow before the real children are known.
  node->addChild(new QTreeWidgetItem(QStringList{kPlaceholder}));
  // Until it is expanded every node may have children; the picture tells those
  // that do (the others keep its room empty, so that the texts stand in line).
  node->setIcon(0, QIcon(RowKindPicture(term.has_narrower ? KindPicture::kNarrower : KindPicture::kNone)));
  // Nodes above the selection level get no tick box.
  node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  // The depth has to be stored before this line, because NodeTickable reads it from the item.
  if (NodeTickable(node)) {
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(0, ticked_.IndexOfTerm(node->text(0).toStdString()) >= 0 ? Qt::Checked : Qt::Unchecked);
  }
  return node;
}

bool ThesaurusPage::NodeTickable(const QTreeWidgetItem* node) const {
  return TezTickable(node->data(0, kDepthRole).toInt(), select_level_);
}

void ThesaurusPage::BuildTop() {
  if (workstation_.Busy()) return;
  building_ = true;
  TezTreeView->clear();
  // The top terms are the children of the empty text, and they sit at depth 1.
  for (const TezTerm& term : TezChildren(Search(), "")) TezTreeView->addTopLevelItem(MakeNode(term, 1));
  building_ = false;
  // The first node is selected only after building_ is lowered.
  if (TezTreeView->topLevelItemCount() > 0) TezTreeView->setCurrentItem(TezTreeView->topLevelItem(0));
  ShowPage(kHierarchyPage);
}

void ThesaurusPage::Expand(QTreeWidgetItem* node) {
  if (node == nullptr || workstation_.Busy()) return;
  building_ = true;
  // A node is unread when its only child is the placeholder and that child has no MFN. Real
  // children always carry an MFN, so a term whose text happens to equal the placeholder is not
  // mistaken for it.
  if (node->childCount() == 1 && node->child(0)->text(0) == kPlaceholder &&
      node->child(0)->data(0, kMfnRole).isNull()) {
    delete node->takeChild(0);
    const int depth = node->data(0, kDepthRole).toInt() + 1;
    for (const TezTerm& term : TezChildren(Search(), node->text(0).toStdString()))
      node->addChild(MakeNode(term, depth));
    // A node with no children loses its expand arrow.
    if (node->childCount() == 0) node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
  }
  // Already-read nodes are only opened. The itemExpanded signal this sends is ignored because
  // building_ is still set.
  node->setExpanded(true);
  building_ = false;
  TezTreeView->setCurrentItem(node);
}

bool ThesaurusPage::ShowInHierarchy(const TezTerm& term) {
  if (term.mfn <= 0 || workstation_.Busy()) return false;
  const std::vector<std::string> chain = BroaderChain(Search(), term);
  BuildTop();
  QTreeWidgetItem* reached = nullptr;
  size_t walked = 0;
  // Each chain entry is looked for among the children of the node reached so far, starting from
  // the top level. For the chain {A, B, C}, the code finds A at the top and expands it, finds B
  // under A and expands it, then finds C and does not expand it, so walked is 3 and the result is
  // true. If B is missing, the loop stops with A selected, walked is 1 and the result is false.
  for (const std::string& text : chain) {
    const int count = reached ? reached->childCount() : TezTreeView->topLevelItemCount();
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < count && next == nullptr; ++i) {
      QTreeWidgetItem* node = reached ? reached->child(i) : TezTreeView->topLevelItem(i);
      if (node->text(0).toStdString() == text) next = node;
    }
    if (next == nullptr) break;
    reached = next;
    if (++walked < chain.size()) Expand(reached);
  }
  if (reached) TezTreeView->setCurrentItem(reached);
  ShowPage(kHierarchyPage);
  TezTreeView->setFocus();
  return walked == chain.size();
}

void ThesaurusPage::TreeClick() {
  if (page() == kHierarchyPage) {
    BuildTop();
    return;
  }
  const int row = TezFragStringGrid->currentRow();
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  const TezTerm& term = rows_[static_cast<size_t>(row)];
  // A row that is not a descriptor does nothing here.
  if (term.descriptor) ShowInHierarchy(term);
}

int ThesaurusPage::CurrentMfn() const {
  if (page() == kHierarchyPage) {
    const QTreeWidgetItem* node = TezTreeView->currentItem();
    return node ? node->data(0, kMfnRole).toInt() : 0;
  }
  const int row = TezFragStringGrid->currentRow();
  return row >= 0 && static_cast<size_t>(row) < rows_.size() ? rows_[static_cast<size_t>(row)].mfn : 0;
}

void ThesaurusPage::ToggleRow(int row) {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  const TezTerm& term = rows_[static_cast<size_t>(row)];
  // Rows whose level cannot be ticked ignore both clicks and the tick key.
  if (!TezTickable(term.level, select_level_)) return;
  ticked_.ToggleTerm(Utf8UpperCase(term.term));
  RefreshTicks();
  emit tickedChanged();
}

void ThesaurusPage::ToggleNode(QTreeWidgetItem* node) {
  if (node == nullptr) return;
  const std::string term = node->text(0).toStdString();
  // itemChanged fires for every data change, not only a change in the check. The comparison at the
  // check below turns text, icon or repeated changes into no-ops.
  const bool wanted = node->checkState(0) == Qt::Checked;
  if (!NodeTickable(node)) {
    // A node above the selection level keeps no tick.
    building_ = true;
    // Removing the check-state data removes the box. building_ keeps the resulting itemChanged
    // from coming back here.
    node->setData(0, Qt::CheckStateRole, QVariant());
    building_ = false;
    return;
  }
  if (wanted == (ticked_.IndexOfTerm(term) >= 0)) return;
  ticked_.ToggleTerm(term);
  RefreshTicks();
  emit tickedChanged();
}

void ThesaurusPage::RefreshTicks() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    // Rows that cannot be ticked are skipped, so their cells stay without a box.
    if (!TezTickable(rows_[i].level, select_level_)) continue;
    TezFragStringGrid->SetTick(static_cast<int>(i), ticked_.IndexOfTerm(Utf8UpperCase(rows_[i].term)) >= 0 ? 1 : 0);
  }
  building_ = true;
  for (QTreeWidgetItemIterator it(TezTreeView); *it; ++it) {
    QTreeWidgetItem* node = *it;
    // Only nodes that have a tick box are updated from the ticked set.
    if (node->flags() & Qt::ItemIsUserCheckable)
      node->setCheckState(0, ticked_.IndexOfTerm(node->text(0).toStdString()) >= 0 ? Qt::Checked : Qt::Unchecked);
  }
  building_ = false;
  TezSelectedBitBtn->setText(TickedCounter(workstation_, ticked_.size()));
  TezSelectedBitBtn->setAccessibleName(TezSelectedBitBtn->text());
}

void ThesaurusPage::KeyTyped() {
  // The typed key is upper-cased so that it matches the upper-cased terms and node texts.
  const std::string typed = Utf8UpperCase(TezKeyEdit->text().toStdString());
  if (page() == kFragmentPage) {
    if (rows_.empty()) return;
    // The last row is chosen when every term sorts before the key. For the rows ALPHA, BETA and
    // GAMMA, typing C selects GAMMA, and typing Z also selects GAMMA, as the last row.
    int chosen = static_cast<int>(rows_.size()) - 1;
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (NotBefore(Utf8UpperCase(rows_[i].term), typed)) {
        chosen = static_cast<int>(i);
        break;
      }
    }
    TezFragStringGrid->selectRow(chosen);
    return;
  }
  // In the hierarchy the key searches only the current node's siblings, or the top level when
  // there is no current node or it is a top term. When nothing matches, the current node stays as
  // it is.
  const QTreeWidgetItem* current = TezTreeView->currentItem();
  QTreeWidgetItem* parent = current ? current->parent() : nullptr;
  const int count = parent ? parent->childCount() : TezTreeView->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* node = parent ? parent->child(i) : TezTreeView->topLevelItem(i);
    if (NotBefore(node->text(0).toStdString(), typed)) {
      TezTreeView->setCurrentItem(node);
      return;
    }
  }
}

bool ThesaurusPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TezFragStringGrid && event->type() == QEvent::KeyPress &&
      IsTickKey(*static_cast<QKeyEvent*>(event))) {
    ToggleRow(TezFragStringGrid->currentRow());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace talum
