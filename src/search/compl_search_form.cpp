/*
 * Runs a dialog in which the reader builds a search from grid rows of kind, term, truncation,
 * qualifier and operator. rows_ holds the data, and ShowRow writes it into the table while
 * showing_ is set, so the grid's change signals ignore those writes. While shown, the dialog
 * borrows a dictionary widget through its hooks, switches it to the current row's kind, and takes
 * terms from it, from typing or from drops. RunClick composes the expression, records the search
 * through a hook and shows the hit count; any later edit clears that count through ForgetResult.
 * SetDatabase must come before Open.
 */
#include "search/compl_search_form.h"

#include <QAction>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "records/code_page.h"
#include "records/text_functions.h"
#include "search/qt_query_widgets.h"
#include "search/query_messages.h"
#include "station/message_numbers.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kCaption = 95;
constexpr int kDescription = 306;
// One header per grid column, in column order, matching the five columns the grid is created with.
constexpr int kHeaders[] = {207, 208, 209, 210, 211};
// The pick list's item index is the stored value: 0 means truncate and 1 exact, as Pick and
// ShowRow read them.
constexpr int kTruncationItems[] = {msg::kTruncate, msg::kExact};
constexpr int kOperatorItems[] = {37, 38, 39};

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
QString Ref(int message) { return "@" + QString::number(message); }

}  // namespace

TComplexSearchForm::TComplexSearchForm(Workstation& workstation, Hooks hooks, QWidget* parent)
    : QDialog(parent), workstation_(workstation), hooks_(std::move(hooks)), expansion_(workstation.engine()) {
  setObjectName("ComplexSearchForm");
  setWindowTitle(Ref(kCaption));
  // The grid starts with no rows; SetDatabase gives it one per complex item.
  ComplStringGrid = new QTableWidget(0, 5, this);
  ComplStringGrid->setObjectName("ComplStringGrid");
  ComplStringGrid->setAccessibleName(Text(workstation_.Message(kCaption)));
  QStringList headers;
  for (const int header : kHeaders) headers << Text(workstation_.Message(header));
  ComplStringGrid->setHorizontalHeaderLabels(headers);
  ComplStringGrid->horizontalHeader()->setSectionResizeMode(kTermColumn, QHeaderView::Stretch);
  ComplStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any key may start an edit, but ShowRow makes only the term cell of a row with a kind editable.
  ComplStringGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::DoubleClicked);
  ComplStringGrid->setTabKeyNavigation(false);
  ComplStringGrid->setAcceptDrops(true);
  ComplStringGrid->viewport()->setAcceptDrops(true);
  // The grid's key presses and its viewport's drag and drop events go through eventFilter.
  ComplStringGrid->installEventFilter(this);
  ComplStringGrid->viewport()->installEventFilter(this);

  ComplDictionBox = new QGroupBox(Ref(9), this);
  ComplDictionBox->setObjectName("ComplDictionBox");
  dictionary_layout_ = new QVBoxLayout(ComplDictionBox);

  ComplRezultLabel = new QLabel(this);
  ComplRezultLabel->setObjectName("ComplRezultLabel");
  QFont bold = ComplRezultLabel->font();
  bold.setBold(true);
  ComplRezultLabel->setFont(bold);
  auto make_button = [this](const char* name, int message) {
    auto* button = new QPushButton(Ref(message), this);
    button->setObjectName(name);
    // A button that is not auto-default does not become the dialog's default on focus, so Enter is
    // left to the grid.
    button->setAutoDefault(false);
    return button;
  };
  ComplRunBitBtn = make_button("ComplRunBitBtn", msg::kSearch);
  ComplDeleteTermBitBtn = make_button("ComplDeleteTermBitBtn", 32);
  ComplClearTermBitBtn = make_button("ComplClearTermBitBtn", 34);
  ComplEntryBitBtn = make_button("ComplEntryBitBtn", 89);
  // The button stays disabled until a run finds at least one record.
  ComplEntryBitBtn->setEnabled(false);
  CancelBitBtn = make_button("CancelBitBtn", 90);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ComplRezultLabel, 1);
  for (QPushButton* button :
       {ComplRunBitBtn, ComplDeleteTermBitBtn, ComplClearTermBitBtn, ComplEntryBitBtn, CancelBitBtn})
    buttons->addWidget(button);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(ComplStringGrid);
  splitter->addWidget(ComplDictionBox);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);
  resize(900, 460);

  connect(ComplStringGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int previous_row, int) { CellChosen(row, column, previous_row); });
  connect(ComplStringGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Only edits the reader types into the term column reach rows_, and any such edit voids the
    // shown count.
    if (showing_ || item->column() != kTermColumn) return;
    rows_[static_cast<size_t>(item->row())].term = item->text().toStdString();
    ForgetResult();
  });
  connect(ComplStringGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
    // A double click in the term column starts an edit where allowed; in every other column it
    // opens the pick list.
    if (column != kTermColumn) OpenPickList();
  });
  connect(ComplRunBitBtn, &QPushButton::clicked, this, &TComplexSearchForm::RunClick);
  connect(ComplDeleteTermBitBtn, &QPushButton::clicked, this, &TComplexSearchForm::DeleteRowClick);
  connect(ComplClearTermBitBtn, &QPushButton::clicked, this, &TComplexSearchForm::ClearClick);
  // Closes the dialog so that exec, and with it Open, returns kDisplay.
  connect(ComplEntryBitBtn, &QPushButton::clicked, this, [this] { done(kDisplay); });
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
}

