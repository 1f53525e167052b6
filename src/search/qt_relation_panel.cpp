/*
 * Builds and drives the relations tab, page 1 of widgets_.pages. It holds a sort selector and sort
 * key field, a brief list of related records with its own scroll bar, and buttons for the full
 * view, adding to results and moving between marks. Related records come from source_, are paged
 * by list_ and shown through model_. The relation expression comes from the first line of the
 * displayed record, formatted with the chosen kind's format. Changing the record or kind only
 * clears loaded_, and Load runs once the tab is current, so a hidden tab does not search. filling_
 * is raised while Refresh copies list_ state into the widgets, so the selection and scroll
 * handlers do not feed it back.
 */
#include "search/qt_relation_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "format/format_engine.h"
#include "format/path_codes.h"
#include "net/server_resources.h"
#include "records/code_page.h"
#include "search/qt_brief_list_model.h"
#include "search/qt_sort_key_field.h"
#include "search/relation_full_form.h"
#include "search/select_form.h"
#include "station/ini_key.h"
#include "station/message_numbers.h"
#include "station/font_settings.h"
#include "station/profile_keys.h"
#include "station/workstation.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

constexpr int kNone = 43;  // also the first sort item: no sorting
constexpr int kSortLabel = 326;
constexpr int kSortKeyName = 1505;
constexpr int kSome = 114;
constexpr int kFullViewHint = 1026;
constexpr int kFullViewCaption = 71;
constexpr std::string_view kAddCaption = "Добавить в результаты поиска";
constexpr std::string_view kNotAvailable = " - БД не доступна для работы";

}  // namespace

