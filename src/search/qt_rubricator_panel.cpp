/*
 * Builds and drives the rubricator page: a stacked widget holding the rubric tree and a table page
 * for see-also and fragment results, a row of buttons and a key field. The tree's contents come
 * from a RubricTree over an EngineRubricSource; FillTree rebuilds the whole list from
 * tree_->items() after every open, close or locate, so list rows and item indexes match. SeeAlso
 * and Fragment put their rubrics in the table through FillTable, which also enables the page
 * switch and shows the table. A chosen code leaves through the take_code_ callback. Printable keys
 * typed in the tree or table are moved by the event filter into the key field, and typing there
 * locates the code after a pause.
 */
#include "search/qt_rubricator_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "search/qt_rubric_views.h"
#include "search/qt_search_pictures.h"
#include "search/rub_frag_form.h"
#include "station/message_numbers.h"
#include "station/workstation.h"

namespace talum {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

constexpr int kSeeAlsoLabel = 19;
constexpr int kTableSwitch = 26;       // the switch's caption on the tree page
constexpr int kNoFragmentRubrics = 154;
constexpr int kTreeSwitch = 298;       // ... and on the table page, after a blank
constexpr int kFragmentLabel = 304;
constexpr int kCountHeader = 175;
constexpr int kCodeHeader = 178;
constexpr int kRubricHeader = 179;
constexpr int kSeeAlsoMark = 803;
constexpr int kSeeAlsoColumn = 2;
constexpr int kCellMargins = 12;  // pixels around a cell's text

// The hint serves both as tool tip and as accessible name.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const char* hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  return button;
}

}  // namespace