void TComplexSearchForm::SetDatabase(const std::string& database, const SearchSettings& settings) {
  database_ = database;
  settings_ = &settings;
  // Kinds are indices into this database's list: rows of another one mean nothing here.
  rows_.assign(static_cast<size_t>(std::max(settings.max_complex_items, 1)), ComplexRow{});
  // showing_ keeps the itemChanged handler from copying these writes back into rows_.
  showing_ = true;
  ComplStringGrid->setRowCount(static_cast<int>(rows_.size()));
  for (int row = 0; row < ComplStringGrid->rowCount(); ++row) ShowRow(row);
  showing_ = false;
  ForgetResult();
}

QString TComplexSearchForm::resultText() const { return ComplRezultLabel->text(); }

int TComplexSearchForm::Open() {
  // Returns 0 without showing the dialog when the workstation is busy or before SetDatabase.
  if (workstation_.Busy() || settings_ == nullptr) return 0;
  return exec();
}

void TComplexSearchForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The dictionary is borrowed once per showing and handed back in hideEvent; a null borrow leaves
  // the box empty.
  if (borrowed_ == nullptr && hooks_.borrow_dictionary) {
    borrowed_ = hooks_.borrow_dictionary();
    if (borrowed_) {
      dictionary_layout_->addWidget(borrowed_);
      borrowed_->show();
    }
  }
  // The dictionary is switched once the window runs its own loop: the switch
  // asks the server, and a reader's Escape during that exchange must end a
  // window that has started.
  QMetaObject::invokeMethod(this, &TComplexSearchForm::ShowFirstRow, Qt::QueuedConnection);
}

void TComplexSearchForm::ShowFirstRow() {
  if (!isVisible() || settings_ == nullptr || rows_.empty()) return;
  hooks_.switch_kind(-1);
  ComplStringGrid->setCurrentCell(0, kKindColumn);
  ComplexRow& first = rows_[0];
  // A first row with both a kind and a term moves the dictionary to that term. Otherwise
  // ChooseKind gives the row kind 0, or replaces it with a fresh row of its own kind.
  if (!first.term.empty() && first.kind >= 0) {
    hooks_.switch_kind(first.kind);
    hooks_.locate(first.term);
  } else {
    ChooseKind(0, first.kind >= 0 ? first.kind : 0);
  }
  ComplStringGrid->setFocus();
}

void TComplexSearchForm::hideEvent(QHideEvent* event) {
  // The widget goes back before the base handler runs, and borrowed_ is cleared so the next
  // showing borrows anew.
  if (borrowed_ && hooks_.return_dictionary) hooks_.return_dictionary(borrowed_);
  borrowed_ = nullptr;
  QDialog::hideEvent(event);
}

QStringList TComplexSearchForm::PickItems(int column) const {
  QStringList items;
  // The kind list follows the settings' order, so an item's index is the kind stored in the row;
  // the term column has no list.
  switch (column) {
    case kKindColumn:
      for (const SearchKind& kind : settings_->kinds) items << Text(kind.name);
      break;
    case kTruncationColumn:
      for (const int item : kTruncationItems) items << Text(workstation_.Message(item));
      break;
    case kQualifierColumn:
      for (const Qualifier& qualifier : settings_->qualifiers)
        items << Text(workstation_.Message(msg::kQualifiedBy) + " " + qualifier.name);
      break;
    case kOperatorColumn:
      for (const int item : kOperatorItems) items << Text(workstation_.Message(item));
      break;
    default:
      break;
  }
  return items;
}

