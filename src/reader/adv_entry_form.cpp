/*
 * A picker dialog in which the reader chooses a value for one worksheet element, in one of four
 * ways: a code from a menu file, a term from a dictionary, free text, or a node of an indented
 * tree. Each way is a page of a stacked widget. Pick resets the state, fills the page for the
 * element's mode and runs the dialog. OK reads the value from the current page into value_, which
 * Pick returns, while any cancel gives nullopt. The key field above the pages acts as a search on
 * the menu and tree pages, and on the dictionary page it is handed, with the grid and scroll
 * buttons, to the helper that helpers_.dictionary creates.
 */
#include "reader/adv_entry_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "net/commands.h"
#include "net/protocol.h"
#include "reader/worksheet_files.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"

namespace talum {
namespace {

// The longest key the field takes, and also the length the current value is cut to before it
// becomes the key.
constexpr int kKeyLength = 28;
// The order matches the addWidget calls in the constructor, so these are the stacked widget's page
// indices.
enum Page { kMenuPage, kDictionaryPage, kMemoPage, kTreePage };
// Each tree item stores the index of its node in tree_->nodes() under this role.
constexpr int kNodeRole = Qt::UserRole;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The busy cursor while a page reads what it shows.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Read-only grids that select one whole row; Tab leaves the grid instead of walking its cells.
QTableWidget* NewGrid(int columns, QWidget* parent, const char* name) {
  auto* grid = new QTableWidget(0, columns, parent);
  grid->setObjectName(name);
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setTabKeyNavigation(false);
  return grid;
}

// Keys the key field hands to the list of the page.
bool ListKey(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

}  // namespace

TAdvEntryForm::TAdvEntryForm(Workstation& workstation, const WorksheetHelpers& helpers, QWidget* parent)
    : QDialog(parent), workstation_(workstation), helpers_(helpers) {
  setObjectName("AdvEntryForm");
  KeyLabel = new QLabel("@15", this);
  KeyEdit = new QLineEdit(this);
  KeyEdit->setObjectName("KeyEdit");
  KeyEdit->setMaxLength(kKeyLength);
  KeyLabel->setBuddy(KeyEdit);
  // The filter gives the key field F6/F7 conversion and passes list keys on to the visible list.
  KeyEdit->installEventFilter(this);

  PageControl = new QStackedWidget(this);
  PageControl->setObjectName("PageControl");
  MenuStringGrid = NewGrid(2, PageControl, "MenuStringGrid");
  auto message = [this](int n) { return Text(workstation_.Message(n)); };
  MenuStringGrid->setHorizontalHeaderLabels({message(112), message(177)});
  MenuStringGrid->horizontalHeader()->setStretchLastSection(true);
  PageControl->addWidget(MenuStringGrid);
  auto* dictionary_page = new QWidget(PageControl);
  BuildDictionaryPage(dictionary_page);
  PageControl->addWidget(dictionary_page);
  MemoEdit = new QPlainTextEdit(PageControl);
  MemoEdit->setObjectName("MemoEdit");
  MemoEdit->setTabChangesFocus(true);
  MemoEdit->installEventFilter(this);
  PageControl->addWidget(MemoEdit);
  TreeView = new QTreeWidget(PageControl);
  TreeView->setObjectName("TreeView");
  TreeView->setHeaderHidden(true);
  PageControl->addWidget(TreeView);

  OKBitBtn = NamedButton("@311", "OKBitBtn", this);
  OKBitBtn->setDefault(true);
  CancelBitBtn = NamedButton("@312", "CancelBitBtn", this);

  auto* key_row = new QHBoxLayout;
  key_row->addWidget(KeyLabel);
  key_row->addWidget(KeyEdit, 1);
  auto* buttons = ButtonRow({OKBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(key_row);
  layout->addWidget(PageControl, 1);
  layout->addLayout(buttons);
  resize(520, 420);

  connect(KeyEdit, &QLineEdit::textEdited, this, &TAdvEntryForm::KeyEditChange);
  connect(MenuStringGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TAdvEntryForm::MenuHeaderClick);
  connect(MenuStringGrid, &QTableWidget::cellDoubleClicked, this, &TAdvEntryForm::OKBitBtnClick);
  connect(DictionStringGrid, &QTableWidget::cellDoubleClicked, this, &TAdvEntryForm::OKBitBtnClick);
  // Double-clicking a leaf confirms it; on a parent node the default expand or collapse happens
  // instead.
  connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item->childCount() == 0) OKBitBtnClick();
  });
  // The folder icons are refreshed on every expand and collapse.
  connect(TreeView, &QTreeWidget::itemExpanded, this, &TAdvEntryForm::MarkFolders);
  connect(TreeView, &QTreeWidget::itemCollapsed, this, &TAdvEntryForm::MarkFolders);
  connect(OKBitBtn, &QPushButton::clicked, this, &TAdvEntryForm::OKBitBtnClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
  // The dictionary helper is created only when one is supplied, after localisation. Without it the
  // dictionary page shows nothing and OK does nothing there.
  if (helpers_.dictionary) {
    dictionary_ = helpers_.dictionary(
        {KeyEdit, DictionStringGrid, LineBackButton, LineForwardButton, PageUpButton, PageDownButton}, this);
  }
}

TAdvEntryForm::~TAdvEntryForm() = default;

void TAdvEntryForm::BuildDictionaryPage(QWidget* page) {
  DictionStringGrid = NewGrid(3, page, "DictionStringGrid");
  DictionStringGrid->setHorizontalHeaderLabels(
      {Text(workstation_.Message(175)), Text(workstation_.Message(176)), Text(workstation_.Message(177))});
  DictionStringGrid->horizontalHeader()->setStretchLastSection(true);
  DictionStringGrid->setAccessibleName("@176");
  // The grid shows no scroll bar of its own; moving through it is left to the button strip handed
  // to the dictionary helper.
  DictionStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The strip between the line buttons pages up by its upper half and down by its lower.
  LineBackButton = new QPushButton(page);
  LineBackButton->setObjectName("LineBackButton");
  LineBackButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  LineBackButton->setAccessibleName("Строка назад");
  PageUpButton = new QToolButton(page);
  PageUpButton->setObjectName("PageUpButton");
  PageUpButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  PageUpButton->setAccessibleName("Страница назад");
  PageDownButton = new QToolButton(page);
  PageDownButton->setObjectName("PageDownButton");
  PageDownButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  PageDownButton->setAccessibleName("Страница вперёд");
  LineForwardButton = new QPushButton(page);
  LineForwardButton->setObjectName("LineForwardButton");
  LineForwardButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  LineForwardButton->setAccessibleName("Строка вперёд");
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{LineBackButton, PageUpButton,
                                                                         PageDownButton, LineForwardButton}) {
    // The strip buttons take no focus, so clicking them leaves focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(button->accessibleName());
  }
  // The two page buttons stretch equally to fill the height between the fixed line buttons.
  PageUpButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  PageDownButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* strip = new QVBoxLayout;
  strip->setSpacing(0);
  strip->addWidget(LineBackButton);
  strip->addWidget(PageUpButton, 1);
  strip->addWidget(PageDownButton, 1);
  strip->addWidget(LineForwardButton);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(DictionStringGrid, 1);
  layout->addLayout(strip);
}

std::optional<std::string> TAdvEntryForm::Pick(const WorksheetElement& element, const std::string& database,
                                                const std::string& current) {
  // Mode, value and focus target from the previous pick are reset, so one dialog object can be
  // reused.
  mode_ = element.mode;
  value_.clear();
  first_focus_ = nullptr;
  setWindowTitle(Text(workstation_.Message(315)) + ": \"" + Text(element.name) + "\"");
  KeyEdit->clear();
  if (dictionary_) dictionary_->Clear();
  // Each page shows or hides the key field itself, since an earlier memo pick may have hidden it.
  switch (element.mode) {
    case kModeMenu:
      ShowMenuPage(element, database, current);
      break;
    case kModeDictionary:
      ShowDictionaryPage(element, database, current);
      break;
    case kModeMemo:
      PageControl->setCurrentIndex(kMemoPage);
      KeyLabel->hide();
      KeyEdit->hide();
      MemoEdit->setPlainText(Text(current));
      first_focus_ = MemoEdit;
      break;
    case kModeTree:
      ShowTreePage(element, database, current);
      break;
    // An unknown mode returns without showing the dialog.
    default:
      return std::nullopt;
  }
  // Only OK calls accept, and it sets value_ first, so an accepted dialog carries the confirmed
  // value.
  if (exec() != QDialog::Accepted) return std::nullopt;
  return value_;
}

void TAdvEntryForm::ShowMenuPage(const WorksheetElement& element, const std::string& database,
                                 const std::string& current) {
  BusyCursor busy;
  PageControl->setCurrentIndex(kMenuPage);
  const FileReference reference = ReadFileReference(element.parameter);
  menu_ = std::make_unique<PickerMenu>(
      ReadMenu(ReadReferencedFile(workstation_.resources(), database, reference), true), reference.sort_column);
  // The key field appears only for a sorted menu, the only case in which typing selects a row.
  KeyLabel->setVisible(menu_->sorted());
  KeyEdit->setVisible(menu_->sorted());
  FillMenuGrid();
  // A current code that is not found yields a negative row, which is clamped to 0 so the first row
  // is selected.
  SelectMenuRow(std::max(menu_->RowOfCode(current), 0));
  first_focus_ = menu_->sorted() ? static_cast<QWidget*>(KeyEdit) : MenuStringGrid;
}

void TAdvEntryForm::FillMenuGrid() {
  const std::vector<MenuEntry>& rows = menu_->rows();
  MenuStringGrid->setRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    MenuStringGrid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(Text(rows[i].code)));
    MenuStringGrid->setItem(static_cast<int>(i), 1, new QTableWidgetItem(Text(rows[i].text)));
  }
  for (int column = 0; column < 2; ++column) {
    QTableWidgetItem* header = MenuStringGrid->horizontalHeaderItem(column);
    // Sort columns count from 1, so grid column 0 is sort column 1; the header of the sort column
    // is drawn red.
    const bool sort_column = menu_->sortColumn() == column + 1;
    header->setForeground(sort_column ? QBrush(Qt::red) : QBrush());
  }
  MenuStringGrid->resizeColumnsToContents();
}