RelationPanel::RelationPanel(Workstation& workstation, const Widgets& widgets, Hooks hooks,
                             TRelationFullForm* full_form, QObject* parent)
    : QObject(parent),
      workstation_(workstation),
      widgets_(widgets),
      hooks_(std::move(hooks)),
      full_form_(full_form),
      source_(workstation.engine(), workstation.resources()),
      list_(source_) {
  // kRows is only the starting size; FitRows later resizes the window to the grid's height.
  list_.SetRowCount(kRows);
  auto* layout = new QVBoxLayout(widgets_.page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* sort_row = new QHBoxLayout;
  auto* sort_label = new QLabel(Text(workstation_.Message(kSortLabel)), widgets_.page);
  RelationSortComboBox = new TSelectorComboBox(widgets_.page);
  RelationSortComboBox->setObjectName("RelationSortComboBox");
  // The buddy makes the label's shortcut move focus to the sort selector.
  sort_label->setBuddy(RelationSortComboBox);
  RelationSortComboBox->setAccessibleName(sort_label->text());
  RelationSortKeyEdit = new QLineEdit(widgets_.page);
  RelationSortKeyEdit->setObjectName("RelationSortKeyEdit");
  RelationSortKeyEdit->setAccessibleName(Text(workstation_.Message(kSortKeyName)));
  sort_row->addWidget(sort_label);
  sort_row->addWidget(RelationSortComboBox, 1);
  sort_row->addWidget(RelationSortKeyEdit, 1);
  layout->addLayout(sort_row);
  auto* list_row = new QHBoxLayout;
  list_row->setSpacing(0);
  RelationBriefRecGrid = new QTableView(widgets_.page);
  RelationBriefRecGrid->setObjectName("RelationBriefRecGrid");
  RelationBriefRecGrid->setAccessibleName(Text(workstation_.Message(msg::kRelations)));
  RelationBriefRecGrid->verticalHeader()->hide();
  RelationBriefRecGrid->horizontalHeader()->setStretchLastSection(true);
  RelationBriefRecGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  RelationBriefRecGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  RelationBriefRecGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RelationBriefRecGrid->setTabKeyNavigation(false);
  RelationBriefRecGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The grid's own scroll bars are off because it holds only list_'s window of rows;
  // RelationScrollBar scrolls the whole list.
  RelationBriefRecGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One line a record, in the rows of the main brief list; as many rows as fit.
  const FontSettings& fonts = workstation_.files().fonts;
  RelationBriefRecGrid->setWordWrap(false);
  RelationBriefRecGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A fixed row height lets FitRows turn the viewport's height into a whole number of rows.
  RelationBriefRecGrid->verticalHeader()->setDefaultSectionSize(fonts.GridRowHeight());
  QFont font = RelationBriefRecGrid->font();
  font.setPointSize(fonts.base_size);
  RelationBriefRecGrid->setFont(font);
  const QPixmap mark = BriefMarkPicture(*RelationBriefRecGrid);
  model_ = new BriefListModel(list_, QString(), QIcon(mark), this);
  RelationBriefRecGrid->setModel(model_);
  // The position column is five times the base font size wide.
  RelationBriefRecGrid->setColumnWidth(BriefListModel::kPositionColumn, 5 * fonts.base_size);
  DrawBriefMarks(RelationBriefRecGrid, mark);
  list_row->addWidget(RelationBriefRecGrid, 1);
  RelationScrollBar = new QScrollBar(Qt::Vertical, widgets_.page);
  RelationScrollBar->setObjectName("RelationScrollBar");
  RelationScrollBar->setAccessibleName(Text(workstation_.Message(msg::kRelations)));
  RelationScrollBar->setFocusPolicy(Qt::NoFocus);
  list_row->addWidget(RelationScrollBar);
  layout->addLayout(list_row, 1);
  auto* buttons = new QHBoxLayout;
  RelationFullBitBtn = new QPushButton(Text(workstation_.Message(kFullViewCaption)), widgets_.page);
  RelationFullBitBtn->setObjectName("RelationFullBitBtn");
  RelationFullBitBtn->setToolTip(Text(workstation_.Message(kFullViewHint)));
  RelationAddBitBtn = new QPushButton(Text(std::string(kAddCaption)), widgets_.page);
  RelationAddBitBtn->setObjectName("RelationAddBitBtn");
  // The moves through the marks, with the main window's pictures and hints.
  const auto marked_button = [this](const char* name, QStyle::StandardPixmap picture, int move) {
    auto* button = new QToolButton(widgets_.page);
    button->setObjectName(name);
    button->setIcon(button->style()->standardIcon(picture));
    button->setToolTip(
        Text(workstation_.Message(msg::kMarkedMoves) + ": " + workstation_.Message(msg::kFirstMove + move)));
    button->setAccessibleName(button->toolTip());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->hide();
    return button;
  };
  RelationMarkPriorBitBtn = marked_button("RelationMarkPriorBitBtn", QStyle::SP_ArrowLeft, 1);
  RelationMarkNextBitBtn = marked_button("RelationMarkNextBitBtn", QStyle::SP_ArrowRight, 2);
  buttons->addWidget(RelationFullBitBtn);
  buttons->addWidget(RelationAddBitBtn);
  buttons->addStretch(1);
  buttons->addWidget(RelationMarkPriorBitBtn);
  buttons->addWidget(RelationMarkNextBitBtn);
  layout->addLayout(buttons);
  // The commands stay disabled until Load finds at least one hit.
  SetCommands(false);
  select_form_ = new TSelectForm(workstation_, widgets_.page);

  sort_key_ = new SortKeyField(RelationSortKeyEdit, RelationBriefRecGrid, this);
  connect(sort_key_, &SortKeyField::keyTyped, this, &RelationPanel::SortKeyTyped);
  connect(RelationMarkPriorBitBtn, &QToolButton::clicked, this, [this] { MoveToMark(BriefMove::kPreviousMarked); });
  connect(RelationMarkNextBitBtn, &QToolButton::clicked, this, [this] { MoveToMark(BriefMove::kNextMarked); });
  connect(RelationFullBitBtn, &QPushButton::clicked, this, &RelationPanel::OpenFullView);
  connect(RelationAddBitBtn, &QPushButton::clicked, this, &RelationPanel::AddToResults);
  connect(RelationBriefRecGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Model rows are 0-based and list_ rows 1-based, hence the +1; changes made by Refresh
            // itself are ignored through filling_.
            if (!filling_ && current.isValid()) RowSelected(current.row() + 1);
          });
  connect(RelationBriefRecGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // Only a row with a positive position opens the full view, so rows of the window with no
    // record do nothing.
    if (list_.Position(index.row() + 1) > 0) OpenFullView();
  });
  connect(RelationBriefRecGrid, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == BriefListModel::kMarkColumn) ToggleMark(index.row() + 1);
  });
  // The scroll value is the list position of the window's first row. Moving it shifts the window,
  // then Refresh and RowSelected update the grid and the full form.
  connect(RelationScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    if (filling_) return;
    list_.ShowWindow(value);
    Refresh();
    RowSelected(list_.selectedRow());
  });
  connect(widgets_.pages, &QTabWidget::currentChanged, this, [this] { LoadWhenShown(); });
  connect(RelationSortComboBox, &QComboBox::currentIndexChanged, this, &RelationPanel::SortChanged);
  QWidget* chain[] = {RelationSortComboBox,    RelationBriefRecGrid,    RelationSortKeyEdit, RelationFullBitBtn,
                      RelationAddBitBtn, RelationMarkPriorBitBtn, RelationMarkNextBitBtn};
  // Each widget is linked to the next, giving six tab-order links for the seven widgets.
  for (size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  RelationBriefRecGrid->installEventFilter(this);
  RelationBriefRecGrid->viewport()->installEventFilter(this);
  // The viewport's address is kept so resize events can be recognised in eventFilter.
  grid_viewport_ = RelationBriefRecGrid->viewport();
}

