/*
 * Edits one record field through its worksheet in a two-column grid: element names on the left,
 * values on the right, and one editor at a time laid over the current value cell. Edit loads the
 * worksheet when the place names a different one, splits the field into values_ and keeps a copy
 * in record_values_ for Escape; on OK the values are composed and stored back. GoTo moves between
 * elements and refuses to leave an incomplete masked value. ShowEditor picks the text editor, the
 * masked line or the option buttons by the element's mode. The filling_ flag mutes editor change
 * signals while the form writes into them, so only the reader's edits reach SetValue.
 */
#include "reader/wss_form.h"

#include <QButtonGroup>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "reader/adv_entry_form.h"
#include "reader/bar_form.h"
#include "reader/edit_mask.h"
#include "reader/worksheet_files.h"
#include "records/code_page.h"
#include "station/message_numbers.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"

namespace talum {
namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;
// Name column width in units of the base font size.
constexpr int kNameUnits = 30;
// Message number of the missing-worksheet notice.
constexpr int kMissingWorksheet = 313;
constexpr std::string_view kInvalidMaskedText = "Invalid data. Press Escape";

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Modes whose elements get the "..." picker button and F2.
bool HasPicker(int mode) {
  return mode == kModeMenu || mode == kModeDictionary || mode == kModeMemo || mode == kModeTree;
}

// EditorKey consumes digits pressed with Ctrl or Alt.
bool IsDigitKey(int key) { return key >= Qt::Key_0 && key <= Qt::Key_9; }

// A value is one line: line breaks that came into it go.
std::string WithoutLineBreaks(std::string value) {
  // Applied when an element is left, so a pasted or picked value with line breaks is stored on one
  // line.
  std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
  return value;
}

}  // namespace