void TAdvEntryForm::MenuHeaderClick(int section) {
  // Nothing happens for an unsorted menu or a click on the column that already sorts it.
  if (!menu_ || !menu_->sorted() || menu_->sortColumn() == section + 1) return;
  // The selected code is remembered before resorting, so the same entry is selected again in its
  // new row.
  const int row = MenuStringGrid->currentRow();
  const std::string code = row >= 0 ? menu_->rows()[static_cast<size_t>(row)].code : std::string();
  menu_->SortBy(section + 1);
  FillMenuGrid();
  SelectMenuRow(std::max(menu_->RowOfCode(code), 0));
}

void TAdvEntryForm::SelectMenuRow(int row) {
  // Rows outside the grid, negative ones included, leave the selection unchanged.
  if (row < 0 || row >= MenuStringGrid->rowCount()) return;
  MenuStringGrid->setCurrentCell(row, 0);
  MenuStringGrid->scrollToItem(MenuStringGrid->item(row, 0));
}

void TAdvEntryForm::ShowDictionaryPage(const WorksheetElement& element, const std::string& database,
                                       const std::string& current) {
  BusyCursor busy;
  PageControl->setCurrentIndex(kDictionaryPage);
  KeyLabel->show();
  KeyEdit->show();
  dictionary_reference_ = ReadDictionaryReference(element.parameter, database);
  // Without a helper the page stays empty and no widget is given the first focus.
  if (!dictionary_) return;
  // The current value, cut to kKeyLength characters, sets both the dictionary's starting position
  // and the key field.
  const QString key = Text(current).left(kKeyLength);
  dictionary_->Show(dictionary_reference_.database, dictionary_reference_.prefix, key.toStdString());
  KeyEdit->setText(key);
  first_focus_ = KeyEdit;
}

