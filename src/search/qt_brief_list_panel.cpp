/*
 * Drives the brief list panel: a table view over BriefListModel, a scroll bar with step buttons,
 * query, sort and format selectors, and a sort key field. All of these work over one BriefList fed
 * by the query history and the search. Each action first changes list_, through calls such as
 * ShowQuery, ShowWindow, Move, ToggleMark or SelectRow. Refresh then brings the model, column
 * width, scroll bar and action states back in line, with filling_ raised so the signals it
 * provokes are ignored. The record to display goes out through recordChosen, either at once or
 * after the display pause on DisplayTimer.
 */
#include "search/qt_brief_list_panel.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>

#include "search/qt_brief_list_model.h"
#include "search/qt_sort_key_field.h"
#include "search/query_history.h"
#include "search/search_operation.h"
#include "search/search_settings.h"
#include "station/message_numbers.h"
#include "station/qt_reference_copy.h"
#include "station/workstation.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

constexpr int kMarkColumn = BriefListModel::kMarkColumn;
constexpr int kTextColumn = BriefListModel::kTextColumn;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Counts the decimal digits of a number: 9 gives 1, 10 gives 2 and 12345 gives 5; 0 and negatives
// give 1.
int Digits(int number) {
  int digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

BriefListPanel::BriefListPanel(Workstation& workstation, const QueryHistory& history, SearchOperation& search,
                               const SearchSettings& search_settings, const Widgets& widgets,
                               const Actions& actions, QObject* parent)
    : QObject(parent),
      workstation_(workstation),
      history_(history),
      search_(search),
      search_settings_(search_settings),
      source_(history, search),
      list_(source_),
      widgets_(widgets),
      actions_(actions) {
  QTableView* grid = widgets.grid;
  const QPixmap mark = BriefMarkPicture(*grid);
  // The model reads list_ live and keeps no copy of its lines.
  model_ = new BriefListModel(list_, Text(workstation_.Message(msg::kBriefText)), QIcon(mark), this);
  grid->setModel(model_);
  // Scroll bars are off because the grid shows only a window of the result, and the separate
  // scroll bar moves that window.
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  grid->horizontalHeader()->setStretchLastSection(true);
  DrawBriefMarks(grid, mark);
  // The viewport is filtered for clicks, the wheel and resizes; the grid itself is filtered below
  // for key presses.
  grid->viewport()->installEventFilter(this);
  // "Копировать ссылку": the marked records, or the record under the pointer when none is marked.
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(widgets_.grid);
    // Model rows are 0-based and list rows 1-based, hence the +1 on rowAt.
    AddCopyReferenceItem(menu, workstation_, search_.database(), ReferenceMfns(widgets_.grid->rowAt(at.y()) + 1));
    menu.exec(widgets_.grid->viewport()->mapToGlobal(at));
  });
  grid->installEventFilter(this);
  connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { RowChosen(current.row() + 1); });
  connect(grid, &QTableView::doubleClicked, this, [this] {
    if (!workstation_.Busy()) ShowSelectedRecord(true);
  });

  QScrollBar* scroll = widgets.scroll_bar;
  scroll->setEnabled(false);
  // A line or page step, or the thumb let go; not the thumb while it is dragged.
  connect(scroll, &QScrollBar::valueChanged, this, [this](int value) {
    if (!filling_ && !widgets_.scroll_bar->isSliderDown()) ScrollTo(value);
  });
  // A dragged thumb moves the window only when it is let go.
  connect(scroll, &QScrollBar::sliderReleased, this, [this] { ScrollTo(widgets_.scroll_bar->value()); });
  // Held down, the arrows repeat their one-row steps.
  widgets.previous->setAutoRepeat(true);
  widgets.next->setAutoRepeat(true);
  connect(widgets.previous, &QToolButton::clicked, this,
          [this] { widgets_.scroll_bar->triggerAction(QAbstractSlider::SliderSingleStepSub); });
  connect(widgets.next, &QToolButton::clicked, this,
          [this] { widgets_.scroll_bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); });

  for (const auto& [move, action] : actions.moves)
    connect(action, &QAction::triggered, this, [this, move = move] { MoveBy(move); });
  connect(actions.unmark_all, &QAction::triggered, this, &BriefListPanel::ClearMarks);
  connect(actions.sort, &QAction::triggered, this, [this] {
    widgets_.sort->setFocus();
    widgets_.sort->showPopup();
  });

  connect(widgets.queries, &TSelectorComboBox::chosen, this, &BriefListPanel::QueryComboBoxChange);
  connect(widgets.sort, &TSelectorComboBox::chosen, this, &BriefListPanel::SortComboBoxChange);
  sort_key_ = new SortKeyField(widgets.sort_key, grid, this);
  connect(sort_key_, &SortKeyField::keyTyped, this, &BriefListPanel::SortKeyChanged);

  DisplayTimer.setSingleShot(true);
  connect(&DisplayTimer, &QTimer::timeout, this, [this] { ShowSelectedRecord(false); });
  // Applies settings_ as initialised, setting the portion factor, mark limit, sort limit and row
  // count before the first query is shown.
  ApplySettings(settings_);
  // Query 0 with 0 hits: the list is empty until a query is chosen.
  list_.ShowQuery(0, 0);
  Refresh();
}