TWSSForm::TWSSForm(Workstation& workstation, const WorksheetHelpers& helpers, QWidget* parent)
    : QDialog(parent), workstation_(workstation), helpers_(helpers) {
  setObjectName("WSSForm");
  // Starts with one row; ShowValues sets the row count to the number of elements, with a minimum
  // of one.
  WSSStringGrid = new QTableWidget(1, 2, this);
  WSSStringGrid->setObjectName("WSSStringGrid");
  WSSStringGrid->setToolTip("@655");
  WSSStringGrid->setAccessibleName("@655");
  WSSStringGrid->setHorizontalHeaderLabels({Text(workstation_.Message(315)), Text(workstation_.Message(112))});
  WSSStringGrid->horizontalHeader()->setStyleSheet(
      "QHeaderView::section { background-color: grey; color: white; font-weight: bold; }");
  WSSStringGrid->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Fixed);
  WSSStringGrid->horizontalHeader()->setStretchLastSection(true);
  WSSStringGrid->setColumnWidth(kNameColumn, kNameUnits * workstation_.files().fonts.base_size);
  WSSStringGrid->verticalHeader()->hide();
  // Cells are never edited in place; values are typed into the editor widgets placed over them.
  WSSStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  WSSStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  WSSStringGrid->setWordWrap(true);
  // The editors take the keys; the grid is reached by the mouse.
  WSSStringGrid->setFocusPolicy(Qt::NoFocus);
  // Viewport resizes reach eventFilter, which places the editor again and refits the row.
  WSSStringGrid->viewport()->installEventFilter(this);
  QWidget* cells = WSSStringGrid->viewport();

  // The editors are children of the viewport, so their geometry uses the same coordinates as
  // visualItemRect.
  TextEditor = new QTextEdit(cells);
  TextEditor->setObjectName("TextEditor");
  TextEditor->setAcceptRichText(false);
  TextEditor->setTabChangesFocus(true);
  TextEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TextEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Key presses go through eventFilter; the viewport filter catches the double clicks that open
  // the picker.
  TextEditor->installEventFilter(this);
  TextEditor->viewport()->installEventFilter(this);
  MaskEditor = new QLineEdit(cells);
  MaskEditor->setObjectName("MaskEditor");
  MaskEditor->installEventFilter(this);
  OptionsPanel = new QWidget(cells);
  OptionsPanel->setObjectName("OptionsPanel");
  OptionsPanel->setAutoFillBackground(true);
  auto* option_row = new QHBoxLayout(OptionsPanel);
  option_row->setContentsMargins(2, 0, 2, 0);
  // One group of kMaxOptions radio buttons shared by every option element; button ids equal
  // indexes into options_.
  option_group_ = new QButtonGroup(this);
  for (int i = 0; i < static_cast<int>(kMaxOptions); ++i) {
    auto* button = new QRadioButton(OptionsPanel);
    button->setObjectName(QString("OptionButton%1").arg(i));
    button->installEventFilter(this);
    option_group_->addButton(button, i);
    option_row->addWidget(button);
    option_buttons_.push_back(button);
  }
  option_row->addStretch(1);
  PickerButton = new QToolButton(cells);
  PickerButton->setObjectName("PickerButton");
  PickerButton->setText("...");
  PickerButton->setToolTip("@262");
  PickerButton->setAccessibleName("@262");
  // NoFocus keeps focus in the text editor when the button is clicked.
  PickerButton->setFocusPolicy(Qt::NoFocus);
  for (QWidget* editor : {static_cast<QWidget*>(TextEditor), static_cast<QWidget*>(MaskEditor), OptionsPanel,
                          static_cast<QWidget*>(PickerButton)})
    editor->hide();

  HelpLabel = new QLabel(this);
  HelpLabel->setObjectName("HelpLabel");
  HelpLabel->setWordWrap(true);
  // Room for about three rows of help text.
  HelpLabel->setMinimumHeight(3 * workstation_.files().fonts.GridRowHeight());
  HelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  OKBitBtn = NamedButton("@344", "OKBitBtn", this);
  // Neither button is a default button, so Return in an editor is not taken as OK; EditorKey uses
  // it to move to the next element.
  OKBitBtn->setAutoDefault(false);
  CancelBitBtn = NamedButton("@312", "CancelBitBtn", this);
  CancelBitBtn->setAutoDefault(false);

  auto* buttons = ButtonRow({OKBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WSSStringGrid, 1);
  layout->addWidget(HelpLabel);
  layout->addLayout(buttons);
  resize(640, 440);
  setTabOrder(OKBitBtn, CancelBitBtn);

  // The picker and scanner windows are created once and reused for every element.
  picker_ = new TAdvEntryForm(workstation_, helpers_, this);
  bar_form_ = new TBarForm(this);

  // When a different row is clicked, GoTo handles it and may refuse, restoring the current row. A
  // click on the current row's name cell moves the selection back to its value cell without
  // signalling again.
  connect(WSSStringGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (filling_ || row < 0) return;
    if (row != current_) {
      GoTo(row);
    } else if (column != kValueColumn) {
      const QSignalBlocker quiet(WSSStringGrid);
      WSSStringGrid->setCurrentCell(row, kValueColumn);
    }
  });
  // Scrolling or resizing a column moves the cell, so the editor follows it.
  connect(WSSStringGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, &TWSSForm::PlaceEditor);
  connect(WSSStringGrid->horizontalHeader(), &QHeaderView::sectionResized, this, &TWSSForm::PlaceEditor);
  // Each typed change goes straight into values_ and the grid cell, and the row grows as the text
  // wraps.
  connect(TextEditor, &QTextEdit::textChanged, this, [this] {
    if (filling_ || current_ < 0) return;
    SetValue(current_, TextEditor->toPlainText().toStdString());
    FitRowHeight();
  });
  connect(MaskEditor, &QLineEdit::textChanged, this, [this] {
    // The stored value is derived from the displayed masked text through MaskedValue, not taken
    // from the raw editor text.
    if (!filling_ && current_ >= 0) SetValue(current_, MaskedValue(edit_mask_, MaskEditor->displayText().toStdString()));
  });
  connect(option_group_, &QButtonGroup::idClicked, this, &TWSSForm::OptionClick);
  connect(PickerButton, &QToolButton::clicked, this, &TWSSForm::PickerButtonClick);
  connect(OKBitBtn, &QPushButton::clicked, this, &TWSSForm::OKBitBtnClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &TWSSForm::reject);
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
}

