/*
 * Drives the dictionary page by routing the typed key, the term grid and the line and page buttons
 * into the `TDictionContext`. After each change, `ShowView` copies the context's visible rows,
 * selection and button states back into the widgets. Key edits wait on the single-shot `KeyTimer`,
 * or are handled at once when the pause is zero or less. `ShowKey` then positions the view, and
 * with key service on the key field is completed from the selected term. `filling_key_` marks
 * edits made here so they do not restart the timer. Nothing reacts until `ShowKind` sets
 * `kind_selected_`, and `Clear` unsets it.
 */
#include "search/qt_diction_panel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QAbstractButton>
#include <QPushButton>
#include <QTableWidget>
#include <QWheelEvent>

#include "widgets/qt_line_conversion.h"

namespace talum {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Keys the key field leaves to the grid.
bool GridKey(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Up: case Qt::Key_Down:
      return true;
    case Qt::Key_Insert:
      return !(key.modifiers() & Qt::ShiftModifier);
    default:
      return false;
  }
}

}  // namespace

// Event filters go on the grid, its viewport and the key field, so keys, wheel and resize all pass
// through `eventFilter`. The closing `Clear` leaves the panel inactive until `ShowKind`.
DictionPanel::DictionPanel(TermSource& source, const Widgets& widgets, const Settings& settings,
                           QObject* parent)
    : QObject(parent), context_(source), widgets_(widgets), settings_(settings) {
  context_.SetPortion(settings.portion);
  KeyTimer.setSingleShot(true);
  KeyTimer.setInterval(settings.pause_ms);
  connect(&KeyTimer, &QTimer::timeout, this, &DictionPanel::KeyTimerTimer);
  if (widgets.key) connect(widgets.key, &QLineEdit::textChanged, this, &DictionPanel::KeyChanged);
  connect(widgets.previous, &QPushButton::clicked, this, [this] { MoveView(DictionMove::kLineBack); });
  connect(widgets.next, &QPushButton::clicked, this, [this] { MoveView(DictionMove::kLineForward); });
  widgets.previous->setAutoRepeat(true);
  widgets.next->setAutoRepeat(true);
  // The page buttons act as Page Up and Page Down in the grid.
  if (widgets.page_up) {
    connect(widgets.page_up, &QAbstractButton::clicked, this, [this] {
      widgets_.grid->setFocus();
      MoveView(DictionMove::kPageBack);
    });
  }
  if (widgets.page_down) {
    connect(widgets.page_down, &QAbstractButton::clicked, this, [this] {
      widgets_.grid->setFocus();
      MoveView(DictionMove::kPageForward);
    });
  }
  widgets.grid->viewport()->installEventFilter(this);
  widgets.grid->installEventFilter(this);
  if (widgets.key) widgets.key->installEventFilter(this);
  // Grid rows are 0-based and the context's are 1-based: grid row 0 selects context row 1.
  connect(widgets.grid, &QTableWidget::currentCellChanged, this,
          [this](int row) { context_.SelectRow(row + 1); });
  Clear();
}

void DictionPanel::ShowKind(const std::string& database, const std::string& prefix, int type,
                            std::vector<std::string> explanation_menu) {
  kind_selected_ = true;
  // Column 2 holds explanations and is shown only for `kExplainedDictionary`.
  widgets_.grid->setColumnHidden(2, type != kExplainedDictionary);
  context_.SetDictionary(database, prefix, type, std::move(explanation_menu));
  // The row count is set from the grid's current height before `Reset`, so the first view fits the
  // grid.
  FitRows();
  context_.Reset();
  ShowView();
  KeyTimer.stop();
  if (!widgets_.key) return;
  // Emptying the key under `filling_key_` keeps `KeyChanged` from starting the timer for the
  // cleared text.
  filling_key_ = true;
  widgets_.key->clear();
  filling_key_ = false;
  widgets_.key->setFocus();
}

void DictionPanel::Clear() {
  kind_selected_ = false;
  context_.SetDictionary("", "");
  widgets_.grid->clearContents();
  widgets_.previous->setEnabled(false);
  widgets_.next->setEnabled(false);
  if (widgets_.page_up) widgets_.page_up->setEnabled(false);
  if (widgets_.page_down) widgets_.page_down->setEnabled(false);
}

void DictionPanel::ShowKey(std::string_view key) {
  if (!kind_selected_) return;
  context_.KeyPaused(key);
  ShowView();
}

void DictionPanel::KeyChanged() {
  if (filling_key_) return;
  // With a positive pause, each edit restarts the single-shot timer, so only the last edit within
  // `pause_ms` reaches `KeyTimerTimer`.
  if (settings_.pause_ms <= 0) {
    KeyTimerTimer();
    return;
  }
  KeyTimer.start();
}

void DictionPanel::KeyTimerTimer() {
  if (!kind_selected_) return;
  // Reached only through `KeyChanged`, which is connected only when the key field exists, so
  // `widgets_.key` is non-null here.
  const std::string typed = widgets_.key->text().toStdString();
  ShowKey(typed);
  const DictionTerm* selected = context_.Row(context_.selectedRow());
  // Completion needs key service on, typed text and a term selected after positioning.
  if (!settings_.key_service || typed.empty() || !selected) return;
  const auto completion = CompleteKey(typed, widgets_.key->cursorPosition(), selected->term);
  if (!completion) return;
  filling_key_ = true;
  widgets_.key->setText(Text(completion->text));
  // A negative length selects backwards: caret 3 with length 4 selects positions 3 to 7 and leaves
  // the cursor at 3, so typing replaces the completed tail.
  widgets_.key->setSelection(completion->caret + completion->selection_length, -completion->selection_length);
  filling_key_ = false;
}