RelationPanel::~RelationPanel() = default;

void RelationPanel::ApplyProfile(const std::string& brief_format, int portion_factor, int max_marked,
                                 int sort_limit) {
  brief_format_ = brief_format;
  // The sort limit also caps hits_ in Load and decides whether sorting is allowed there.
  list_.SetSortLimit(sort_limit);
  list_.SetPortionFactor(portion_factor);
  list_.marks().SetLimit(max_marked);
}

void RelationPanel::SetDatabase(const std::string& name, const std::vector<NamedItem>& kinds,
                                const std::vector<NamedItem>& formats, const FormatSelectionTable& table,
                                const std::vector<SortOrder>& sort_orders) {
  database_ = name;
  sort_orders_ = sort_orders;
  kinds_ = kinds;
  formats_ = formats;
  format_table_ = table;
  // ChooseKind(0) picks the first kind; with no kinds it takes the out-of-range branch and empties
  // the list.
  kind_index_ = -1;
  ChooseKind(0);
}

void RelationPanel::ChooseKind(int index) {
  // Any index outside kinds_, -1 included, clears the kind and relation, shows an empty list and
  // disables the commands.
  if (index < 0 || index >= static_cast<int>(kinds_.size())) {
    kind_ = {};
    kind_index_ = -1;
    relation_ = {};
    searched_ = false;
    hits_ = 0;
    list_.ShowQuery(0, 0);
    Refresh();
    SetCommands(false);
    return;
  }
  const RelationKind previous = kind_;
  kind_index_ = index;
  kind_ = ReadRelationKind(kinds_[index].name, database_);
  // Formats and sort orders are reloaded only when the related database changes or the format
  // selector is still empty. Two kinds of the same database therefore keep what was loaded for the
  // first one.
  if (kind_.database != previous.database || full_form_->formatSelector()->count() == 0) {
    // When the related database is the window's own, the formats and sort orders given to
    // SetDatabase are used.
    if (kind_.database == database_) {
      full_form_->SetFormats(formats_);
      FillSortOrders(sort_orders_);
    } else {
      // Another database: its own formats and format-selection table.
      ServerResources& resources = workstation_.resources();
      AnswerList menu;
      // The related database's format menu, format-selection table and sort menu are all read from
      // its database settings, under names taken from the profile.
      resources.GetServerText(kDatabaseSettings, kind_.database, Read(workstation_.profile(), profile::kPftMnu), menu);
      AnswerList table;
      resources.GetServerText(kDatabaseSettings, kind_.database, Read(workstation_.profile(), profile::kPftOpt),
                              table);
      full_form_->SetFormats(ReadFormatMenu(menu));
      format_table_ = ReadFormatSelectionTable(table);
      AnswerList sort;
      resources.GetServerText(kDatabaseSettings, kind_.database, Read(workstation_.profile(), profile::kSortMnu), sort);
      FillSortOrders(ReadSortMenu(sort));
    }
    // The signal is emitted only on this reload path.
    emit relationDatabaseChanged(Text(kind_.database));
  }
  model_->SetTextHeader(Text(RelationListHeader(workstation_.Message(msg::kDatabaseShort), kind_.database, database_)));
  loaded_ = false;
  // Index 1 is the relations tab: the list is loaded now only when it is visible, otherwise just
  // the caption shows that it is not loaded.
  if (widgets_.pages->currentIndex() == 1) {
    Load();
  } else {
    UpdateCaption();
  }
}