TWSSForm::~TWSSForm() = default;

std::string TWSSForm::Value(int row) const {
  // Out-of-range rows read as empty, so the single placeholder row of an unloaded worksheet shows
  // nothing.
  return row >= 0 && static_cast<size_t>(row) < values_.size() ? values_[static_cast<size_t>(row)] : std::string();
}

bool TWSSForm::Edit(AnswerList& record, const WorksheetPlace& place) {
  place_ = place;
  setWindowTitle(Text(place.caption));
  // The worksheet stays loaded across calls. It is fetched again only for a different worksheet or
  // database, or after a failed load.
  if (!loaded_ || place.worksheet != loaded_worksheet_ || place.database != loaded_database_) Load(place);
  // A failed load leaves no values, so the form shows one empty row and OK does nothing.
  record_values_ = loaded_ ? ElementValues(record, place.tag, place.occurrence, elements_)
                           : std::vector<std::string>();
  values_ = record_values_;
  ShowValues();
  if (exec() != QDialog::Accepted) return false;
  // Empty values drop their subfields; when every value is empty, an empty field value is stored.
  StoreFieldValue(record, place.tag, place.occurrence, ComposeFieldValue(elements_, values_));
  return true;
}

bool TWSSForm::Load(const WorksheetPlace& place) {
  std::optional<std::vector<WorksheetElement>> elements =
      LoadWorksheet(workstation_.resources(), place.database, place.worksheet);
  // An empty worksheet counts as missing: the notice is shown and all loaded state is cleared, so
  // the next Edit tries again.
  loaded_ = elements && !elements->empty();
  if (!loaded_) {
    workstation_.prompt().Tell(workstation_.Message(msg::kErrorCaption), workstation_.Message(kMissingWorksheet),
                               PromptIcon::kExclamation);
    loaded_worksheet_.clear();
    loaded_database_.clear();
    elements_.clear();
    return false;
  }
  loaded_worksheet_ = place.worksheet;
  loaded_database_ = place.database;
  elements_ = std::move(*elements);
  return true;
}

void TWSSForm::ShowValues() {
  // filling_ stops currentCellChanged from calling GoTo while rows are rebuilt, and current_ = -1
  // stops editor signals from writing into values_.
  filling_ = true;
  for (QWidget* editor : {static_cast<QWidget*>(TextEditor), static_cast<QWidget*>(MaskEditor), OptionsPanel,
                          static_cast<QWidget*>(PickerButton)})
    editor->hide();
  current_ = -1;
  const int rows = std::max<int>(1, static_cast<int>(elements_.size()));
  WSSStringGrid->clearContents();
  WSSStringGrid->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    const bool element = static_cast<size_t>(row) < elements_.size();
    auto* name = new QTableWidgetItem(element ? Text(elements_[static_cast<size_t>(row)].name) : QString());
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setFlags(Qt::ItemIsEnabled);
    WSSStringGrid->setItem(row, kNameColumn, name);
    auto* value = new QTableWidgetItem(Text(Value(row)));
    value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    WSSStringGrid->setItem(row, kValueColumn, value);
    // Rows that FitRowHeight grew earlier start again at the default height.
    WSSStringGrid->setRowHeight(row, WSSStringGrid->verticalHeader()->defaultSectionSize());
  }
  HelpLabel->clear();
  filling_ = false;
  // Without a worksheet GoTo would refuse, so only the cell is selected and no editor is shown.
  if (loaded_) {
    GoTo(0);
  } else {
    const QSignalBlocker quiet(WSSStringGrid);
    WSSStringGrid->setCurrentCell(0, kValueColumn);
  }
}