void TAdvEntryForm::ShowTreePage(const WorksheetElement& element, const std::string& database,
                                 const std::string& current) {
  BusyCursor busy;
  PageControl->setCurrentIndex(kTreePage);
  KeyLabel->show();
  KeyEdit->show();
  const FileReference reference = ReadFileReference(element.parameter);
  // Kept for ChooseNode when OK is pressed on a node.
  separator_ = reference.separator;
  tree_ = std::make_unique<IndentedTree>(ReadReferencedFile(workstation_.resources(), database, reference));
  TreeView->clear();
  std::vector<QTreeWidgetItem*> items;
  items.reserve(tree_->nodes().size());
  // A node's parent must come before it in the list, so that items[node.parent] exists when the
  // child is made; each item's role data is its own index.
  for (const TreeNode& node : tree_->nodes()) {
    QTreeWidgetItem* item = node.parent < 0 ? new QTreeWidgetItem(TreeView)
                                            : new QTreeWidgetItem(items[static_cast<size_t>(node.parent)]);
    item->setText(0, Text(node.text));
    item->setData(0, kNodeRole, static_cast<int>(items.size()));
    items.push_back(item);
  }
  MarkFolders();
  // The first top-level item is a default selection, which SelectNode replaces when Locate finds
  // the current value.
  if (TreeView->topLevelItemCount() > 0) TreeView->setCurrentItem(TreeView->topLevelItem(0));
  KeyEdit->setText(Text(current).left(kKeyLength));
  SelectNode(tree_->Locate(KeyEdit->text().toStdString()));
  first_focus_ = KeyEdit;
}