void TComplexSearchForm::ShowRow(int row) {
  const ComplexRow& data = rows_[static_cast<size_t>(row)];
  auto cell = [&](int column, const QString& text) {
    QTableWidgetItem* item = ComplStringGrid->item(row, column);
    // Cells are made on first use, so ShowRow also fills a freshly sized grid.
    if (!item) {
      item = new QTableWidgetItem;
      ComplStringGrid->setItem(row, column, item);
    }
    item->setText(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (column == kTermColumn && data.kind >= 0) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
  };
  // A row without a valid kind shows blank cells except its term.
  const bool any = data.kind >= 0 && settings_ && static_cast<size_t>(data.kind) < settings_->kinds.size();
  cell(kKindColumn, any ? Text(settings_->kinds[static_cast<size_t>(data.kind)].name) : QString());
  cell(kTermColumn, Text(data.term));
  cell(kTruncationColumn, any ? PickItems(kTruncationColumn).value(data.truncate ? 0 : 1) : QString());
  const QStringList qualifiers = any ? PickItems(kQualifierColumn) : QStringList();
  // A qualifier below 0 shows "--".
  cell(kQualifierColumn, !any ? QString() : data.qualifier >= 0 ? qualifiers.value(data.qualifier) : "--");
  cell(kOperatorColumn, any ? PickItems(kOperatorColumn).value(data.op) : QString());
}

void TComplexSearchForm::ChooseKind(int row, int kind) {
  if (settings_ == nullptr || kind < 0 || static_cast<size_t>(kind) >= settings_->kinds.size()) return;
  // Choosing a kind replaces the whole row with that kind's fresh row, so the term and the choices
  // made before are dropped.
  rows_[static_cast<size_t>(row)] = ComplexRowOfKind(kind, *settings_);
  showing_ = true;
  ShowRow(row);
  showing_ = false;
  ForgetResult();
  hooks_.switch_kind(kind);
}

void TComplexSearchForm::CellChosen(int row, int column, int previous_row) {
  if (row < 0 || showing_) return;
  const ComplexRow& data = rows_[static_cast<size_t>(row)];
  // A row without a kind offers its kind first; a qualifier only for the first kind.
  if ((column != kKindColumn && data.kind < 0) || (column == kQualifierColumn && data.kind != 0)) {
    // The move is queued so that the grid finishes the current change before the cursor goes back
    // to the kind column.
    QMetaObject::invokeMethod(this, [this, row] { ComplStringGrid->setCurrentCell(row, kKindColumn); },
                              Qt::QueuedConnection);
    return;
  }
  // Staying in the same row changes nothing in the dictionary.
  if (row == previous_row || data.kind < 0) return;
  if (data.kind != hooks_.dictionary_kind()) hooks_.switch_kind(data.kind);
  // follow_dictionary_ is false only while a drop moves the cursor, so the dictionary is not taken
  // to the row's old term.
  if (follow_dictionary_ && !data.term.empty()) hooks_.locate(data.term);
}

void TComplexSearchForm::OpenPickList() {
  const int row = ComplStringGrid->currentRow();
  const int column = ComplStringGrid->currentColumn();
  if (row < 0 || column == kTermColumn || settings_ == nullptr) return;
  const QStringList items = PickItems(column);
  if (items.isEmpty()) return;
  const ComplexRow& data = rows_[static_cast<size_t>(row)];
  const int current = column == kKindColumn ? data.kind
                      : column == kTruncationColumn ? (data.truncate ? 0 : 1)
                      : column == kQualifierColumn ? data.qualifier
                                                   : data.op;
  QMenu list(this);
  list.setObjectName("ComplPickList");
  list.setAccessibleName(ComplStringGrid->horizontalHeaderItem(column)->text());
  for (int i = 0; i < items.size(); ++i) list.addAction(items[i])->setData(i);
  // A kind or qualifier of -1 highlights the first item.
  list.setActiveAction(list.actions().value(std::max(current, 0)));
  const QRect cell = ComplStringGrid->visualRect(ComplStringGrid->model()->index(row, column));
  const QAction* chosen = list.exec(ComplStringGrid->viewport()->mapToGlobal(cell.bottomLeft()),
                                    list.actions().value(std::max(current, 0)));
  // The action's data is its index, which Pick stores as the column's value.
  if (chosen) Pick(row, column, chosen->data().toInt());
}

void TComplexSearchForm::Pick(int row, int column, int index) {
  // The kind goes through ChooseKind, which resets the row and switches the dictionary; the other
  // columns change in place.
  if (column == kKindColumn) {
    ChooseKind(row, index);
    return;
  }
  ComplexRow& data = rows_[static_cast<size_t>(row)];
  if (column == kTruncationColumn) data.truncate = index == 0;
  if (column == kQualifierColumn) data.qualifier = index;
  if (column == kOperatorColumn) data.op = index;
  showing_ = true;
  ShowRow(row);
  showing_ = false;
  ForgetResult();
}

void TComplexSearchForm::TakeTerm(const std::string& term) {
  // With no current cell, the term goes to row 0.
  const int row = std::max(ComplStringGrid->currentRow(), 0);
  const int kind = hooks_.dictionary_kind();
  // A row of another kind is first reset to the dictionary's kind, and a row still without a kind
  // after that takes no term.
  if (kind >= 0 && rows_[static_cast<size_t>(row)].kind != kind) ChooseKind(row, kind);
  if (rows_[static_cast<size_t>(row)].kind < 0) return;
  rows_[static_cast<size_t>(row)].term = term;
  showing_ = true;
  ShowRow(row);
  showing_ = false;
  ForgetResult();
}

bool TComplexSearchForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ComplStringGrid && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // F4, Alt+Down, and Enter or Space outside the term column open the pick list, and Delete
    // outside it clears the row. Enter in the term column is left to the grid.
    const bool opens = key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) ||
                       ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) &&
                        ComplStringGrid->currentColumn() != kTermColumn);
    if (opens) {
      OpenPickList();
      return true;
    }
    if (key->key() == Qt::Key_Delete && ComplStringGrid->currentColumn() != kTermColumn) {
      DeleteRowClick();
      return true;
    }
  }
  if (watched == ComplStringGrid->viewport() &&
      (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<std::string> term = DraggedTerm(*drop->mimeData());
    // Only data that yields a term is accepted; accepting on enter and move lets the drop happen.
    if (!term) return false;
    drop->acceptProposedAction();
    if (event->type() != QEvent::Drop) return true;
    // A drop below the last row or on the current row goes to the current row.
    const int row = ComplStringGrid->rowAt(drop->position().toPoint().y());
    if (row >= 0 && row != ComplStringGrid->currentRow()) {
      // The row takes the term without moving the dictionary away from it.
      follow_dictionary_ = false;
      ComplStringGrid->setCurrentCell(row, kTermColumn);
      follow_dictionary_ = true;
    }
    TakeTerm(*term);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TComplexSearchForm::DeleteRowClick() {
  const int row = ComplStringGrid->currentRow();
  if (row < 0) return;
  // The row is emptied, not removed, so the grid keeps its row count.
  rows_[static_cast<size_t>(row)] = ComplexRow{};
  showing_ = true;
  ShowRow(row);
  showing_ = false;
  ComplStringGrid->setCurrentCell(row, kKindColumn);
  ForgetResult();
}

void TComplexSearchForm::ClearClick() {
  for (ComplexRow& row : rows_) row = ComplexRow{};
  showing_ = true;
  for (int row = 0; row < ComplStringGrid->rowCount(); ++row) ShowRow(row);
  showing_ = false;
  ForgetResult();
  ComplStringGrid->setCurrentCell(0, kKindColumn);
}

void TComplexSearchForm::ForgetResult() {
  ComplRezultLabel->clear();
  ComplEntryBitBtn->setEnabled(false);
}

void TComplexSearchForm::RunClick() {
  if (workstation_.Busy() || settings_ == nullptr) return;
  const ComposedComplex composed = ComposeComplexExpression(rows_, *settings_, expansion_, database_);
  // Only a composed outcome runs the search; the other two warn and leave the result label as it
  // was.
  switch (composed.outcome) {
    case ComposedComplex::Outcome::kReference:
      workstation_.prompt().Tell(workstation_.Message(msg::kAttention),
                                 composed.term + " - " + workstation_.Message(msg::kSearchFailed),
                                 PromptIcon::kExclamation);
      return;
    case ComposedComplex::Outcome::kEmpty:
      workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(msg::kNoTerms),
                                 PromptIcon::kExclamation);
      return;
    case ComposedComplex::Outcome::kComposed:
      break;
  }
  SearchRecord record{workstation_.Message(kDescription), composed.expression, {}, -1};
  // Terms starting with '#', and terms shorter than the highlight minimum counted in UTF-8
  // characters, are not highlighted. With a minimum of 3, "ab" is skipped and "abc" is kept,
  // upper-cased.
  for (const std::string& term : composed.terms)
    if (!term.starts_with('#') && Utf8CharacterCount(term) >= static_cast<size_t>(settings_->min_highlight_length))
      record.highlight_words.push_back(Utf8UpperCase(term));
  const int hits = hooks_.record(record);
  // A negative count leaves the label empty and the entry button disabled.
  if (hits < 0) return;
  ComplRezultLabel->setText(Text(workstation_.Message(msg::kFound) + " " + std::to_string(hits)));
  // With no hits, the entry button stays disabled and focus moves to the clear button.
  if (hits == 0) {
    ComplClearTermBitBtn->setFocus();
    return;
  }
  ComplEntryBitBtn->setEnabled(true);
  ComplEntryBitBtn->setFocus();
}

}  // namespace talum