bool TWSSForm::GoTo(int row) {
  // An out-of-range row does nothing: Up on the first element or Return on the last stays put.
  if (!loaded_ || row < 0 || static_cast<size_t>(row) >= elements_.size()) return false;
  // When an invalid masked value refuses the move, the selection is put back on the current row
  // without raising currentCellChanged again.
  if (current_ >= 0 && row != current_ && !LeaveElement()) {
    const QSignalBlocker quiet(WSSStringGrid);
    WSSStringGrid->setCurrentCell(current_, kValueColumn);
    return false;
  }
  current_ = row;
  {
    // Blocked because GoTo makes this selection itself; letting the signal through would call GoTo
    // again.
    const QSignalBlocker quiet(WSSStringGrid);
    WSSStringGrid->setCurrentCell(row, kValueColumn);
  }
  HelpLabel->setText(Text(elements_[static_cast<size_t>(row)].help));
  ShowEditor();
  return true;
}

bool TWSSForm::Shown(const QWidget* editor) const { return !editor->isHidden(); }

bool TWSSForm::LeaveElement() {
  if (current_ < 0) return true;
  // Only a masked value the reader changed and left incomplete blocks leaving; an untouched one
  // passes as it came.
  if (Shown(MaskEditor) && MaskEditor->isModified() && !MaskEditor->hasAcceptableInput()) {
    workstation_.prompt().Tell(workstation_.Message(msg::kErrorCaption), kInvalidMaskedText, PromptIcon::kError);
    MaskEditor->setFocus();
    return false;
  }
  for (QWidget* editor : {static_cast<QWidget*>(TextEditor), static_cast<QWidget*>(MaskEditor), OptionsPanel,
                          static_cast<QWidget*>(PickerButton)})
    editor->hide();
  // The row the text editor grew returns to the default height.
  WSSStringGrid->setRowHeight(current_, WSSStringGrid->verticalHeader()->defaultSectionSize());
  SetValue(current_, WithoutLineBreaks(Value(current_)));
  return true;
}

void TWSSForm::ShowEditor() {
  const WorksheetElement& element = elements_[static_cast<size_t>(current_)];
  const QString name = Text(element.name);
  const QString value = Text(Value(current_));
  filling_ = true;
  QWidget* focus = nullptr;
  if (element.mode == kModeOptions) {
    // options_ holds the current element's options; PlaceEditor, OptionClick and RestoreFromRecord
    // read it.
    options_ = ReadOptions(element.parameter);
    // The buttons are shared by every element with options: none stays ticked
    // from the one before. An exclusive group keeps one button ticked, so it is
    // opened for the clearing.
    option_group_->setExclusive(false);
    for (QRadioButton* button : option_buttons_) button->setChecked(false);
    option_group_->setExclusive(true);
    int chosen = -1;
    // Codes are compared in upper case, and the first matching option is ticked.
    const std::string wanted = Utf8UpperCase(Value(current_));
    for (size_t i = 0; i < kMaxOptions; ++i) {
      QRadioButton* button = option_buttons_[i];
      button->setVisible(i < options_.size());
      if (i >= options_.size()) continue;
      button->setText(Text(options_[i].caption));
      if (chosen < 0 && Utf8UpperCase(options_[i].code) == wanted) chosen = static_cast<int>(i);
    }
    // A value that matches no code is replaced by the first option's code, so a shown option
    // element with options holds one of its codes.
    if (chosen < 0 && !options_.empty()) {
      chosen = 0;
      SetValue(current_, options_[0].code);
    }
    if (chosen >= 0) option_buttons_[static_cast<size_t>(chosen)]->setChecked(true);
    OptionsPanel->setAccessibleName(name);
    OptionsPanel->show();
    // With no options, the panel itself takes focus.
    focus = chosen >= 0 ? static_cast<QWidget*>(option_buttons_[static_cast<size_t>(chosen)]) : OptionsPanel;
  } else if (element.mode == kModeMasked) {
    // edit_mask_ stays set for the MaskEditor text signal, which converts the display text through
    // it.
    edit_mask_ = ReadEditMask(element.parameter);
    MaskEditor->setInputMask(Text(edit_mask_.qt));
    MaskEditor->setText(Text(MaskedText(edit_mask_, Value(current_))));
    MaskEditor->setModified(false);
    // Typing replaces the whole masked text (the caret would stand after its blanks).
    MaskEditor->selectAll();
    // mask_start_ is the text as shown on entry, restored by Escape and by reject.
    mask_start_ = MaskEditor->text();
    MaskEditor->setAccessibleName(name);
    MaskEditor->setAccessibleDescription(Text(element.help));
    MaskEditor->show();
    focus = MaskEditor;
  } else {
    TextEditor->setPlainText(value);
    TextEditor->moveCursor(QTextCursor::End);
    // A picker-only element that has a picker is read-only; EditorKey turns its printable keys
    // into opening the picker.
    TextEditor->setReadOnly(element.picker_only && HasPicker(element.mode));
    TextEditor->setAccessibleName(name);
    TextEditor->setAccessibleDescription(Text(element.help));
    TextEditor->show();
    PickerButton->setVisible(HasPicker(element.mode));
    focus = TextEditor;
  }
  // Placing and fitting come after filling_ is cleared, once it is known which editor is shown.
  filling_ = false;
  PlaceEditor();
  FitRowHeight();
  // focus is never null, because each branch sets it.
  focus->setFocus();
}