void RelationPanel::FillSortOrders(const std::vector<SortOrder>& orders) {
  // The text shown before the refill is kept: if the new orders include it, it stays chosen;
  // otherwise findText gives -1 and the first item is chosen.
  const QString shown = RelationSortComboBox->currentText();
  {
    // Signals are blocked so the refill does not run SortChanged; the source's order is set by
    // hand afterwards.
    const QSignalBlocker quiet(RelationSortComboBox);
    RelationSortComboBox->clear();
    // The first item carries no data, so choosing it gives an empty format name, which means no
    // sorting.
    RelationSortComboBox->addItem(Text(workstation_.Message(kNone)));
    for (const SortOrder& order : orders) RelationSortComboBox->addItem(Text(order.description), Text(order.format_name));
    RelationSortComboBox->setCurrentIndex(std::max(0, RelationSortComboBox->findText(shown)));
  }
  source_.SetSort(RelationSortComboBox->currentData().toString().toStdString(), list_.sortLimit());
}

// Another order: the related records are read again in it; the selected
// record stays selected and the marks stay on their records.
void RelationPanel::SortChanged() {
  // The typed key belongs to the old order, so it is dropped.
  sort_key_->Close();
  source_.SetSort(RelationSortComboBox->currentData().toString().toStdString(), list_.sortLimit());
  // When the tab is hidden or the workstation is busy, the list is only marked stale. searched_
  // set to false makes the next Load fetch again even if the relation is unchanged.
  if (widgets_.pages->currentIndex() != 1 || workstation_.Busy()) {
    searched_ = false;
    loaded_ = false;
    return;
  }
  if (loaded_ && hits_ > 0) {
    // Resort returns true when the selected row now holds another record; only then does the full
    // form need the new selection.
    const bool other_record = list_.Resort();
    Refresh();
    if (other_record) RowSelected(list_.selectedRow());
  } else {
    // Clearing searched_ stops Load from returning early on an unchanged relation.
    searched_ = false;
    Load();
  }
  RelationBriefRecGrid->setFocus();
}

void RelationPanel::ChooseKindByWindow(const QString& caption) {
  if (workstation_.Busy() || kinds_.empty()) return;
  QStringList items;
  for (const NamedItem& kind : kinds_) items << Text(kind.text);
  // The current kind is preselected, or the first one when no kind is chosen.
  const std::optional<int> chosen = select_form_->Choose(caption, items, std::max(kind_index_, 0));
  if (chosen) ChooseKind(*chosen);
}

void RelationPanel::SetDisplayedRecord(const AnswerList& record) {
  record_ = record;
  loaded_ = false;
  if (widgets_.pages->currentIndex() == 1) {
    Load();
  } else {
    UpdateCaption();
  }
}

void RelationPanel::LoadWhenShown() {
  if (widgets_.pages->currentIndex() == 1 && !loaded_) Load();
}