RubricatorPanel::RubricatorPanel(Workstation& workstation, QWidget* page,
                                 std::function<void(const std::string&)> take_code, QObject* parent)
    : QObject(parent), workstation_(workstation), take_code_(std::move(take_code)) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  RubPages = new QStackedWidget(page);
  RubPages->setObjectName("RubPageControl");
  RubListBox = new RubricList;
  RubListBox->setObjectName("RubListBox");
  RubListBox->setAccessibleName("@298");
  // Parented to the list so it is destroyed with it; kept in tree_delegate_ so ApplyProfile can
  // set its level width.
  tree_delegate_ = new RubricItemDelegate(RubListBox);
  RubListBox->setItemDelegate(tree_delegate_);
  RubListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Pressing the mouse on an item and moving it drags the rubric's code into the query.
  RubListBox->setDragEnabled(true);
  RubListBox->setDragDropMode(QAbstractItemView::DragOnly);
  RubPages->addWidget(RubListBox);
  TablePage = new QWidget;
  TablePage->setObjectName("RubGridPage");
  auto* table_layout = new QVBoxLayout(TablePage);
  table_layout->setContentsMargins(0, 0, 0, 0);
  auto* source_row = new QHBoxLayout;
  RubLabel = new QLabel(TablePage);
  RubEdit = new QLineEdit(TablePage);
  RubEdit->setObjectName("RubEdit");
  // Shows what the table holds (the see-also source rubric or the fragment words); read-only and
  // without focus, so Tab never stops on it.
  RubEdit->setReadOnly(true);
  RubEdit->setFocusPolicy(Qt::NoFocus);
  RubLabel->setBuddy(RubEdit);
  source_row->addWidget(RubLabel);
  source_row->addWidget(RubEdit, 1);
  table_layout->addLayout(source_row);
  // Four columns: count, code, see-also mark and text; the text column is addressed as 3 in
  // SeeAlso and FillTable.
  RubGrid = new RubricTable(0, 4, TablePage);
  RubGrid->setObjectName("RubGrid");
  RubGrid->setHorizontalHeaderLabels({Text(workstation_.Message(kCountHeader)), Text(workstation_.Message(kCodeHeader)),
                                      QString(), Text(workstation_.Message(kRubricHeader))});
  auto* see_also_header = RubGrid->horizontalHeaderItem(kSeeAlsoColumn);
  see_also_header->setIcon(SeeAlsoPicture());
  see_also_header->setToolTip(Text(workstation_.Message(kSeeAlsoMark)));
  see_also_header->setData(Qt::AccessibleTextRole, see_also_header->toolTip());
  RubGrid->setDragEnabled(true);
  RubGrid->setDragDropMode(QAbstractItemView::DragOnly);
  RubGrid->verticalHeader()->hide();
  RubGrid->horizontalHeader()->setStretchLastSection(true);
  RubGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  RubGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  RubGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RubGrid->setTabKeyNavigation(false);
  // The font's base size is used as a character width; the count column gets at least five
  // characters or the header's own hint, whichever is wider.
  const int character = workstation_.files().fonts.base_size;
  RubGrid->setColumnWidth(RubricTable::kCountColumn,
                          std::max(5 * character, RubGrid->horizontalHeader()->sectionSizeHint(RubricTable::kCountColumn)));
  RubGrid->setColumnWidth(RubricTable::kCodeColumn, 7 * character);
  RubGrid->setColumnWidth(kSeeAlsoColumn, std::max(2 * character, 24));
  RubGrid->setAccessibleName("@26");
  table_layout->addWidget(RubGrid, 1);
  RubPages->addWidget(TablePage);
  layout->addWidget(RubPages, 1);

  auto* buttons = new QHBoxLayout;
  RubLookBitBtn = Button(page, "RubLookBitBtn", QString(), "@23");
  RubLookBitBtn->setIcon(SeeAlsoPicture());
  RubOutBitBtn = Button(page, "RubOutBitBtn", "@26", "@26");
  RubUpDownBitBtn = Button(page, "RubUpDownBitBtn", QString(), "@22");
  RubUpDownBitBtn->setIcon(RubricStatePicture(RubricState::kClosed));
  RubFragBitBtn = Button(page, "RubFragBitBtn", QString(), "@24");
  RubFragBitBtn->setIcon(FragmentSearchPicture());
  RubSelectBitBtn = Button(page, "RubSelectBitBtn", "@18", "@18");
  for (QPushButton* button : {RubLookBitBtn, RubOutBitBtn, RubUpDownBitBtn, RubFragBitBtn, RubSelectBitBtn})
    buttons->addWidget(button);
  auto* key_label = new QLabel(QStringLiteral("&Ключ:"), page);
  RubFindKeyEdit = new QLineEdit(page);
  RubFindKeyEdit->setObjectName("RubFindKeyEdit");
  RubFindKeyEdit->setAccessibleName(QStringLiteral("Ключ"));
  // The key accepts only digits and dots, the characters of a rubric code.
  RubFindKeyEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), RubFindKeyEdit));
  key_label->setBuddy(RubFindKeyEdit);
  buttons->addWidget(key_label);
  buttons->addWidget(RubFindKeyEdit, 1);
  layout->addLayout(buttons);
  // The switch stays disabled until a table has been filled; Switch does nothing while it is
  // disabled.
  RubOutBitBtn->setEnabled(false);

  frag_form_ = new TRubFragForm(workstation_, page);
  KeyTimer.setSingleShot(true);
  connect(&KeyTimer, &QTimer::timeout, this, &RubricatorPanel::LocateTyped);
  // Each edit restarts the single-shot timer, so LocateTyped runs once typing pauses for
  // settings_.pause_ms; Enter stops the timer and locates at once.
  connect(RubFindKeyEdit, &QLineEdit::textEdited, this, [this] { KeyTimer.start(settings_.pause_ms); });
  connect(RubFindKeyEdit, &QLineEdit::returnPressed, this, [this] {
    KeyTimer.stop();
    LocateTyped();
  });
  connect(RubListBox, &QListWidget::itemDoubleClicked, this, [this] { ItemAction(); });
  connect(RubGrid, &QTableWidget::cellDoubleClicked, this, [this] { TakeTableCode(); });
  // A click in the see-also column opens the see-also rubrics of the current row.
  connect(RubGrid, &QTableWidget::cellClicked, this, [this](int, int column) {
    if (column == kSeeAlsoColumn) SeeAlso();
  });
  connect(RubLookBitBtn, &QPushButton::clicked, this, &RubricatorPanel::SeeAlso);
  connect(RubOutBitBtn, &QPushButton::clicked, this, &RubricatorPanel::Switch);
  connect(RubFragBitBtn, &QPushButton::clicked, this, &RubricatorPanel::Fragment);
  // Select takes the current code without checking the item's state, so a closed or open rubric
  // can be taken as well as a leaf.
  connect(RubSelectBitBtn, &QPushButton::clicked, this, [this] {
    if (tablePageShown()) {
      TakeTableCode();
    } else if (const int item = CurrentItem(); item >= 0) {
      take_code_(tree_->items()[item].code);
    }
  });
  // On the table page this button copies the current row's code into the key field and locates it
  // in the tree, which also brings the tree page back.
  connect(RubUpDownBitBtn, &QPushButton::clicked, this, [this] {
    if (!tablePageShown()) {
      ItemAction();
      return;
    }
    const int row = RubGrid->currentRow();
    if (row < 0) return;
    RubFindKeyEdit->setText(RubGrid->item(row, RubricTable::kCodeColumn)->text());
    LocateTyped();
  });
  // Tab walks the list shown, the buttons, then the key field.
  QWidget* chain[] = {RubListBox, RubGrid, RubLookBitBtn, RubOutBitBtn, RubUpDownBitBtn, RubFragBitBtn, RubSelectBitBtn,
                      RubFindKeyEdit};
  for (size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  // Key presses in the tree and the table go through eventFilter to TreeOrTableKey.
  RubListBox->installEventFilter(this);
  RubGrid->installEventFilter(this);
  // Built with the default rubricator_ settings, so the handlers have a source and a tree before
  // ApplyProfile replaces them.
  source_ = std::make_unique<EngineRubricSource>(workstation_.engine(), rubricator_);
  tree_ = std::make_unique<RubricTree>(*source_, rubricator_.level_length);
}