void TWSSForm::PlaceEditor() {
  if (current_ < 0) return;
  const QTableWidgetItem* item = WSSStringGrid->item(current_, kValueColumn);
  if (!item) return;
  // A cell reaching below the grid or beyond its right edge is cut to fit.
  const QRect cell = WSSStringGrid->visualItemRect(item).intersected(WSSStringGrid->viewport()->rect());
  // Each visible option button gets the same width: the longest caption times the base font size
  // plus 16, capped at an equal share of the cell. Three options in a 300-pixel cell get at most
  // 100 each.
  if (Shown(OptionsPanel)) {
    OptionsPanel->setGeometry(cell);
    const int count = static_cast<int>(options_.size());
    int longest = 0;
    for (const Option& option : options_)
      longest = std::max(longest, static_cast<int>(Text(option.caption).size()));
    const int width = count == 0 ? 0
                                 : std::min(longest * workstation_.files().fonts.base_size + 16, cell.width() / count);
    for (int i = 0; i < count; ++i) option_buttons_[static_cast<size_t>(i)]->setFixedWidth(width);
  }
  if (Shown(MaskEditor)) MaskEditor->setGeometry(cell);
  if (Shown(TextEditor)) {
    QRect editor = cell;
    if (Shown(PickerButton)) {
      // The picker button is at most the default row height wide and spans the cell's height; the
      // text editor takes the width to its left.
      const int side = std::min(cell.height(), WSSStringGrid->verticalHeader()->defaultSectionSize());
      PickerButton->setGeometry(cell.right() - side + 1, cell.top(), side, cell.height());
      editor.setRight(cell.right() - side);
    }
    TextEditor->setGeometry(editor);
  }
}

// The text editor's row grows with its text, up to the grid's bottom, and
// shrinks back to the default height.
void TWSSForm::FitRowHeight() {
  if (current_ < 0 || !Shown(TextEditor)) return;
  const int standard = WSSStringGrid->verticalHeader()->defaultSectionSize();
  // Needed height is the document height plus the frame on both sides, and room is the viewport
  // below the row's top. With a default of 24, a needed 60 and a room of 40, the row becomes 40.
  const int needed = static_cast<int>(TextEditor->document()->size().height()) + 2 * TextEditor->frameWidth();
  const int room = WSSStringGrid->viewport()->height() - WSSStringGrid->rowViewportPosition(current_);
  const int height = std::max(standard, std::min(needed, room));
  // The height is set only when it changes, which avoids placing the editor again for nothing.
  if (WSSStringGrid->rowHeight(current_) == height) return;
  WSSStringGrid->setRowHeight(current_, height);
  PlaceEditor();
}

