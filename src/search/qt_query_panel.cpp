/*
 * Drives the query area: the constructor reads the operator words, builds the extra controls into
 * the area's layout, and hooks the term grid, dictionary and brief list through the delegate's
 * editor callback and this object's event filter. Each term row keeps its text as the column-0
 * item text, with a prefix and a qualifier in item data roles. SetRow writes all three with
 * filling_ set, so the itemChanged handler reacts only to the reader's own edits. RunQuery reads
 * the rows, builds the expression with QueryBuilder, may wrap it in the restriction bounds, and
 * hands it to RecordSearch, which records it and fills the history and query selector through
 * AddQuery. SetDatabase has to come first, since RunQuery, SetKind and the hint read settings_.
 */
#include "search/qt_query_panel.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include "records/keyboard_layout.h"
#include "search/ogr_form.h"
#include "search/qt_query_widgets.h"
#include "search/query_area_texts.h"
#include "search/query_messages.h"
#include "search/restriction.h"
#include "station/message_numbers.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

// kPrefixRole and kRowRole share Qt::UserRole; the first is only read from term grid items and the
// second only from narrowing selector items, so they do not clash.
constexpr int kPrefixRole = Qt::UserRole;          // column 2 of the term grid
constexpr int kQualifierRole = Qt::UserRole + 1;   // column 3
constexpr int kRowRole = Qt::UserRole;             // history row of a selector item

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// BuildControls must run before the handlers below are wired, because they use the buttons and the
// hint box it creates.
QueryPanel::QueryPanel(Workstation& workstation, QueryHistory& history, SearchOperation& search,
                       const Widgets& widgets, Hooks hooks, QObject* parent)
    : QObject(parent), workstation_(workstation), history_(history), search_(search), widgets_(widgets),
      hooks_(std::move(hooks)), expansion_(workstation.engine()), recorder_(workstation, history, search) {
  // One word per operator, in the same index order as the operator radio buttons, so a checked id
  // picks its word.
  for (int i = 0; i < kOperatorCount; ++i) words_.operators[i] = workstation_.Message(msg::kOperatorWords[i]);
  words_.qualified_by = workstation_.Message(msg::kQualifiedBy);
  words_.in_result_of = workstation_.Message(msg::kInResultOf);
  BuildControls();

  QTableWidget* terms = widgets_.terms;
  auto* delegate = new TermDelegate(terms);
  // The delegate forwards its editor's key and focus events here, so Enter, F6, F7 and the typing
  // hint also work while a cell is being edited.
  delegate->editor_event = [this](QObject* editor, QEvent* event) { return EditorEvent(editor, event); };
  terms->setItemDelegate(delegate);
  // The grid starts read-only; SetKind turns on key-triggered editing once a valid kind is chosen.
  terms->setEditTriggers(QAbstractItemView::NoEditTriggers);
  terms->setSelectionMode(QAbstractItemView::SingleSelection);
  // Drops arrive at the viewport rather than the table, so both accept them; the filter on the
  // viewport handles drags, the one on the table keys and focus.
  terms->setAcceptDrops(true);
  terms->viewport()->setAcceptDrops(true);
  terms_viewport_ = terms->viewport();
  terms->installEventFilter(this);
  terms_viewport_->installEventFilter(this);
  // TermTyped itself calls SetRow, whose filling_ guard keeps this handler from running again for
  // the same change.
  connect(terms, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!filling_) TermTyped(item->row());
  });
  // The current cell is moved to the clicked row first because DeleteTerm empties the current row.
  connect(terms, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    widgets_.terms->setCurrentCell(row, 0);
    DeleteTerm();
  });
  // The hint is drawn under the cell it was shown for, so any cell change hides it.
  connect(terms, &QTableWidget::currentCellChanged, this, [this] { HideHint(); });

  widgets_.dictionary->installEventFilter(this);
  widgets_.dictionary->setDragEnabled(true);
  widgets_.dictionary->setDragDropMode(QAbstractItemView::DragOnly);
  connect(widgets_.dictionary, &QTableWidget::cellDoubleClicked, this, [this] {
    // The hook gives nothing when the selected dictionary row shows no term, and then nothing is
    // taken.
    if (const auto term = hooks_.dictionary_term()) TakeTerm(*term);
  });
  // The brief list is optional; without it brief_viewport_ stays null and the filter's brief test
  // is false for every event.
  if (widgets_.brief) {
    widgets_.brief->setAcceptDrops(true);
    widgets_.brief->viewport()->setAcceptDrops(true);
    brief_viewport_ = widgets_.brief->viewport();
    brief_viewport_->installEventFilter(this);
  }

  connect(widgets_.run, &QPushButton::clicked, this, &QueryPanel::RunQuery);
  connect(widgets_.qualifiers, &TSelectorComboBox::chosen, this, &QueryPanel::CvalifComboBoxChange);
}