RubricatorPanel::~RubricatorPanel() = default;

void RubricatorPanel::ApplyProfile(const RubricatorSettings& rubricator, const Settings& settings) {
  rubricator_ = rubricator;
  settings_ = settings;
  tree_delegate_->SetLevelWidth(rubricator_.level_width);
  source_ = std::make_unique<EngineRubricSource>(workstation_.engine(), rubricator_);
  // The tree is rebuilt over the new source with the profile's level length.
  tree_ = std::make_unique<RubricTree>(*source_, rubricator_.level_length);
}

void RubricatorPanel::Show(const std::string& database) {
  // While the workstation is busy the rubricator is not reopened.
  if (workstation_.Busy()) return;
  source_->SetDatabase(database);
  ShowTreePage();
  RubOutBitBtn->setEnabled(false);
  RubFindKeyEdit->clear();
  tree_->Reset();
  // After Reset the tree holds its top level; the first item is made current.
  FillTree(0);
  RubFindKeyEdit->setFocus();
}

// The tree page; the switch then offers the table, with its picture.
void RubricatorPanel::ShowTreePage() {
  RubPages->setCurrentWidget(RubListBox);
  RubOutBitBtn->setText(Text(workstation_.Message(kTableSwitch)));
  RubOutBitBtn->setIcon(RubOutBitBtn->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
}

bool RubricatorPanel::tablePageShown() const { return RubPages->currentWidget() == TablePage; }

int RubricatorPanel::CurrentItem() const {
  const int row = RubListBox->currentRow();
  // Returns -1 when no row is current or the row lies past the tree's items.
  return row >= 0 && row < static_cast<int>(tree_->items().size()) ? row : -1;
}

void RubricatorPanel::FillTree(int select) {
  RubListBox->clear();
  const std::vector<Rubric>& items = tree_->items();
  const std::vector<std::vector<bool>> lines = RubricTreeLines(items);
  for (size_t i = 0; i < items.size(); ++i) SetRubricItem(new QListWidgetItem(RubListBox), items[i], lines[i]);
  // The wanted row is clamped into the list, so an index past the end or -1 selects the last or
  // the first row.
  if (RubListBox->count() > 0) RubListBox->setCurrentRow(std::clamp(select, 0, RubListBox->count() - 1));
}

void RubricatorPanel::ItemAction() {
  if (workstation_.Busy()) return;
  const int item = CurrentItem();
  if (item < 0) return;
  // A leaf hands its code on and the list is left as it is; a closed or open item is toggled, and
  // the list is rebuilt with the same index current.
  switch (tree_->items()[item].state) {
    case RubricState::kLeaf:
      take_code_(tree_->items()[item].code);
      return;
    case RubricState::kClosed:
      tree_->Open(item);
      break;
    case RubricState::kOpen:
      tree_->Close(item);
      break;
  }
  FillTree(item);
}

void RubricatorPanel::LocateTyped() {
  const std::string code = RubFindKeyEdit->text().toStdString();
  // Only a complete code for the level length is located, so a partial code typed so far waits for
  // more characters.
  if (workstation_.Busy() || !CompleteRubricCode(code, rubricator_.level_length)) return;
  ShowTreePage();
  FillTree(tree_->Locate(code));
}

void RubricatorPanel::SeeAlso() {
  if (workstation_.Busy()) return;
  std::string code;
  std::string text;
  if (tablePageShown()) {
    const int row = RubGrid->currentRow();
    // A table row's see-also flag lives in the UserRole of its mark item, which FillTable sets
    // only for rubrics that have see-also rubrics.
    if (row < 0 || !RubGrid->item(row, kSeeAlsoColumn)->data(Qt::UserRole).toBool()) return;
    code = RubGrid->item(row, RubricTable::kCodeColumn)->text().toStdString();
    text = RubGrid->item(row, 3)->text().toStdString();
  } else {
    const int item = CurrentItem();
    if (item < 0 || !tree_->items()[item].see_also) return;
    code = tree_->items()[item].code;
    text = tree_->items()[item].text;
  }
  const std::optional<std::vector<Rubric>> rubrics = source_->SeeAlso(code);
  // When there are no see-also rubrics, the page and the table are left unchanged.
  if (!rubrics || rubrics->empty()) return;
  RubLabel->setText(Text(workstation_.Message(kSeeAlsoLabel)));
  RubEdit->setText(Text(code + " " + text));
  FillTable(*rubrics);
}

void RubricatorPanel::Fragment() {
  if (workstation_.Busy()) return;
  const std::optional<std::string> words = frag_form_->Ask();
  // The control that gets focus back when the fragment search is cancelled or finds nothing.
  QWidget* back = tablePageShown() ? static_cast<QWidget*>(RubGrid) : RubListBox;
  if (!words) {
    back->setFocus();
    return;
  }
  const std::string expression = FragmentExpression(*words, settings_.min_keyword_length);
  std::optional<std::vector<Rubric>> rubrics;
  // An empty expression (no words of at least min_keyword_length) skips the search and leads to
  // the no-rubrics message.
  if (!expression.empty()) rubrics = source_->Find(expression, rubricator_.max_group);
  if (!rubrics || rubrics->empty()) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(kNoFragmentRubrics),
                               PromptIcon::kExclamation);
    back->setFocus();
    return;
  }
  RubLabel->setText(Text(workstation_.Message(kFragmentLabel)));
  RubEdit->setText(Text(*words));
  FillTable(*rubrics);
}