void BriefListPanel::ApplySettings(const Settings& settings) {
  settings_ = settings;
  list_.SetPortionFactor(settings.portion_factor);
  list_.marks().SetLimit(settings.max_marked);
  // One less than the initial grid rows, times the portion factor (at least 1). With 21 initial
  // rows and a factor of 3 the limit is 60.
  const int limit = (kInitialGridRows - 1) * std::max(1, settings.portion_factor);
  list_.SetSortLimit(limit);
  search_.SetSortLimit(limit);
  list_.SetRowCount(FittedRows());
}

int BriefListPanel::FittedRows() const {
  const QTableView* grid = widgets_.grid;
  const int row_height = std::max(1, grid->verticalHeader()->defaultSectionSize());
  // Counts the whole rows that fit, at least 1: a 200-pixel viewport with 22-pixel rows gives 9.
  return std::max(1, grid->viewport()->height() / row_height);
}

void BriefListPanel::QueryComboBoxChange() {
  if (workstation_.Busy()) return;
  DisplayTimer.stop();
  const int index = widgets_.queries->currentIndex();
  int query = 0;
  int hits = 0;
  if (index >= 0) {
    query = widgets_.queries->itemData(index).toInt();
    // An item whose query number is out of range, or unused in the history, counts as query 0.
    if (query >= 1 && query <= QueryHistory::kRows && history_.Used(query)) {
      hits = std::max(0, history_.Row(query).hits);
    } else {
      query = 0;
    }
  }
  // Query 0 resets status labels 1 and 2; a real query changes only label 2, adding its hit count.
  if (query == 0) {
    widgets_.status[1]->setText(Text(workstation_.Message(msg::kCurrentRecord) + " MFN: "));
    widgets_.status[2]->setText(Text(workstation_.Message(msg::kFound)));
  } else {
    widgets_.status[2]->setText(Text(workstation_.Message(msg::kFound) + " " + std::to_string(hits)));
  }
  // Sorting is allowed only when SortAllowed accepts the hit count against the sort limit;
  // otherwise the sort selector returns to its first item.
  SetSortAllowed(SortAllowed(hits, list_.sortLimit()));
  sort_key_->Close();
  // The query area and the display's found words follow before any record is shown.
  emit queryShown(query, hits, query > 0 && index == widgets_.queries->count() - 1);
  // The kind's format is chosen before the first record is shown in it.
  ChooseKindFormat(query);
  list_.ShowQuery(query, hits);
  // The search may drop sorting while reading the result; the sort selector is then turned off
  // too.
  if (search_.SortDropped()) SetSortAllowed(false);
  Refresh();
  // The first record of the new query is shown at once, not after the display pause.
  ShowSelectedRecord(true);
  widgets_.display_pages->setCurrentIndex(0);
  widgets_.display_pages->setTabText(1, Text(workstation_.Message(msg::kRelations) + " ..."));
}

void BriefListPanel::AdoptSearchResult(int query, int hits, SearchPortion portion) {
  // Only hands the portion to the list; nothing is redrawn here.
  list_.AdoptPortion(query, hits, std::move(portion));
}