// Needs the area's layout to be a box layout whose last item is itself a box layout; rows are
// inserted at positions 0, 2 and 3 of the outer layout and controls into that last row.
void QueryPanel::BuildControls() {
  QWidget* area = widgets_.area;
  auto* layout = qobject_cast<QBoxLayout*>(area->layout());
  auto make_button = [area](const char* name, int message) {
    // Captions hold "@" followed by a message number rather than text.
    auto* button = new QPushButton("@" + QString::number(message), area);
    button->setObjectName(name);
    return button;
  };
  auto* buttons = new QHBoxLayout;
  SelectTermBitBtn = make_button("SelectTermBitBtn", msg::kSelectTerm);
  DeleteTermBitBtn = make_button("DeleteTermBitBtn", msg::kDeleteTerm);
  ClearTermBitBtn = make_button("ClearTermBitBtn", msg::kClearTerms);
  for (QPushButton* button : {SelectTermBitBtn, DeleteTermBitBtn, ClearTermBitBtn}) buttons->addWidget(button);
  buttons->addStretch();
  layout->insertLayout(0, buttons);
  connect(SelectTermBitBtn, &QPushButton::clicked, this, [this] {
    if (const auto term = hooks_.dictionary_term()) TakeTerm(*term);
  });
  connect(DeleteTermBitBtn, &QPushButton::clicked, this, &QueryPanel::DeleteTerm);
  connect(ClearTermBitBtn, &QPushButton::clicked, this, [this] { ClearTerms(false); });

  auto* groups = new QHBoxLayout;
  LogicGroup = new QGroupBox("@" + QString::number(msg::kOperatorGroup), area);
  LogicGroup->setObjectName("LogicGroup");
  logic_buttons_ = new QButtonGroup(LogicGroup);
  auto* logic = new QVBoxLayout(LogicGroup);
  for (int i = 0; i < kOperatorCount; ++i) {
    auto* item = new QRadioButton("@" + QString::number(msg::kOperatorWords[i]), LogicGroup);
    logic_buttons_->addButton(item, i);
    logic->addWidget(item);
  }
  // With the first operator checked from the start, checkedId() gives 0 rather than -1 before any
  // click.
  logic_buttons_->button(0)->setChecked(true);
  TrancGroup = new QGroupBox("@" + QString::number(msg::kTruncationGroup), area);
  TrancGroup->setObjectName("TrancGroup");
  tranc_buttons_ = new QButtonGroup(TrancGroup);
  auto* tranc = new QVBoxLayout(TrancGroup);
  // Id 0 is truncation and id 1 exact; SetKind and Options rely on these ids.
  for (int i = 0; i < 2; ++i) {
    auto* item = new QRadioButton("@" + QString::number(i == 0 ? msg::kTruncate : msg::kExact), TrancGroup);
    tranc_buttons_->addButton(item, i);
    tranc->addWidget(item);
  }
  tranc->addStretch();
  tranc_buttons_->button(0)->setChecked(true);
  groups->addWidget(LogicGroup);
  groups->addWidget(TrancGroup);
  layout->insertLayout(2, groups);
  // Any change of operator drops the shown result, since it no longer matches what the choices now
  // describe.
  connect(logic_buttons_, &QButtonGroup::idClicked, this, [this] { ClearResult(); });
  connect(tranc_buttons_, &QButtonGroup::idClicked, this, [this](int id) {
    // truncate_choice_ keeps the reader's own pick so that SetKind can restore it when a kind that
    // allows truncation comes back.
    truncate_choice_ = id == 0;
    ClearResult();
  });

  auto* narrow_row = new QHBoxLayout;
  auto* narrow_label = new QLabel("@" + QString::number(msg::kNarrowing), area);
  narrow_row->addWidget(narrow_label);
  auto* narrow = new NarrowSelector(area);
  narrow_label->setBuddy(narrow);
  // The narrowing items are rebuilt just before the list opens, so it matches the history at that
  // moment.
  narrow->before_popup = [this] { RebuildNarrowItems(); };
  NarrowComboBox = narrow;
  NarrowComboBox->setObjectName("NarrowComboBox");
  narrow_row->addWidget(NarrowComboBox, 1);
  layout->insertLayout(3, narrow_row);
  connect(NarrowComboBox, &TSelectorComboBox::chosen, this, [this] { ClearResult(); });

  // The qualifier selector and the search button share the last row.
  auto* run_row = qobject_cast<QBoxLayout*>(layout->itemAt(layout->count() - 1)->layout());
  OgrCheckBox = new QCheckBox("@" + QString::number(msg::kRestrictions), area);
  OgrCheckBox->setObjectName("OgrCheckBox");
  // Both restriction controls stay disabled until SetDatabase finds restrictions allowed for the
  // database.
  OgrCheckBox->setEnabled(false);
  OgrCheckBox->setToolTip("@" + QString::number(msg::kRestrictions));
  OgrSpeedButton = new QToolButton(area);
  OgrSpeedButton->setObjectName("OgrSpeedButton");
  OgrSpeedButton->setText("...");
  OgrSpeedButton->setToolTip("@" + QString::number(msg::kRestrictions));
  OgrSpeedButton->setEnabled(false);
  ResultLabel = new QLabel(area);
  ResultLabel->setObjectName("ResultLabel");
  ResultImage = new QLabel(area);
  ResultImage->setObjectName("ResultImage");
  // Inserting at positions 1 to 4 puts these controls after the row's first item, in this order.
  run_row->insertWidget(1, OgrCheckBox);
  run_row->insertWidget(2, OgrSpeedButton);
  run_row->insertWidget(3, ResultLabel);
  run_row->insertWidget(4, ResultImage);
  // The restriction window is created once here, parented to the area's top-level window, and
  // reused by every search.
  ogr_form_ = new TOgrForm(workstation_, area->window());
  // Ticking opens the restriction window, whose outcome sets the tick; unticking only drops the
  // shown result, since the next search reads the tick.
  connect(OgrCheckBox, &QCheckBox::clicked, this, [this](bool ticked) {
    if (ticked) OpenRestriction();
    else ClearResult();
  });
  connect(OgrSpeedButton, &QToolButton::clicked, this, &QueryPanel::OpenRestriction);

  // The hint box floats over the area outside any layout; ShowHint sets its geometry on each
  // showing, and NoFocus keeps it from taking focus from the grid.
  HintMemo = new QPlainTextEdit(area);
  HintMemo->setObjectName("HintMemo");
  HintMemo->setReadOnly(true);
  HintMemo->setFocusPolicy(Qt::NoFocus);
  HintMemo->hide();
}