void RubricatorPanel::FillTable(const std::vector<Rubric>& rubrics) {
  std::vector<std::string> codes;
  for (const Rubric& rubric : rubrics) codes.push_back(rubric.code);
  const std::vector<int> counts = source_->Counts(codes);
  RubGrid->setRowCount(static_cast<int>(rubrics.size()));
  int widest = 0;       // characters
  int widest_code = 0;  // pixels
  for (size_t i = 0; i < rubrics.size(); ++i) {
    const int row = static_cast<int>(i);
    // Counts may be fewer than codes; a missing or negative count is shown as 0.
    const int count = i < counts.size() ? std::max(counts[i], 0) : 0;
    RubGrid->setItem(row, 0, new QTableWidgetItem(QString::number(count)));
    RubGrid->setItem(row, 1, new QTableWidgetItem(Text(rubrics[i].code)));
    auto* mark = new QTableWidgetItem;
    if (rubrics[i].see_also) {
      mark->setIcon(SeeAlsoPicture());
      mark->setData(Qt::UserRole, true);
      mark->setToolTip(Text(workstation_.Message(kSeeAlsoMark)));
      mark->setData(Qt::AccessibleTextRole, mark->toolTip());
    }
    RubGrid->setItem(row, kSeeAlsoColumn, mark);
    RubGrid->setItem(row, 3, new QTableWidgetItem(Text(rubrics[i].text)));
    widest = std::max(widest, static_cast<int>(rubrics[i].code.size()));
    widest_code = std::max(widest_code, RubGrid->fontMetrics().horizontalAdvance(Text(rubrics[i].code)));
  }
  // As many characters as the longest code, never narrower than the font draws it or than the header.
  const int character = workstation_.files().fonts.base_size;
  // For example, the code "12.34.56" with base size 9 asks for 72 pixels, unless its drawn width
  // plus 12 or the header's hint is larger.
  RubGrid->setColumnWidth(RubricTable::kCodeColumn,
                          std::max({widest * character, widest_code + kCellMargins,
                                    RubGrid->horizontalHeader()->sectionSizeHint(RubricTable::kCodeColumn)}));
  RubGrid->setCurrentCell(0, 0);
  // The switch must be enabled before Switch is called, because Switch returns at once while it is
  // disabled.
  RubOutBitBtn->setEnabled(true);
  if (!tablePageShown()) Switch();
  RubGrid->setFocus();
}