void RelationPanel::Load() {
  // A busy workstation leaves loaded_ false, so the next call or tab change tries again.
  if (workstation_.Busy()) return;
  std::string first_line;
  // With no record or no kind, first_line stays empty.
  if (!record_.empty() && kind_index_ >= 0) {
    AnswerList record = record_;
    std::string text;
    if (workstation_.formats().FormatNamed(record, database_, kind_.format, text) == 0)
      first_line = text.substr(0, text.find_first_of("\r\n"));
  }
  const RelationExpression relation = ReadRelationExpression(first_line, kind_.database);
  loaded_ = true;
  // The database is part of the comparison: another kind's list never stays under the old caption.
  if (searched_ && relation == relation_) {
    UpdateCaption();
    return;
  }
  relation_ = relation;
  searched_ = true;
  source_.SetRelation(relation_.database, relation_.expression, brief_format_);
  SearchPortion portion;
  // An empty expression gives 0 hits without a fetch. Otherwise the first portion is fetched from
  // position 1.
  int hits = relation_.expression.empty() ? 0 : source_.Fetch(1, list_.PortionSize(), 1, portion);
  // A negative result from Fetch is treated as nothing found, with an empty portion.
  if (hits < 0) {
    hits = 0;
    portion = {};
  }
  // The count shown is capped at the sort limit: 5000 hits with a limit of 1000 show 1000.
  // SortAllowed below still gets the uncapped count.
  hits_ = std::min(hits, list_.sortLimit());
  list_.AdoptPortion(1, hits_, std::move(portion));
  // A new list: no marks (their buttons hidden), no sort key.
  list_.ShowQuery(1, hits_);
  sort_key_->Close();
  Refresh();
  UpdateCaption();
  RelationBriefRecGrid->setToolTip(Text(relation_.hint));
  SetCommands(hits_ > 0);
  // A sort order needs the whole result: not above the sort limit.
  RelationSortComboBox->setEnabled(SortAllowed(hits, list_.sortLimit()));
  // Selecting row 1 also shows the first related record in the full form.
  RowSelected(1);
}

void RelationPanel::Refresh() {
  // While filling_ is set, the setValue and setCurrentIndex calls below do not run the scroll and
  // selection handlers.
  filling_ = true;
  model_->Refresh();
  RelationScrollBar->setEnabled(list_.ScrollEnabled());
  RelationScrollBar->setRange(0, list_.ScrollMaximum());
  RelationScrollBar->setPageStep(list_.rowCount());
  RelationScrollBar->setValue(list_.first());
  const int row = list_.selectedRow() - 1;
  // The 1-based selected row becomes a model row; a row outside the model leaves the grid's
  // current index alone.
  if (row >= 0 && row < model_->rowCount()) RelationBriefRecGrid->setCurrentIndex(model_->index(row, 0));
  const bool marked = list_.marks().Count() > 0;
  for (QToolButton* button : {RelationMarkPriorBitBtn, RelationMarkNextBitBtn}) {
    button->setVisible(marked);
    button->setEnabled(marked);
  }
  filling_ = false;
}

void RelationPanel::UpdateCaption() {
  widgets_.pages->setTabText(1, Text(RelationTabCaption(workstation_.Message(msg::kRelations),
                                                        workstation_.Message(kNone), workstation_.Message(kSome),
                                                        hits_, loaded_)));
}

void RelationPanel::SetCommands(bool enabled) {
  RelationFullBitBtn->setEnabled(enabled);
  RelationAddBitBtn->setEnabled(enabled);
  // The signal lets others follow the state of the full-view and add commands.
  emit commandsEnabled(enabled);
}

void RelationPanel::RowSelected(int row) {
  // When list_ refuses the row, the full form keeps what it shows.
  if (!list_.SelectRow(row)) return;
  const int position = list_.Position(row);
  const BriefLine* line = list_.Line(row);
  const std::string* record = list_.Record(row);
  // A row with no brief line sends mfn 0, and a row with no record text sends an empty string.
  full_form_->ShowRelation(position, line ? line->mfn : 0, record ? Text(*record) : QString(), relation_.database);
}

void RelationPanel::ToggleMark(int row) {
  const std::optional<MarkResult> result = list_.ToggleMark(row);
  // Only the limit case prompts the user. Refresh runs in every case, so the mark column and the
  // mark buttons follow the new marks.
  if (result == MarkResult::kLimitReached)
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(msg::kMarkLimit),
                               PromptIcon::kExclamation);
  Refresh();
}

// The rows follow the list's height; the selected record stays selected.
void RelationPanel::FitRows() {
  // Both values are kept at least 1, so there is no division by zero and never zero rows: a
  // 200-pixel viewport with 20-pixel rows gives 10 rows.
  const int row_height = std::max(1, RelationBriefRecGrid->verticalHeader()->defaultSectionSize());
  const int rows = std::max(1, RelationBriefRecGrid->viewport()->height() / row_height);
  // Nothing is done when the count is unchanged or the workstation is busy.
  if (rows == list_.rowCount() || workstation_.Busy()) return;
  list_.Resize(rows);
  Refresh();
}

void RelationPanel::MoveToMark(BriefMove move) {
  // A false result from Move, such as no further mark, leaves the grid and full form untouched.
  if (workstation_.Busy() || !list_.Move(move)) return;
  Refresh();
  RowSelected(list_.selectedRow());
}