void BriefListPanel::ChooseKindFormat(int query) {
  std::string kind_format;
  if (query > 0) {
    // An out-of-range kind leaves the kind format empty, which lets Choose hand back the reader's
    // remembered format.
    const int kind = history_.Row(query).kind;
    if (kind >= 0 && static_cast<size_t>(kind) < search_settings_.kinds.size())
      kind_format = search_settings_.kinds[static_cast<size_t>(kind)].format;
  }
  TSelectorComboBox* formats = widgets_.formats;
  std::vector<std::string> names;
  // Names are each item's text up to its first blank, the form the kind formats are compared with.
  for (int i = 0; i < formats->count(); ++i) names.push_back(FormatItemName(formats->itemText(i).toStdString()));
  if (const std::optional<int> chosen = kind_format_.Choose(names, formats->currentIndex(), kind_format))
    formats->setCurrentIndex(*chosen);
}

// Sorting means the selector is enabled and an order other than its first item is chosen.
bool BriefListPanel::Sorting() const { return widgets_.sort->isEnabled() && widgets_.sort->currentIndex() > 0; }

void BriefListPanel::SetSortAllowed(bool allowed) {
  TSelectorComboBox* sort = widgets_.sort;
  // A refused sort is reset to item 0 before the selector is disabled, so Sorting then reports
  // false.
  if (!allowed && sort->count() > 0) sort->setCurrentIndex(0);
  sort->setEnabled(allowed);
  actions_.sort->setEnabled(allowed);
  widgets_.sort_key->setEnabled(allowed);
  // The sort format passed on is the chosen item's data, or empty unless sorting is allowed and an
  // order is chosen.
  search_.SetSortFormat(allowed && sort->currentIndex() > 0
                            ? sort->itemData(sort->currentIndex()).toString().toStdString()
                            : std::string());
}

// A sort order chosen: the result read again in that order.
void BriefListPanel::SortComboBoxChange(int index) {
  if (workstation_.Busy()) return;
  sort_key_->Close();
  search_.SetSortFormat(index > 0 ? widgets_.sort->itemData(index).toString().toStdString() : std::string());
  // With no query shown the format is only stored, for the next query.
  if (list_.query() == 0) return;
  // Resort tells whether the selected row now holds another record; only then is that record
  // shown.
  const bool other_record = list_.Resort();
  if (search_.SortDropped()) SetSortAllowed(false);
  Refresh();
  if (other_record) ShowSelectedRecord(true);
  widgets_.grid->setFocus();
}

void BriefListPanel::Refresh() {
  // filling_ stops the scroll bar's valueChanged and the selection's currentChanged, both
  // triggered below, from acting back on the list.
  filling_ = true;
  QTableView* grid = widgets_.grid;
  const int rows = list_.rowCount();
  model_->Refresh();
  // As many units of the base size as the largest position has digits, and
  // never so narrow that the font cannot show them.
  const int digits = std::max(2, Digits(std::min(list_.hits(), list_.first() + rows)));
  constexpr int kCellMargins = 8;
  grid->setColumnWidth(0, std::max(digits * workstation_.files().fonts.base_size,
                                   grid->fontMetrics().horizontalAdvance(QString(digits, '0')) + kCellMargins));
  SelectListRow();

  QScrollBar* scroll = widgets_.scroll_bar;
  const bool scrolls = list_.ScrollEnabled();
  // The scroll bar's value is the list's first position, and its page step is the number of rows
  // shown.
  scroll->setRange(0, list_.ScrollMaximum());
  scroll->setPageStep(rows);
  scroll->setSingleStep(1);
  scroll->setValue(list_.first());
  scroll->setEnabled(scrolls);
  widgets_.previous->setEnabled(scrolls);
  widgets_.next->setEnabled(scrolls);
  for (const auto& [move, action] : actions_.moves) {
    // Moves to marked records are hidden, not just disabled, when they cannot be made; other moves
    // only grey out.
    const bool marked_move = move >= BriefMove::kFirstMarked;
    action->setEnabled(list_.MoveEnabled(move));
    if (marked_move) action->setVisible(list_.MoveEnabled(move));
  }
  // Unmark-all likewise appears only while something is marked.
  actions_.unmark_all->setEnabled(list_.marks().Count() > 0);
  actions_.unmark_all->setVisible(list_.marks().Count() > 0);
  ShowMarkCount();
  filling_ = false;
}