void TWSSForm::SetValue(int row, const std::string& value) {
  // Out-of-range rows are ignored, which covers a current_ of -1 and the empty row of an unloaded
  // form.
  if (row < 0 || static_cast<size_t>(row) >= values_.size()) return;
  values_[static_cast<size_t>(row)] = value;
  if (QTableWidgetItem* item = WSSStringGrid->item(row, kValueColumn)) item->setText(Text(value));
}

// Escape: the element's value in the record comes back.
void TWSSForm::RestoreFromRecord() {
  // Reached only from EditorKey while an element is current, so current_ indexes record_values_.
  const std::string value = record_values_[static_cast<size_t>(current_)];
  SetValue(current_, value);
  filling_ = true;
  if (Shown(OptionsPanel)) {
    const std::string wanted = Utf8UpperCase(value);
    // The exclusive group unticks the previous button when the matching one is ticked; with no
    // match, the old tick stays.
    for (size_t i = 0; i < options_.size(); ++i)
      if (Utf8UpperCase(options_[i].code) == wanted) option_buttons_[i]->setChecked(true);
  } else if (Shown(TextEditor)) {
    TextEditor->setPlainText(Text(value));
    TextEditor->moveCursor(QTextCursor::End);
  }
  filling_ = false;
  FitRowHeight();
}

void TWSSForm::OptionClick(int index) {
  if (current_ >= 0 && static_cast<size_t>(index) < options_.size())
    SetValue(current_, options_[static_cast<size_t>(index)].code);
}

void TWSSForm::PickerButtonClick() {
  if (current_ < 0 || !Shown(PickerButton)) return;
  const WorksheetElement& element = elements_[static_cast<size_t>(current_)];
  const std::optional<std::string> picked =
      picker_->Pick(element, place_.database, TextEditor->toPlainText().toStdString());
  // When nothing is picked, the values stay as they were.
  if (picked) {
    // A memo pick replaces the whole value; other picks may fill several elements.
    if (element.mode == kModeMemo) {
      SetValue(current_, *picked);
    } else {
      DistributePickedValue(elements_, values_, static_cast<size_t>(current_), *picked);
      // Every row's cell is rewritten, because the pick may have filled other elements.
      for (int row = 0; row < static_cast<int>(values_.size()); ++row) SetValue(row, Value(row));
    }
    filling_ = true;
    TextEditor->setPlainText(Text(Value(current_)));
    TextEditor->moveCursor(QTextCursor::End);
    filling_ = false;
    FitRowHeight();
  }
  // Focus returns to the text editor whether or not something was picked.
  ComeBack(TextEditor);
}

// After a window opened from the form: the form takes the keys again.
void TWSSForm::ComeBack(QWidget* editor) {
  activateWindow();
  editor->setFocus();
}

void TWSSForm::InsertAtCaret(const QString& text) {
  if (Shown(MaskEditor)) {
    MaskEditor->insert(text);
  } else if (Shown(TextEditor)) {
    TextEditor->insertPlainText(text);
  }
}

void TWSSForm::OKBitBtnClick() {
  // With no worksheet OK does nothing, and an invalid masked value keeps the form open.
  if (!loaded_ || !LeaveElement()) return;
  accept();
}

void TWSSForm::reject() {
  // An open masked editor goes back to its entry text before the form closes; Edit stores values_
  // only on accept, so they are discarded anyway.
  if (Shown(MaskEditor)) {
    MaskEditor->setText(mask_start_);
    MaskEditor->setModified(false);
  }
  QDialog::reject();
}