// The sort key typed so far: the first related record that reaches it is selected.
void RelationPanel::SortKeyTyped(const QString& key) {
  // A key that reaches no record, or a busy workstation, leaves the selection where it is.
  if (workstation_.Busy() || !list_.JumpToSortKey(key.toStdString())) return;
  Refresh();
  RowSelected(list_.selectedRow());
}

bool RelationPanel::Sorting() const {
  // Sorting counts only while the selector is enabled, which Load allows within the sort limit,
  // and an item other than the first is chosen.
  return RelationSortComboBox->isEnabled() && RelationSortComboBox->currentIndex() > 0;
}

void RelationPanel::OpenFullView() {
  // With no hits the full form is not opened.
  if (hits_ <= 0) return;
  full_form_->show();
  full_form_->raise();
  RowSelected(list_.selectedRow());
}

void RelationPanel::AddToResults() {
  if (workstation_.Busy() || hits_ <= 0 || !hooks_.add_query) return;
  // Without a database_listed hook no check is made; with one, an unlisted database shows a
  // warning and nothing is added.
  if (hooks_.database_listed && !hooks_.database_listed(relation_.database)) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), relation_.database + std::string(kNotAvailable),
                               PromptIcon::kExclamation);
    return;
  }
  QueryRow row;
  row.used = true;
  row.database = relation_.database;
  row.hits = hits_;
  row.description = RelationDescription(relation_.hint, workstation_.Message(msg::kRelations));
  row.expression = relation_.expression;
  // The order counts as sorted by the selector's index alone, whether or not the selector is
  // enabled.
  const bool sorted = RelationSortComboBox->currentIndex() > 0;
  SearchPortion portion;
  // The cached portion is passed on only for an unsorted list whose cache starts at 0; in every
  // other case the new query gets an empty portion.
  if (!sorted && list_.cache().Valid() && list_.cache().start == 0) portion = list_.cache().entries;
  // A copy: showing the new query's first record loads its own relations.
  hooks_.add_query(std::move(row), std::move(portion), list_.marks(),
                   sorted ? RelationSortComboBox->currentText() : QString());
}

// Space marks (Enter and Insert do not); Up and Down at the window's ends move it,
// Page Up and Page Down go to the scroll bar.
bool RelationPanel::eventFilter(QObject* watched, QEvent* event) {
  // Compared by address only: the list may be on its way out.
  if (watched == grid_viewport_ && event->type() == QEvent::Resize) {
    // False lets the viewport handle its own resize after the rows are fitted.
    FitRows();
    return false;
  }
  // Only key presses on the grid itself are handled below; everything else goes to QObject.
  if (watched != RelationBriefRecGrid || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int row = list_.selectedRow();
  switch (key->key()) {
    case Qt::Key_Space:
      ToggleMark(row);
      return true;
    case Qt::Key_Up:
      // Up on the window's first row moves the window one line back and keeps row 1 selected.
      // Otherwise the grid moves the selection itself.
      if (row == 1 && list_.LineBack()) {
        Refresh();
        RowSelected(1);
        return true;
      }
      return false;
    case Qt::Key_Down:
      if (row == list_.rowCount() && list_.LineForward()) {
        Refresh();
        // The selection stays on the last row, which now holds the next record.
        RowSelected(row);
        return true;
      }
      return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OpenFullView();
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // The Page keys act on the scroll bar, whose value change moves the window and the
      // selection.
      RelationScrollBar->triggerAction(key->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                                    : QAbstractSlider::SliderPageStepAdd);
      return true;
    case Qt::Key_Escape:
      // Escape is consumed even when no sort key field is open, so the delegate's or window's
      // Escape handling does not see it.
      sort_key_->Close();
      return true;
    default:
      break;
  }
  // No text is typed into the list; while a sort order is chosen it goes into the sort key field.
  const QString typed = key->text();
  // Empty or non-printable text, or a key held with Ctrl or Alt, is left to the grid.
  if (typed.isEmpty() || !typed.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  if (Sorting()) sort_key_->Type(typed);
  // Printable text is consumed even when no sort order is chosen.
  return true;
}

}  // namespace talum