std::vector<QWidget*> QueryPanel::TabStops() const {
  std::vector<QWidget*> stops{SelectTermBitBtn, DeleteTermBitBtn, ClearTermBitBtn, widgets_.terms};
  for (QAbstractButton* button : logic_buttons_->buttons()) stops.push_back(button);
  for (QAbstractButton* button : tranc_buttons_->buttons()) stops.push_back(button);
  stops.insert(stops.end(), {NarrowComboBox, widgets_.qualifiers, OgrCheckBox, OgrSpeedButton, widgets_.run});
  return stops;
}

void QueryPanel::SetDatabase(const std::string& name, const SearchSettings& settings) {
  database_ = name;
  // Only a pointer is kept, so the settings must stay alive while this panel can still search or
  // change kind.
  settings_ = &settings;
  search_.SetDatabase(name);
  widgets_.run->setEnabled(true);
  OgrCheckBox->setEnabled(settings.restrictions);
  OgrSpeedButton->setEnabled(settings.restrictions);
  // Unticking here keeps a tick from an earlier database from coming back when a later database
  // allows restrictions again.
  if (!settings.restrictions) OgrCheckBox->setChecked(false);
  // The narrowing items list queries of database_, which just changed.
  RebuildNarrowItems();
}

void QueryPanel::RebuildQuerySelector() {
  TSelectorComboBox* queries = widgets_.queries;
  queries->clear();
  for (int number = 1; number <= QueryHistory::kRows; ++number) {
    if (!history_.Used(number) || history_.Row(number).database != database_) continue;
    // Only used rows of the current database are listed, each with its history number as item
    // data.
    queries->addItem(Text(QueryItemText(history_.Row(number))), number);
  }
  // Choosing the last item and emitting chosen by hand runs the selector's change handler even
  // when the index did not change; with no rows, -1 is emitted.
  queries->setCurrentIndex(queries->count() - 1);
  emit queries->chosen(queries->currentIndex());
}