bool TWSSForm::EditorKey(QObject* editor, QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers();
  const int code = key->key();
  // Ctrl or Alt with a digit is consumed before anything else.
  if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) && IsDigitKey(code)) return true;
  // last is -1 only with no elements, and EditorKey runs only while an element is current, so
  // GoTo(last) reaches a real row.
  const int last = static_cast<int>(elements_.size()) - 1;
  switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // On the last element GoTo refuses, and the key is still consumed.
      GoTo(current_ + 1);
      return true;
    case Qt::Key_Escape:
      if (editor == MaskEditor) {
        // An unchanged masked text lets Escape through to eventFilter, which closes the form;
        // otherwise the first Escape only restores the text.
        if (MaskEditor->text() == mask_start_) return false;
        MaskEditor->setText(mask_start_);
        MaskEditor->setModified(false);
        MaskEditor->selectAll();
        return true;
      }
      // The value as the record holds it; once it is back, Escape closes the form.
      if (Value(current_) == record_values_[static_cast<size_t>(current_)]) return false;
      RestoreFromRecord();
      return true;
    // Tab leaves the element's editor for the buttons, whichever editor it is.
    case Qt::Key_Tab:
      OKBitBtn->setFocus(Qt::TabFocusReason);
      return true;
    case Qt::Key_Backtab:
      CancelBitBtn->setFocus(Qt::BacktabFocusReason);
      return true;
    case Qt::Key_PageUp:
      GoTo(0);
      return true;
    case Qt::Key_PageDown:
      GoTo(last);
      return true;
    case Qt::Key_Up:
      GoTo(current_ - 1);
      return true;
    case Qt::Key_Down:
      GoTo(current_ + 1);
      return true;
    case Qt::Key_F2:
      if (editor == TextEditor) PickerButtonClick();
      return true;
    case Qt::Key_F5:
      if (editor == TextEditor && helpers_.pick_characters) {
        helpers_.pick_characters(TextEditor);
        ComeBack(TextEditor);
      }
      return true;
    case Qt::Key_F12:
      // A scanned code is inserted at the caret and the form moves to the next element; the window
      // is reactivated whether or not a code came.
      if (const std::optional<QString> scanned = bar_form_->Ask()) {
        InsertAtCaret(*scanned);
        GoTo(current_ + 1);
      }
      activateWindow();
      return true;
    case Qt::Key_L:
      // Plain L is an ordinary key. Alt+L inserts today's date as yyyyMMdd into the text editor,
      // and the key is consumed in every editor.
      if (!(modifiers & Qt::AltModifier)) break;
      if (editor == TextEditor) TextEditor->insertPlainText(QDate::currentDate().toString("yyyyMMdd"));
      return true;
    default:
      break;
  }
  const WorksheetElement& element = elements_[static_cast<size_t>(current_)];
  // A printable key in a read-only, picker-only editor opens the picker instead of being lost.
  if (editor == TextEditor && element.picker_only && HasPicker(element.mode) && !key->text().isEmpty() &&
      key->text().front().isPrint()) {
    PickerButtonClick();
    return true;
  }
  return false;
}

bool TWSSForm::eventFilter(QObject* watched, QEvent* event) {
  // Only the grid viewport's resize is needed; its other events pass on unchanged.
  if (watched == WSSStringGrid->viewport()) {
    if (event->type() == QEvent::Resize) {
      PlaceEditor();
      FitRowHeight();
    }
    return QDialog::eventFilter(watched, event);
  }
  // Double-clicking the text of an element with a picker opens the picker.
  if (event->type() == QEvent::MouseButtonDblClick && watched == TextEditor->viewport() && Shown(PickerButton)) {
    PickerButtonClick();
    return true;
  }
  if (event->type() != QEvent::KeyPress || current_ < 0) return QDialog::eventFilter(watched, event);
  QObject* editor = watched;
  // Keys from any option button count as coming from the panel, so EditorKey sees one editor for
  // all of them.
  if (qobject_cast<QRadioButton*>(watched)) editor = OptionsPanel;
  if (EditorKey(editor, static_cast<QKeyEvent*>(event))) return true;
  // An Escape that EditorKey let through closes the form via reject, which also resets the masked
  // editor.
  if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TWSSForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Resizing the dialog may move the cell, so the editor is placed again.
  PlaceEditor();
}

}  // namespace talum