// Flips between the pages; the switch's caption and icon then name the other page.
void RubricatorPanel::Switch() {
  if (!RubOutBitBtn->isEnabled()) return;
  if (tablePageShown()) {
    ShowTreePage();
    RubListBox->setFocus();
  } else {
    RubPages->setCurrentWidget(TablePage);
    // The tree caption starts with a blank.
    RubOutBitBtn->setText(Text(" " + workstation_.Message(kTreeSwitch)));
    RubOutBitBtn->setIcon(RubOutBitBtn->style()->standardIcon(QStyle::SP_DirOpenIcon));
    RubGrid->setFocus();
  }
}

void RubricatorPanel::TakeTableCode() {
  const int row = RubGrid->currentRow();
  // A row without a code item hands nothing on.
  if (row >= 0 && RubGrid->item(row, RubricTable::kCodeColumn)) take_code_(RubGrid->item(row, RubricTable::kCodeColumn)->text().toStdString());
}

// Enter acts, Escape switches, other characters go on in the key field.
bool RubricatorPanel::TreeOrTableKey(QKeyEvent* key, bool table) {
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (table) {
        TakeTableCode();
      } else {
        ItemAction();
      }
      return true;
    case Qt::Key_Escape:
      Switch();
      return true;
    default:
      break;
  }
  // Only printable characters without Ctrl or Alt are moved to the key field, where they restart
  // the locate timer; anything else returns false so the list or table handles it, for example the
  // arrow keys.
  const QString typed = key->text();
  if (typed.isEmpty() || !typed.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  RubFindKeyEdit->setFocus();
  RubFindKeyEdit->insert(typed);
  KeyTimer.start(settings_.pause_ms);
  return true;
}

bool RubricatorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == RubListBox || watched == RubGrid))
    return TreeOrTableKey(static_cast<QKeyEvent*>(event), watched == RubGrid);
  return QObject::eventFilter(watched, event);
}

}  // namespace talum