void QueryPanel::SetKind(int index) {
  // Any index outside the current settings' kinds, or any index before SetDatabase, becomes -1;
  // e.g. index 5 with three kinds gives -1 and the grid turns read-only.
  kind_ = settings_ && index >= 0 && static_cast<size_t>(index) < settings_->kinds.size() ? index : -1;
  widgets_.terms->setEditTriggers(kind_ < 0 ? QAbstractItemView::NoEditTriggers
                                            : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  if (kind_ >= 0) {
    const SearchKind& kind = settings_->kinds[static_cast<size_t>(kind_)];
    // kind.logic is the highest operator index offered, clamped into range; e.g. logic 1 shows
    // only the first two radio buttons.
    const int offered = std::clamp(kind.logic, 0, kOperatorCount - 1);
    for (int i = 0; i < kOperatorCount; ++i) logic_buttons_->button(i)->setVisible(i <= offered);
    // A kind whose terms cannot be truncated is searched exactly.
    TrancGroup->setEnabled(kind.truncation);
    // When truncation is not allowed, exact (id 1) is checked but truncate_choice_ is left alone,
    // so the next truncating kind returns to the reader's pick.
    tranc_buttons_->button(kind.truncation && truncate_choice_ ? 0 : 1)->setChecked(true);
  }
  // Checking operator 0 after the hiding above makes the checked operator a visible one.
  logic_buttons_->button(0)->setChecked(true);
  // The typing hint is armed afresh for each kind when hints are on; Escape disarms it until the
  // next SetKind.
  hint_armed_ = search_hint_;
  ClearTerms(true);
}

std::string QueryPanel::CurrentPrefix() const {
  // Empty when no kind is set.
  return kind_ >= 0 ? settings_->kinds[static_cast<size_t>(kind_)].prefix : std::string();
}

int QueryPanel::CurrentQualifier() const {
  // -1 while the qualifier selector is disabled; an enabled but empty selector also gives -1.
  return widgets_.qualifiers->isEnabled() ? widgets_.qualifiers->currentIndex() : -1;
}

std::vector<QueryTerm> QueryPanel::Terms() const {
  std::vector<QueryTerm> rows;
  const QTableWidget* grid = widgets_.terms;
  for (int row = 0; row < grid->rowCount(); ++row) {
    const QTableWidgetItem* item = grid->item(row, 0);
    // A row with no item yet reads as an empty term, so the vector index stays equal to the grid
    // row.
    if (!item) {
      rows.push_back({});
      continue;
    }
    const QVariant qualifier = item->data(kQualifierRole);
    rows.push_back({item->text().toStdString(), item->data(kPrefixRole).toString().toStdString(),
                    qualifier.isValid() ? qualifier.toInt() : -1});
  }
  return rows;
}

void QueryPanel::SetRow(int row, const std::string& text, const std::string& prefix, int qualifier) {
  QTableWidget* grid = widgets_.terms;
  // Every write below raises itemChanged; filling_ makes the grid's handler ignore them.
  filling_ = true;
  QTableWidgetItem* item = grid->item(row, 0);
  if (!item) grid->setItem(row, 0, item = new QTableWidgetItem);
  item->setText(Text(text));
  item->setData(kPrefixRole, Text(prefix));
  item->setData(kQualifierRole, qualifier);
  filling_ = false;
}

void QueryPanel::WriteTerms(const std::vector<QueryTerm>& rows) {
  // Writes only as many rows as the vector holds; Terms() gives one per grid row, so with its
  // result every row is written.
  for (size_t row = 0; row < rows.size(); ++row)
    SetRow(static_cast<int>(row), rows[row].text, rows[row].prefix, rows[row].qualifier);
}

// Only the first row whose term is empty receives the term; with every row filled the reader is
// told there is no free row and the grid is unchanged.
void QueryPanel::TakeTerm(const std::string& term) {
  // A window that borrows the dictionary is asked first; when it takes the term the grid is left
  // as it is.
  if (hooks_.divert_term && hooks_.divert_term(term)) return;
  const std::vector<QueryTerm> rows = Terms();
  for (size_t row = 0; row < rows.size(); ++row) {
    if (!rows[row].Empty()) continue;
    SetRow(static_cast<int>(row), term, CurrentPrefix(), CurrentQualifier());
    ClearResult();
    return;
  }
  workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(msg::kNoFreeTermRow),
                             PromptIcon::kExclamation);
}

void QueryPanel::ClearTerms(bool keep_references) {
  std::vector<QueryTerm> rows = Terms();
  for (QueryTerm& row : rows) {
    // Rows for which IsReference() is true keep their text only when keep_references is set; every
    // row still gets the current prefix and qualifier.
    if (!(keep_references && row.IsReference())) row.text.clear();
    row.prefix = CurrentPrefix();
    row.qualifier = CurrentQualifier();
  }
  WriteTerms(rows);
  ClearResult();
}