// Nodes with children show a closed or an open folder.
void TAdvEntryForm::MarkFolders() {
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  // Walks every item, including those inside collapsed branches.
  for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
    QTreeWidgetItem* item = *it;
    if (item->childCount() > 0) item->setIcon(0, item->isExpanded() ? open : closed);
  }
}

void TAdvEntryForm::SelectNode(int node) {
  if (node < 0) return;
  for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
    // A linear search by the stored index; the first match is selected.
    if ((*it)->data(0, kNodeRole).toInt() != node) continue;
    TreeView->setCurrentItem(*it);
    TreeView->scrollToItem(*it);
    return;
  }
}

void TAdvEntryForm::KeyEditChange(const QString& text) {
  // Typing searches only a sorted menu or the tree; the dictionary page's field belongs to the
  // dictionary helper.
  if (PageControl->currentIndex() == kMenuPage && menu_ && menu_->sorted()) {
    SelectMenuRow(menu_->RowForKey(text.toStdString()));
  } else if (PageControl->currentIndex() == kTreePage && tree_) {
    SelectNode(tree_->Locate(text.toStdString()));
  }
}

std::optional<std::string> TAdvEntryForm::DictionaryValue() {
  if (!dictionary_) return std::nullopt;
  const std::optional<std::string> term = dictionary_->SelectedTerm();
  if (!term) return std::nullopt;
  // Without a format the selected term itself is the value.
  if (dictionary_reference_.format.empty()) return term;
  AnswerList answer;
  // With a format, the engine formats the one term made of prefix plus selected term. A failed
  // exchange gives an empty value rather than nullopt, so OK still closes the dialog, with "".
  if (ReadTermsFormatted(workstation_.engine(), dictionary_reference_.database, dictionary_reference_.prefix + *term,
                         1, dictionary_reference_.format, answer) != kExchangeOk)
    return std::string();
  return FormattedTermValue(answer);
}

void TAdvEntryForm::OKBitBtnClick() {
  switch (PageControl->currentIndex()) {
    case kMenuPage: {
      const int row = MenuStringGrid->currentRow();
      if (!menu_ || row < 0) return;
      value_ = menu_->rows()[static_cast<size_t>(row)].code;
      break;
    }
    case kDictionaryPage: {
      std::optional<std::string> value = DictionaryValue();
      if (!value) return;
      value_ = std::move(*value);
      break;
    }
    case kMemoPage:
      value_ = MemoEdit->toPlainText().toStdString();
      break;
    case kTreePage: {
      QTreeWidgetItem* item = TreeView->currentItem();
      if (!tree_ || !item) return;
      // ChooseNode decides whether OK opens the node and whether it yields a value. When it opens
      // the node, the item is expanded and its first child selected; without a value the dialog
      // stays open.
      const TreeChoice choice = ChooseNode(*tree_, item->data(0, kNodeRole).toInt(), separator_, item->isExpanded());
      if (choice.open) {
        item->setExpanded(true);
        TreeView->setCurrentItem(item->child(0));
      }
      if (!choice.value) return;
      value_ = *choice.value;
      break;
    }
    default:
      return;
  }
  accept();
}

void TAdvEntryForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus moves only after the base show, to the widget the page chose; nothing happens when no
  // page chose one.
  if (first_focus_) first_focus_->setFocus();
}

bool TAdvEntryForm::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are filtered; every other event goes to the base filter.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == MemoEdit) {
    // The text is one value: line breaks typed in it are dropped.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == "\n" ||
           key->text() == "\r";
  }
  // On the dictionary page the key field's keys are left to the dictionary helper.
  if (watched != KeyEdit || PageControl->currentIndex() == kDictionaryPage) return QDialog::eventFilter(watched, event);
  // F6 and F7 convert the key's text through the supplied helper, F6 passing true. The search is
  // then rerun by hand, since text set from code emits no textEdited.
  if ((key->key() == Qt::Key_F6 || key->key() == Qt::Key_F7) && helpers_.convert_key) {
    helpers_.convert_key(KeyEdit, key->key() == Qt::Key_F6);
    KeyEditChange(KeyEdit->text());
    return true;
  }
  if (ListKey(key->key())) {
    // Up, Down, PageUp and PageDown go to the visible list, the tree or else the menu grid, so the
    // selection moves while the reader keeps typing.
    QWidget* list = PageControl->currentIndex() == kTreePage ? static_cast<QWidget*>(TreeView) : MenuStringGrid;
    QApplication::sendEvent(list, key);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace talum