void DictionPanel::MoveView(DictionMove action) {
  if (!kind_selected_) return;
  context_.Move(action);
  ShowView();
}

void DictionPanel::FitRows() {
  // Both `max(1)` calls keep the division and the row count above zero. A 130-pixel viewport with
  // 30-pixel rows gives 4 whole rows, and the context gets 5 so that a partly shown row is
  // counted.
  const int row_height = std::max(1, widgets_.grid->verticalHeader()->defaultSectionSize());
  const int visible = std::max(1, widgets_.grid->viewport()->height() / row_height);
  context_.SetRowCount(visible + 1);
}

void DictionPanel::ShowView() {
  QTableWidget* grid = widgets_.grid;
  const int rows = context_.visibleRows();
  const int selected = context_.selectedRow();
  grid->setRowCount(rows);
  // Cells are created on first use and then reused; rows past the context's terms get empty text.
  for (int row = 1; row <= rows; ++row) {
    const DictionTerm* term = context_.Row(row);
    const QString cells[3] = {term ? QString::number(term->count) : QString(),
                              term ? Text(term->term) : QString(),
                              term ? Text(context_.Explanation(term->term)) : QString()};
    for (int column = 0; column < 3; ++column) {
      QTableWidgetItem* item = grid->item(row - 1, column);
      if (!item) grid->setItem(row - 1, column, item = new QTableWidgetItem);
      item->setText(cells[column]);
    }
  }
  // The selection moves only onto a row holding a term, and lands in the term column.
  if (context_.Row(selected)) grid->setCurrentCell(selected - 1, 1);
  widgets_.previous->setEnabled(context_.previousEnabled());
  widgets_.next->setEnabled(context_.nextEnabled());
  if (widgets_.page_up) widgets_.page_up->setEnabled(context_.previousEnabled());
  if (widgets_.page_down) widgets_.page_down->setEnabled(context_.nextEnabled());
}

bool DictionPanel::GridKeyPress(QKeyEvent* key) {
  // `currentRow` is -1 when nothing is current, which gives row 0 and counts as the top for Up.
  const int row = widgets_.grid->currentRow() + 1;
  std::optional<DictionMove> move;
  switch (key->key()) {
    case Qt::Key_PageUp: move = DictionMove::kPageBack; break;
    case Qt::Key_PageDown: move = DictionMove::kPageForward; break;
    // Up and Down inside the grid are left to the table; only at the first or last row do they
    // move the context one line.
    case Qt::Key_Up: if (row <= 1) move = DictionMove::kLineBack; break;
    case Qt::Key_Down: if (row >= context_.visibleRows()) move = DictionMove::kLineForward; break;
    // A modifier pressed alone is swallowed before it can clear the key field.
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt:
      return true;
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Insert:
    case Qt::Key_Tab: case Qt::Key_Backtab:  // Tab leaves the grid for the next area
      return false;
    default:
      // Printable keys move focus to the key field and are delivered there, so typing in the grid
      // extends the key.
      if (key->text().isEmpty() || !widgets_.key) return false;
      widgets_.key->setFocus();
      QCoreApplication::sendEvent(widgets_.key, key);
      return true;
  }
  if (move) MoveView(*move);
  if (!widgets_.key) return move.has_value();
  KeyTimer.stop();  // a pending pause would position the view on the emptied key
  // After a navigation key in the grid, the key field is emptied without firing `KeyChanged`.
  filling_key_ = true;
  widgets_.key->clear();
  filling_key_ = false;
  return move.has_value();
}

bool DictionPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && kind_selected_) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == widgets_.key && (key->key() == Qt::Key_F6 || key->key() == Qt::Key_F7)) {
      // F6 and F7 convert the key field's text through `ConvertLineText`, with F6 passing true.
      ConvertLineText(widgets_.key, key->key() == Qt::Key_F6);
      return true;
    }
    if (watched == widgets_.key && GridKey(*key)) {
      // The forwarded key passes through this filter again as a grid event, so it reaches
      // `GridKeyPress` while focus stays in the key field.
      QCoreApplication::sendEvent(widgets_.grid, key);
      return true;
    }
    if (watched == widgets_.grid) return GridKeyPress(key);
  }
  if (event->type() == QEvent::Wheel && kind_selected_ && watched == widgets_.grid->viewport()) {
    // The wheel moves as the Up and Down keys do, into the next portion at the edges.
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta != 0) {
      // Each wheel event becomes a single Up or Down, whatever its size. The event is consumed
      // even with zero delta, so the table never scrolls on its own.
      QKeyEvent key(QEvent::KeyPress, delta < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
      QCoreApplication::sendEvent(widgets_.grid, &key);
    }
    return true;
  }
  if (event->type() == QEvent::Resize && kind_selected_) {
    // On resize the term that was first is kept at the top: when the row count changes, the
    // context is positioned at it again (an empty key when the view had no rows).
    const DictionTerm* first = context_.Row(1);
    const std::string key = first ? first->term : std::string();
    const int before = context_.rowCount();
    FitRows();
    if (context_.rowCount() != before) {
      context_.Position(key);
      ShowView();
    }
  }
  // Unhandled events go on to the default handling so the grid and field still process them.
  return QObject::eventFilter(watched, event);
}

}  // namespace talum