void QueryPanel::DeleteTerm() {
  const int row = widgets_.terms->currentRow();
  if (row < 0) return;
  // Only the text is emptied; the row's prefix and qualifier stay, and a row with no item is left
  // as it is.
  if (QTableWidgetItem* item = widgets_.terms->item(row, 0)) {
    filling_ = true;
    item->setText(QString());
    filling_ = false;
  }
  ClearResult();
}

// A typed term belongs to the kind and qualifier current when it was typed.
void QueryPanel::TermTyped(int row) {
  const QTableWidgetItem* item = widgets_.terms->item(row, 0);
  SetRow(row, item ? item->text().toStdString() : std::string(), CurrentPrefix(), CurrentQualifier());
  ClearResult();
}

void QueryPanel::CvalifComboBoxChange(int index) {
  std::vector<QueryTerm> rows = Terms();
  // Only rows with a term are restamped, so empty rows keep their old qualifier until a term goes
  // into them.
  for (QueryTerm& row : rows)
    if (!row.Empty()) row.qualifier = index;
  WriteTerms(rows);
  ClearResult();
  widgets_.run->setFocus();
}

QueryOptions QueryPanel::Options() const {
  QueryOptions options;
  // checkedId() is -1 when no operator is checked, and max turns that into 0.
  options.op = std::max(0, logic_buttons_->checkedId());
  // Truncation is on unless exact (id 1) is checked, so no checked button counts as truncation.
  options.truncate = tranc_buttons_->checkedId() != 1;
  options.kind = kind_;
  options.qualifier_enabled = widgets_.qualifiers->isEnabled();
  options.qualifier = widgets_.qualifiers->currentIndex();
  // The history row stored in the chosen item; index 0 and an empty selector (index -1) both give
  // 0.
  options.narrow = NarrowComboBox->currentIndex() > 0 ? NarrowComboBox->currentData(kRowRole).toInt() : 0;
  return options;
}

int QueryPanel::RecordSearch(const SearchRecord& record) {
  // A busy workstation gives -1 at once without touching the history.
  if (workstation_.Busy()) return -1;
  // The recorder is given ClearHistory as the way to empty a full history when it needs a free
  // row.
  RecordedSearch recorded = recorder_.Record(record, database_, hooks_.portion_size(), [this] { ClearHistory(); });
  switch (recorded.outcome) {
    case RecordedSearch::Outcome::kAbandoned:
      return -1;
    case RecordedSearch::Outcome::kFailed:
      NoCurrentQuery();
      return -1;
    case RecordedSearch::Outcome::kRecorded:
      break;
  }
  // Read before the move below leaves recorded.query moved-from.
  const int hits = recorded.query.hits;
  AddQuery(recorded.row, std::move(recorded.query), std::move(recorded.portion));
  return hits;
}

int QueryPanel::AdoptQuery(QueryRow row, SearchPortion portion) {
  if (workstation_.Busy()) return 0;
  // A free row is sought before any database switch; 0 means none was given.
  const int number = recorder_.FreeRow([this] { ClearHistory(); });
  if (number == 0) return 0;
  // The database is opened only when it differs from the current one; a different database with no
  // open_database hook counts as a failure.
  if (row.database != database_ && (!hooks_.open_database || !hooks_.open_database(row.database))) return 0;
  AddQuery(number, std::move(row), std::move(portion));
  return number;
}