void BriefListPanel::SelectListRow() {
  // List rows are 1-based and the model's 0-based; the current index is set in the text column.
  widgets_.grid->setCurrentIndex(model_->index(list_.selectedRow() - 1, kTextColumn));
}

void BriefListPanel::ShowMarkCount() {
  widgets_.status[3]->setText(
      Text(workstation_.Message(msg::kMarked) + " " + std::to_string(list_.marks().Count())));
}

// The window at the scroll bar's new position.
void BriefListPanel::ScrollTo(int value) {
  // While busy the window stays where it is, and Refresh puts the scroll bar back if it had moved.
  if (workstation_.Busy() || value == list_.first()) {
    if (value != list_.first()) Refresh();
    return;
  }
  // ShowWindow tells whether the displayed record left the window; only then is the selected
  // record shown.
  const bool displayed_left = list_.ShowWindow(value);
  Refresh();
  if (displayed_left) ShowSelectedRecord(true);
}

// Up in row 1, Down in the last row: one record back or on, the selection
// staying in its row and so on the next record.
void BriefListPanel::LineMove(bool forward) {
  if (workstation_.Busy()) return;
  // The displayed MFN is forgotten during the move and put back if no move happens.
  const int displayed = list_.displayed();
  list_.ForgetDisplayed();
  if (!(forward ? list_.LineForward() : list_.LineBack())) {
    list_.SetDisplayed(displayed);
    return;
  }
  Refresh();
  // The record follows after the display pause, not at once.
  AskDisplay(false);
}

void BriefListPanel::MoveBy(BriefMove move) {
  if (workstation_.Busy() || !list_.Move(move)) return;
  Refresh();
  ShowSelectedRecord(true);
}

void BriefListPanel::ToggleMark(int row) {
  if (workstation_.Busy()) return;
  const std::optional<MarkResult> result = list_.ToggleMark(row);
  if (!result) return;
  // At the mark limit the reader is told, and nothing is redrawn.
  if (*result == MarkResult::kLimitReached) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(msg::kMarkLimit),
                               PromptIcon::kExclamation);
    return;
  }
  Refresh();
}

void BriefListPanel::AdoptMarks(const BriefMarks& marks) {
  // Pairs are taken by index: the i-th MFN goes with the i-th position.
  for (int32_t i = 0; i < marks.Count(); ++i) list_.marks().Toggle(marks.mfns().Get(i), marks.positions().Get(i));
  Refresh();
}

void BriefListPanel::ClearMarks() {
  list_.ClearMarks();
  Refresh();
}

// A row selected in the grid: rows without a record stay unselected, except row 1.
void BriefListPanel::RowChosen(int row) {
  // Ignored while Refresh moves the selection, and for the row already selected.
  if (filling_ || row == list_.selectedRow()) return;
  // A refused row puts the grid's selection back on the list's row; filling_ keeps that change
  // from coming back here.
  if (workstation_.Busy() || !list_.SelectRow(row)) {
    filling_ = true;
    SelectListRow();
    filling_ = false;
    return;
  }
  AskDisplay(false);
  Refresh();
}

void BriefListPanel::AskDisplay(bool at_once) {
  // A pause of zero or less shows the record at once.
  if (at_once || settings_.display_pause_ms <= 0) {
    ShowSelectedRecord(true);
    return;
  }
  list_.ForgetDisplayed();
  // Until the timer fires, listeners are given position 0 and MFN 0.
  emit recordChosen(0, 0, QString(), false);
  DisplayTimer.start(settings_.display_pause_ms);
}

void BriefListPanel::ShowSelectedRecord(bool immediately) {
  DisplayTimer.stop();
  const int row = list_.selectedRow();
  const BriefLine* line = list_.Line(row);
  // A row without a line announces an empty record.
  if (!line) {
    list_.ForgetDisplayed();
    emit recordChosen(0, 0, QString(), immediately);
    return;
  }
  list_.SetDisplayed(line->mfn);
  // The record text is read only for a row that has a line.
  emit recordChosen(list_.Position(row), line->mfn, Text(*list_.Record(row)), immediately);
}