void QueryPanel::RunQuery() {
  // Does nothing before SetDatabase has given settings.
  if (workstation_.Busy() || settings_ == nullptr) return;
  HideHint();
  std::vector<QueryTerm> rows = Terms();
  // Checked on the raw rows here, and again below on the built expression, which can still come
  // out empty.
  const bool any = std::any_of(rows.begin(), rows.end(), [](const QueryTerm& row) { return !row.Empty(); });
  auto no_terms = [this] {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(msg::kNoTerms),
                               PromptIcon::kExclamation);
  };
  if (!any) {
    no_terms();
    return;
  }
  const QueryOptions options = Options();
  QueryBuilder builder(*settings_, history_, words_, expansion_, database_);
  const BuiltQuery query = builder.Build(rows, options);
  WriteTerms(rows);
  if (query.expression.empty()) {
    no_terms();
    return;
  }
  SearchRecord record{query.description, query.expression, HighlightWords(rows, settings_->min_highlight_length),
                      kind_, msg::kSearchFailed, true};
  // The restriction applies only while the box is both enabled, meaning the database allows it,
  // and ticked.
  const bool restricted = OgrCheckBox->isEnabled() && OgrCheckBox->isChecked();
  if (restricted) {
    // The restriction window's bounds wrap the built expression, and the description names the
    // restriction so the history line shows it.
    record.expression = RestrictExpression(ogr_form_->Bounds(), record.expression);
    record.description += " " + workstation_.Message(msg::kRestrictions);
  }
  const int hits = RecordSearch(record);
  // -1 covers a busy workstation, a failed search and an abandoned one; nothing more is shown.
  if (hits < 0) return;
  // With hints on, an empty result lists the choices that may have narrowed it; when HintLines
  // gives no lines no box appears.
  if (search_hint_ && hits == 0) {
    HintCauses causes;
    causes.narrowed = options.narrow > 0;
    causes.op = options.op;
    // options.op comes from a checked id, or 0, so it names an existing button.
    causes.operator_name = logic_buttons_->button(options.op)->text().toStdString();
    causes.exact = !options.truncate && TrancGroup->isEnabled();  // not for a kind that is always exact
    causes.restricted = restricted;
    const HintTexts texts{workstation_.Message(msg::kHintHeading), workstation_.Message(msg::kHintNarrowed),
                          workstation_.Message(msg::kHintOperator), workstation_.Message(msg::kHintExact),
                          workstation_.Message(msg::kHintRestricted)};
    const std::vector<std::string> lines = HintLines(causes, texts);
    if (!lines.empty()) {
      const QWidget* area = widgets_.area;
      // The box is placed with its lower right corner at the area's lower right corner.
      ShowHint(lines, QPoint(area->width(), area->height()), true);
    }
  }
}

void QueryPanel::OpenRestriction() {
  if (workstation_.Busy()) return;
  const bool accepted = ogr_form_->Open();
  // The tick follows the window's outcome, so cancelling unticks the box even right after the
  // reader ticked it.
  OgrCheckBox->setChecked(accepted);
  ClearResult();
}

void QueryPanel::RunLinkQuery(const QString& database, const QString& format, const QString& expression) {
  if (workstation_.Busy()) return;
  // The database switch comes before the expression and settings checks, so a link with an empty
  // expression still opens its database; without the hook no switch is tried.
  if (hooks_.open_database && !hooks_.open_database(database.toStdString())) return;
  if (expression.isEmpty() || settings_ == nullptr) return;
  const LinkQuery link = MakeLinkQuery(expression.toStdString(), workstation_.Message(msg::kSimilarDocuments),
                                       settings_->min_highlight_length);
  // The kind is -1 where RunQuery passes kind_; the failure message is the link one.
  if (RecordSearch({link.description, link.expression, link.highlight_words, -1, msg::kLinkSearchFailed, true}) < 0)
    return;
  // The format is chosen only after the search succeeded.
  if (!format.isEmpty() && hooks_.choose_format) hooks_.choose_format(format.toStdString());
}

void QueryPanel::AddQuery(int number, QueryRow row, SearchPortion portion) {
  // The history row is overwritten in place, with used set and the current database stamped
  // whatever the incoming row held.
  QueryRow& taken = history_.Take(number);
  row.used = true;
  row.database = database_;
  taken = std::move(row);
  ShowResult(taken.hits);
  RebuildNarrowItems();
  // Emitted before the selector changes, so the brief list already holds the portion when the
  // chosen handler shows the query.
  emit portionFetched(number, taken.hits, portion);
  TSelectorComboBox* queries = widgets_.queries;
  queries->addItem(Text(QueryItemText(taken)), number);
  queries->setCurrentIndex(queries->count() - 1);
  emit queries->chosen(queries->currentIndex());
}

// A failed search leaves no current query: the results are emptied.
void QueryPanel::NoCurrentQuery() {
  ClearResult();
  // Index -1 deselects; chosen is emitted by hand so the change handler runs even if the selector
  // was already empty.
  widgets_.queries->setCurrentIndex(-1);
  emit widgets_.queries->chosen(-1);
}

void QueryPanel::ClearHistory() {
  // Does nothing when busy, or when history row 1 is unused, which is the test for an empty
  // history here.
  if (workstation_.Busy() || !history_.Used(1)) return;
  history_.Clear();
  widgets_.queries->clear();
  ClearTerms(false);
  emit widgets_.queries->chosen(-1);
  RebuildNarrowItems();
  // Forcing index 0 drops any narrowing that the rebuild might have kept.
  NarrowComboBox->setCurrentIndex(0);
}

void QueryPanel::RebuildNarrowItems() {
  // The selected item's history row is kept rather than its index, so the choice survives items
  // moving; e.g. row 3 at index 2 stays chosen when it moves to index 1, and a removed row leaves
  // item 0 chosen.
  const int previous = NarrowComboBox->currentIndex() > 0 ? NarrowComboBox->currentData(kRowRole).toInt() : 0;
  NarrowComboBox->clear();
  int selected = 0;
  for (const QueryItem& item : NarrowItems(history_, database_, workstation_.Message(msg::kExact))) {
    // A previous value of 0, nothing narrowed, matches no item, so selected stays 0.
    if (item.row == previous && item.row > 0) selected = NarrowComboBox->count();
    NarrowComboBox->addItem(Text(item.text), item.row);
  }
  NarrowComboBox->setCurrentIndex(selected);
}

void QueryPanel::ShowResult(int hits) {
  ResultLabel->setText(QString::number(hits));
  // Zero hits counts as sad, so happyShown and sadShown report 1 and -1; ClearResult brings it
  // back to 0.
  shown_picture_ = hits > 0 ? 1 : -1;
  ResultImage->setPixmap(ResultFace(hits > 0));
  ResultImage->setContentsMargins(5, 0, 0, 0);  // 5 pixels right of the label
}

void QueryPanel::ClearResult() {
  ResultLabel->clear();
  ResultImage->clear();
  shown_picture_ = 0;
  HideHint();
}

QString QueryPanel::resultText() const { return ResultLabel->text(); }
bool QueryPanel::happyShown() const { return shown_picture_ > 0; }
bool QueryPanel::sadShown() const { return shown_picture_ < 0; }

// The box is placed with its top left corner at `corner` in the query area,
// or, with `lower_right`, with its lower right corner there.
void QueryPanel::ShowHint(const std::vector<std::string>& lines, QPoint corner, bool lower_right) {
  QString text;
  int width = 0;
  const QFontMetrics metrics(HintMemo->font());
  for (const std::string& line : lines) {
    text += (text.isEmpty() ? "" : "\n") + Text(line);
    width = std::max(width, metrics.horizontalAdvance(Text(line)));
  }
  HintMemo->setPlainText(text);
  // Height is line spacing times line count plus 12, width the widest line plus 16, each capped by
  // the area; e.g. 2 lines at spacing 15 give 42.
  const int height = metrics.lineSpacing() * static_cast<int>(lines.size()) + 12;
  const QSize size(std::min(width + 16, widgets_.area->width()), std::min(height, widgets_.area->height()));
  // With lower_right the size is taken off corner; e.g. corner (400, 300) and a 200 by 42 box give
  // a top left of (200, 258).
  HintMemo->setGeometry(QRect(lower_right ? corner - QPoint(size.width(), size.height()) : corner, size));
  HintMemo->show();
  HintMemo->raise();
}

void QueryPanel::HideHint() { HintMemo->hide(); }

// Keys of the term grid (and of its editor): Enter moves to the next row, F6
// and F7 convert the cell, the first typed key shows the kind's hint.
bool QueryPanel::TermGridKey(QKeyEvent* key, QLineEdit* editor) {
  QTableWidget* grid = widgets_.terms;
  const int row = grid->currentRow();
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // From the editor the key comes on to the grid, whose row change commits the term.
      if (editor) return false;
      // On the last row Enter moves nowhere but is still consumed.
      if (row + 1 < grid->rowCount()) grid->setCurrentCell(row + 1, 0);
      return true;
    case Qt::Key_Escape:
      // Escape disarms the hint only when it was showing; false lets the editor or grid still
      // handle the key.
      if (HintMemo->isVisible()) {
        HideHint();
        hint_armed_ = false;
      }
      return false;
    case Qt::Key_F6:
    case Qt::Key_F7: {
      // Without a current row or a kind the key is swallowed and nothing is converted.
      if (row < 0 || kind_ < 0) return true;
      const QTableWidgetItem* item = grid->item(row, 0);
      // Mid-edit the editor text is what the reader sees, so it wins over the item; a row with no
      // item gives empty text.
      const std::string text = (editor ? editor->text() : item ? item->text() : QString()).toStdString();
      // The current input locale decides which way the layout switch converts.
      const bool english = QGuiApplication::inputMethod()->locale().language() == QLocale::English;
      const std::string converted =
          key->key() == Qt::Key_F6 ? SwitchLayoutText(text, english) : InvertCase(text);
      if (editor) {
        // Only the editor text changes; when the edit is committed, itemChanged reaches TermTyped,
        // which stamps the prefix and qualifier.
        editor->setText(Text(converted));
      } else {
        SetRow(row, converted, CurrentPrefix(), CurrentQualifier());
        ClearResult();
      }
      return true;
    }
    default:
      break;
  }
  // The kind's hint shows on the first key that produces text, while armed and not already
  // showing; returning false lets the key go on to type.
  if (kind_ >= 0 && hint_armed_ && !HintMemo->isVisible() && !key->text().isEmpty() && row >= 0) {
    const std::string& hint = settings_->kinds[static_cast<size_t>(kind_)].hint;
    if (!hint.empty()) {
      const QRect cell = grid->visualRect(grid->model()->index(row, 0));
      ShowHint({workstation_.Message(msg::kTypingHint) + " " + hint},
               grid->viewport()->mapTo(widgets_.area, cell.bottomLeft() + QPoint(0, 1)), false);
    }
  }
  return false;
}