bool BriefListPanel::GridKeyPress(QKeyEvent* key) {
  const int row = list_.selectedRow();
  switch (key->key()) {
    case Qt::Key_PageUp:
      widgets_.scroll_bar->triggerAction(QAbstractSlider::SliderPageStepSub);
      return true;
    case Qt::Key_PageDown:
      widgets_.scroll_bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
      return true;
    case Qt::Key_Up:
      // Up inside the list moves the selection as usual; only in row 1 does it scroll back one
      // record.
      if (row > 1) return false;
      LineMove(false);
      return true;
    case Qt::Key_Down:
      // Down moves one record on only from the last row.
      if (row < list_.rowCount()) return false;
      LineMove(true);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert:
      // Return, Enter and Insert toggle the selected row's mark.
      ToggleMark(row);
      return true;
    case Qt::Key_Escape:
      sort_key_->Close();
      return true;
    default:
      break;
  }
  const QString typed = key->text();
  if (typed.isEmpty() || !typed.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  // No text is typed into the grid; while a sort order is chosen it goes
  // into the sort key field.
  if (Sorting()) sort_key_->Type(typed);
  // Printable text is swallowed whether or not a sort order is chosen.
  return true;
}

// The sort key typed so far: the first record that reaches it is selected.
void BriefListPanel::SortKeyChanged(const QString& key) {
  if (workstation_.Busy()) return;
  // When no record reaches the key, nothing moves.
  if (!list_.JumpToSortKey(key.toStdString())) return;
  Refresh();
  AskDisplay(false);
}

bool BriefListPanel::eventFilter(QObject* watched, QEvent* event) {
  QTableView* grid = widgets_.grid;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (watched == grid) return GridKeyPress(static_cast<QKeyEvent*>(event));
      break;
    case QEvent::MouseButtonPress:
      if (watched == grid->viewport()) {
        // A click on the mark column selects the row and toggles its mark.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = grid->indexAt(mouse->position().toPoint());
        // Only left clicks on the mark column are taken here; other clicks pass on to the view.
        if (mouse->button() != Qt::LeftButton || index.column() != kMarkColumn) break;
        const int row = index.row() + 1;
        // A row with no position swallows the click, as does a busy workstation.
        if (workstation_.Busy() || list_.Position(row) == 0) return true;
        grid->setFocus(Qt::MouseFocusReason);
        // Selecting first puts the selection on the row whose mark is toggled.
        if (row != list_.selectedRow()) RowChosen(row);
        ToggleMark(row);
        return true;
      }
      break;
    case QEvent::Wheel:
      if (watched == grid->viewport()) {
        // The wheel moves as the Up and Down keys do.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) {
          // Wheel down becomes Key_Down and wheel up Key_Up, one step per event whatever the
          // delta, so GridKeyPress scrolls at the list's edges.
          QKeyEvent key(QEvent::KeyPress, delta < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
          QApplication::sendEvent(grid, &key);
        }
        return true;
      }
      break;
    case QEvent::Resize:
      // A resize that changes how many rows fit resizes the list; while busy, the change waits for
      // the next resize.
      if (watched == grid->viewport() && !workstation_.Busy()) {
        const int rows = FittedRows();
        if (rows != list_.rowCount()) {
          list_.Resize(rows);
          Refresh();
        }
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

std::vector<int32_t> BriefListPanel::ReferenceMfns(int row) const {
  std::vector<int32_t> mfns;
  const TIntList& marked = list_.marks().mfns();
  for (int32_t i = 0; i < marked.Count(); ++i) mfns.push_back(marked.Get(i));
  // With no marks, only the row's own record is returned, if its MFN is above 0; otherwise the
  // result is empty.
  if (mfns.empty()) {
    if (const BriefLine* line = list_.Line(row); line && line->mfn > 0) mfns.push_back(line->mfn);
  }
  return mfns;
}

}  // namespace talum