std::optional<std::string> QueryPanel::DroppedTerm(const QDropEvent& drop) const {
  // A rubric's code, from this window or another workstation's.
  if (std::optional<std::string> offered = OfferedTerm(*drop.mimeData())) return offered;
  const QObject* source = drop.source();
  // An offered term is accepted from any source; a dictionary-format drag only from this panel's
  // dictionary or from outside the application, where source() is null.
  if (source != nullptr && source != widgets_.dictionary) return std::nullopt;
  return DraggedTerm(*drop.mimeData());
}

bool QueryPanel::DropTerm(QDropEvent* drop, QWidget* target) {
  const std::optional<std::string> term = DroppedTerm(*drop);
  if (!term) return false;
  // Onto the term grid the term replaces the row under the cursor, filled or not; onto the brief
  // list it goes through TakeTerm and the search runs at once.
  if (target == terms_viewport_) {
    // rowAt takes viewport coordinates, which the drop position already is, since the event comes
    // to the viewport.
    const int row = widgets_.terms->rowAt(drop->position().toPoint().y());
    // A drop below the last row finds no row and is refused.
    if (row < 0) return false;
    SetRow(row, *term, CurrentPrefix(), CurrentQualifier());
    ClearResult();
  } else {
    TakeTerm(*term);
    RunQuery();
  }
  drop->acceptProposedAction();
  return true;
}

bool QueryPanel::EditorEvent(QObject* editor, QEvent* event) {
  // The key result is returned so TermGridKey can consume F6, F7 and Escape handling before the
  // editor sees them.
  if (event->type() == QEvent::KeyPress)
    return TermGridKey(static_cast<QKeyEvent*>(event), qobject_cast<QLineEdit*>(editor));
  // Focus leaving the editor goes through LeavingTerms, which keeps the hint when focus only moves
  // back to the grid.
  if (event->type() == QEvent::FocusOut) LeavingTerms();
  return false;
}

// Leaving the grid hides the hint; its editor is part of the grid.
void QueryPanel::LeavingTerms() {
  QWidget* focus = QApplication::focusWidget();
  // Focus that stays on the grid or its cell editor keeps the hint.
  if (focus != widgets_.terms && !widgets_.terms->isAncestorOf(focus)) HideHint();
}

bool QueryPanel::eventFilter(QObject* watched, QEvent* event) {
  QTableWidget* terms = widgets_.terms;
  // Compared by address only: the grids may be on their way out.
  const bool term_viewport = watched == terms_viewport_;
  const bool brief_viewport = brief_viewport_ != nullptr && watched == brief_viewport_;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (watched == widgets_.dictionary) {
        // Enter, Return, or Insert without Shift take the dictionary term; other keys fall through
        // to the default handling.
        const bool take = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                          (key->key() == Qt::Key_Insert && !(key->modifiers() & Qt::ShiftModifier));
        if (!take) break;
        if (const auto term = hooks_.dictionary_term()) TakeTerm(*term);
        return true;
      }
      if (watched == terms) {
        if (kind_ < 0 && !key->text().isEmpty()) return true;  // no kind: typing is ignored
        return TermGridKey(key, nullptr);
      }
      break;
    }
    case QEvent::FocusOut:
      if (watched == terms) LeavingTerms();
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
      // Drags are accepted only on the two viewports and only when they carry a term; other drags
      // get the default handling.
      if (term_viewport || brief_viewport) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (DroppedTerm(*drag)) {
          drag->acceptProposedAction();
          return true;
        }
      }
      break;
    case QEvent::Drop:
      // A drop with no term, or a grid drop below the last row, goes on to the default handler.
      if ((term_viewport || brief_viewport) && DropTerm(static_cast<QDropEvent*>(event), static_cast<QWidget*>(watched)))
        return true;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace talum
