/*
 * Builds and runs the sequential search dialog TSeqSearchForm. Open does nothing while the
 * workstation is busy; otherwise Prepare resets every control, refreshes the base list from the
 * query history, reloads the field worksheet if the database changed and fills the MFN range. The
 * reader sets either a worksheet field with one of three condition tabs, or a free condition;
 * choosing one clears the other, and either enables Run. RunBitBtnClick gathers the controls into
 * a SequentialChoice, builds the expression with BuildSequentialSearch and passes it to
 * hooks_.record. It then shows the hit count and enables the display button when records were
 * found.
 */
#include "search/seq_search_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "format/path_codes.h"
#include "net/commands.h"
#include "net/server_resources.h"
#include "records/code_page.h"
#include "records/numbers.h"
#include "search/qt_query_widgets.h"
#include "search/query_history.h"
#include "search/query_messages.h"
#include "search/sequential_bases.h"
#include "search/sequential_condition.h"
#include "station/ini_key.h"
#include "station/message_numbers.h"
#include "station/profile_keys.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {
namespace {

// Message number of the window's caption. It is also the first of the texts passed to
// BuildSequentialSearch.
constexpr int kCaption = 106;
// Item data role that holds a history row number in the base list; 0 marks the first item, which
// has no row.
constexpr int kRowRole = Qt::UserRole;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
// Ref(106) gives "@106", the form in which captions are set before LocaliseWindow runs at the end
// of the constructor.
QString Ref(int message) { return "@" + QString::number(message); }

// A titled group of radio buttons, one per message, numbered from 0.
QGroupBox* RadioGroup(QWidget* parent, int title, std::initializer_list<int> items, QButtonGroup*& group,
                      bool horizontal = false) {
  auto* box = new QGroupBox(Ref(title), parent);
  // The cast gives both branches of the conditional the common type QBoxLayout*.
  QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
  group = new QButtonGroup(box);
  int id = 0;
  for (const int item : items) {
    auto* button = new QRadioButton(Ref(item), box);
    // Ids follow the order of `items`, so checkedId() is the position of the checked button: for
    // {115, 116}, id 1 is the second button.
    group->addButton(button, id++);
    layout->addWidget(button);
  }
  return box;
}

}  // namespace

TSeqSearchForm::TSeqSearchForm(Workstation& workstation, const QueryHistory& history, Hooks hooks, QWidget* parent)
    : QDialog(parent), workstation_(workstation), history_(history), hooks_(std::move(hooks)) {
  setObjectName("SeqSearchForm");
  setWindowTitle(Ref(kCaption));
  auto* form = new QFormLayout;

  SSQueryComboBox = new NarrowSelector(this);
  SSQueryComboBox->setObjectName("SSQueryComboBox");
  // RebuildBaseList runs through the selector's before_popup hook as well as from Prepare.
  SSQueryComboBox->before_popup = [this] { RebuildBaseList(); };
  auto* base_label = new QLabel(Ref(msg::kInResultOf), this);
  base_label->setBuddy(SSQueryComboBox);
  form->addRow(base_label, SSQueryComboBox);

  // At most nine digits, so any typed MFN fits in an int; an empty text is accepted too.
  auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), this);
  MFNFromEdit = new QLineEdit(this);
  MFNFromEdit->setObjectName("MFNFromEdit");
  MFNToEdit = new QLineEdit(this);
  MFNToEdit->setObjectName("MFNToEdit");
  auto* range = new QHBoxLayout;
  for (QLineEdit* edit : {MFNFromEdit, MFNToEdit}) {
    edit->setValidator(digits);
    range->addWidget(edit);
  }
  auto* range_label = new QLabel(Ref(320), this);
  range_label->setBuddy(MFNFromEdit);
  const QString range_name = Text(workstation_.Message(320));
  // Only MFNFromEdit is the label's buddy, so each edit gets its own accessible name: the range
  // label's message plus a message of its own.
  MFNFromEdit->setAccessibleName(range_name + " " + Text(workstation_.Message(591)));
  MFNToEdit->setAccessibleName(range_name + " " + Text(workstation_.Message(592)));
  form->addRow(range_label, range);

  FieldComboBox = new QComboBox(this);
  FieldComboBox->setObjectName("FieldComboBox");
  auto* field_label = new QLabel(Ref(892), this);
  field_label->setBuddy(FieldComboBox);
  form->addRow(field_label, FieldComboBox);
  SubFieldComboBox = new QComboBox(this);
  SubFieldComboBox->setObjectName("SubFieldComboBox");
  auto* subfield_label = new QLabel(Ref(315), this);
  subfield_label->setBuddy(SubFieldComboBox);
  form->addRow(subfield_label, SubFieldComboBox);
  AllOccCheckBox = new QCheckBox(Ref(1024), this);
  AllOccCheckBox->setObjectName("AllOccCheckBox");
  form->addRow(AllOccCheckBox);

  OperTabbedNotebook = new QTabWidget(this);
  OperTabbedNotebook->setObjectName("OperTabbedNotebook");
  OperTabbedNotebook->setAccessibleName(QStringLiteral("Вид условия"));
  auto* presence_page = new QWidget(OperTabbedNotebook);
  auto* presence_layout = new QVBoxLayout(presence_page);
  // RunBitBtnClick reads id 1 of presence_ as absent; Prepare checks id 0.
  QGroupBox* presence_box = RadioGroup(presence_page, 109, {115, 116}, presence_);
  presence_box->setObjectName("PresAbsRadioGroup");
  presence_layout->addWidget(presence_box);
  presence_layout->addStretch();
  OperTabbedNotebook->addTab(presence_page, Ref(109));

  auto* scan_page = new QWidget(OperTabbedNotebook);
  auto* scan_layout = new QFormLayout(scan_page);
  ScanEdit = new QLineEdit(scan_page);
  ScanEdit->setObjectName("ScanEdit");
  auto* scan_label = new QLabel(Ref(112), scan_page);
  scan_label->setBuddy(ScanEdit);
  scan_layout->addRow(scan_label, ScanEdit);
  QButtonGroup* sense = nullptr;
  QGroupBox* sense_box = RadioGroup(scan_page, 113, {113, 114, 43}, sense, true);
  sense_box->setObjectName("SensRadioGroup");
  sense_box->setEnabled(false);  // the server compares as it does; the choice is not read
  scan_layout->addRow(sense_box);
  OperTabbedNotebook->addTab(scan_page, Ref(110));

  auto* value_page = new QWidget(OperTabbedNotebook);
  auto* value_layout = new QGridLayout(value_page);
  ValueEdit1 = new QLineEdit(value_page);
  ValueEdit1->setObjectName("ValueEdit1");
  ValueEdit2 = new QLineEdit(value_page);
  ValueEdit2->setObjectName("ValueEdit2");
  auto* value1_label = new QLabel(Ref(112), value_page);
  value1_label->setBuddy(ValueEdit1);
  Value2Label = new QLabel(Ref(117), value_page);
  Value2Label->setBuddy(ValueEdit2);
  value_layout->addWidget(value1_label, 0, 0);
  value_layout->addWidget(ValueEdit1, 0, 1);
  value_layout->addWidget(Value2Label, 1, 0);
  value_layout->addWidget(ValueEdit2, 1, 1);
  // RunBitBtnClick reads id 0 of data_ as numbers and any other id as text.
  QGroupBox* data_box = RadioGroup(value_page, 118, {119, 120}, data_);
  data_box->setObjectName("DataRadioGroup");
  // The comparison_ ids go straight to choice.comparison; SequentialChoice::kRange is the id that
  // shows the second value and the bounds.
  QGroupBox* comparison_box = RadioGroup(value_page, 121, {122, 123, 124, 125, 126, 127, 128}, comparison_);
  comparison_box->setObjectName("OperRadioGroup");
  // MarginRadioGroup is kept as a member so ComparisonChosen can hide it; its ids go to
  // choice.bounds.
  MarginRadioGroup = RadioGroup(value_page, 129, {130, 131, 132, 133}, bounds_);
  MarginRadioGroup->setObjectName("MarginRadioGroup");
  value_layout->addWidget(data_box, 2, 0);
  // The comparison group spans rows 2 and 3 of column 1, beside the data and bounds groups.
  value_layout->addWidget(comparison_box, 2, 1, 2, 1);
  value_layout->addWidget(MarginRadioGroup, 3, 0);
  OperTabbedNotebook->addTab(value_page, Ref(111));

  FreeSearchEdit = new QLineEdit(this);
  FreeSearchEdit->setObjectName("FreeSearchEdit");
  auto* free_label = new QLabel(Ref(28), this);
  free_label->setBuddy(FreeSearchEdit);

  ResultLabel = new QLabel(this);
  ResultLabel->setObjectName("ResultLabel");
  QFont bold = ResultLabel->font();
  bold.setBold(true);
  ResultLabel->setFont(bold);
  RunBitBtn = NamedButton(Ref(msg::kSearch), "RunBitBtn", this);
  RunBitBtn->setDefault(true);  // Enter in the free condition runs it too
  SeqEntryBitBtn = NamedButton(Ref(89), "SeqEntryBitBtn", this);
  CancelBitBtn = NamedButton(Ref(90), "CancelBitBtn", this);
  // These buttons must not become the default when they take focus, or Enter would press them
  // instead of Run.
  for (QPushButton* button : {SeqEntryBitBtn, CancelBitBtn}) button->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ResultLabel, 1);
  buttons->addWidget(RunBitBtn);
  buttons->addWidget(SeqEntryBitBtn);
  buttons->addWidget(CancelBitBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OperTabbedNotebook);
  auto* free_row = new QHBoxLayout;
  free_row->addWidget(free_label);
  free_row->addWidget(FreeSearchEdit, 1);
  layout->addLayout(free_row);
  layout->addLayout(buttons);

  // activated fires only on the reader's choice, not on the setCurrentIndex calls in Prepare and
  // FreeConditionEdited, so those resets do not clear the free condition.
  connect(FieldComboBox, &QComboBox::activated, this, &TSeqSearchForm::FieldChosen);
  // Unlike textChanged, textEdited ignores the clear() calls in Prepare and FieldChosen, so those
  // calls do not undo the field choice.
  connect(FreeSearchEdit, &QLineEdit::textEdited, this, &TSeqSearchForm::FreeConditionEdited);
  // idToggled also fires for the button being unchecked; only the button being checked updates the
  // value page.
  connect(comparison_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) ComparisonChosen();
  });
  // A click on any tab, the current one included, clears the shown result.
  connect(OperTabbedNotebook, &QTabWidget::tabBarClicked, this, [this] { ForgetResult(); });
  connect(RunBitBtn, &QPushButton::clicked, this, &TSeqSearchForm::RunBitBtnClick);
  // Closes the dialog with kDisplay as the result of exec, and so of Open.
  connect(SeqEntryBitBtn, &QPushButton::clicked, this, [this] { done(kDisplay); });
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
}

QComboBox* TSeqSearchForm::baseList() const { return SSQueryComboBox; }

QString TSeqSearchForm::resultText() const { return ResultLabel->text(); }

int TSeqSearchForm::Open() {
  // A busy workstation gets 0, which is QDialog::Rejected, and the window is not shown.
  if (workstation_.Busy()) return 0;
  Prepare();
  FieldComboBox->setFocus();
  return exec();
}

void TSeqSearchForm::Prepare() {
  ForgetResult();
  FreeSearchEdit->clear();
  RunBitBtn->setEnabled(false);
  OperTabbedNotebook->setCurrentIndex(0);
  presence_->button(0)->setChecked(true);
  ScanEdit->clear();
  ValueEdit1->clear();
  ValueEdit2->clear();
  data_->button(0)->setChecked(true);
  comparison_->button(SequentialChoice::kRange)->setChecked(true);
  bounds_->button(0)->setChecked(true);
  // Called directly because checking a button that is already checked emits no toggle, and the
  // value page must still match the range choice.
  ComparisonChosen();
  RebuildBaseList();
  // The worksheet is read once per database and kept until the database changes.
  if (worksheet_database_ != database_) LoadWorksheet();
  // Index 0 is the empty "no field" item, which LoadWorksheet adds even when the worksheet cannot
  // be read.
  FieldComboBox->setCurrentIndex(0);
  SubFieldComboBox->clear();

  MFNFromEdit->setText("1");
  AnswerList answer;
  // The server answers the next MFN; the last record is one below it.
  const int next =
      GetMaxMfn(workstation_.engine(), database_, answer) == kExchangeOk && !answer.empty()
          ? StrToIntDef(answer[0].text, 0)
          : 0;
  // For a next MFN of 101 the range is 1 to 100. With no answer, or a 0, the upper bound repeats
  // the lower one, "1".
  MFNToEdit->setText(next > 0 ? QString::number(next - 1) : MFNFromEdit->text());
}

void TSeqSearchForm::LoadWorksheet() {
  worksheet_database_ = database_;
  FieldComboBox->clear();
  FieldComboBox->addItem(QString(), 0);  // no field chosen
  AnswerList lines;
  const std::string name = Read(workstation_.profile(), profile::kWsFdt) + ".WS";
  // A worksheet that cannot be read leaves only the typed conditions.
  if (workstation_.resources().GetServerText(kDatabaseSettings, database_, name, lines) != 1) {
    fields_.clear();
    return;
  }
  fields_ = ReadFieldWorksheet(lines, Read(workstation_.profile(), profile::kDefFieldNumb));
  for (size_t i = 0; i < fields_.size(); ++i) {
    // Only entries whose key is a positive number become items. The item data is the entry's index
    // in fields_, not its tag, so skipped entries do not break the mapping.
    const int tag = StrToIntDef(fields_[i].key, 0);
    if (tag <= 0) continue;
    FieldComboBox->addItem(Text(AnsiToUtf8(fields_[i].name)), static_cast<int>(i));
  }
}

void TSeqSearchForm::RebuildBaseList() {
  // The chosen base is remembered by its history row number, not its position, because rows before
  // it may appear or vanish between rebuilds.
  const int chosen = SSQueryComboBox->currentIndex() > 0 ? SSQueryComboBox->currentData(kRowRole).toInt() : 0;
  SSQueryComboBox->clear();
  SSQueryComboBox->addItem(Text(workstation_.Message(msg::kExact)), 0);
  for (const int number : SequentialBaseRows(history_, database_))
    SSQueryComboBox->addItem(Text(history_.Row(number).description), number);
  // findData gives -1 when that row is no longer a base, and max then falls back to the first
  // item.
  const int item = chosen > 0 ? SSQueryComboBox->findData(chosen, kRowRole) : 0;
  SSQueryComboBox->setCurrentIndex(std::max(item, 0));
}

void TSeqSearchForm::FieldChosen(int index) {
  SubFieldComboBox->clear();
  if (index <= 0) {
    RunBitBtn->setEnabled(!FreeSearchEdit->text().isEmpty());
    return;
  }
  FreeSearchEdit->clear();
  RunBitBtn->setEnabled(true);
  ForgetResult();
  // The item data maps back to fields_ through the index stored by LoadWorksheet.
  const WorksheetEntry& field = fields_[static_cast<size_t>(FieldComboBox->itemData(index).toInt())];
  // Only a field in mode "5" gets a subfield list, read from the worksheet file named in the
  // entry's parameter; other fields leave the list empty.
  if (field.mode != "5") return;
  AnswerList lines;
  if (workstation_.resources().GetServerText(kDatabaseSettings, database_, field.parameter, lines) != 1) return;
  SubFieldComboBox->addItem(QString(), 0);  // the whole field
  for (const WorksheetEntry& subfield :
       ReadElementWorksheet(lines, Read(workstation_.profile(), profile::kDefFieldNumb))) {
    // "*" is the text before the first subfield: no code to test.
    if (subfield.key.empty() || subfield.key[0] == '*') continue;
    // The item data is the code's byte read as unsigned, so a code above 127 is stored as 128 to
    // 255 and cast back to char in RunBitBtnClick.
    SubFieldComboBox->addItem(Text(AnsiToUtf8(subfield.name)), static_cast<int>(static_cast<unsigned char>(subfield.key[0])));
  }
}

void TSeqSearchForm::FreeConditionEdited(const QString& text) {
  ForgetResult();
  // Emptying the free condition leaves Run enabled only when a field is chosen. Typing one clears
  // the field choice, so at most one kind of condition is set.
  if (text.isEmpty()) {
    RunBitBtn->setEnabled(FieldComboBox->currentIndex() > 0);
    return;
  }
  FieldComboBox->setCurrentIndex(0);
  SubFieldComboBox->clear();
  RunBitBtn->setEnabled(true);
}

void TSeqSearchForm::ComparisonChosen() {
  // Only the range comparison uses the second value and the bounds.
  const bool range = comparison_->checkedId() == SequentialChoice::kRange;
  Value2Label->setVisible(range);
  ValueEdit2->setVisible(range);
  MarginRadioGroup->setVisible(range);
}

void TSeqSearchForm::ForgetResult() {
  SeqEntryBitBtn->setEnabled(false);
  ResultLabel->clear();
}

void TSeqSearchForm::RunBitBtnClick() {
  // The enabled check repeats the rule kept by FieldChosen and FreeConditionEdited: a call with
  // neither a field nor a free condition does nothing.
  if (workstation_.Busy() || !RunBitBtn->isEnabled()) return;
  SequentialChoice choice;
  choice.free_condition = FreeSearchEdit->text().toStdString();
  if (FieldComboBox->currentIndex() > 0) {
    // currentData() with no role reads Qt::UserRole, the same role as kRowRole, where
    // LoadWorksheet stored the index into fields_.
    const WorksheetEntry& field = fields_[static_cast<size_t>(FieldComboBox->currentData().toInt())];
    choice.tag = StrToIntDef(field.key, 0);
    choice.field_name = FieldComboBox->currentText().toStdString();
    // With subfield item 0 (the whole field), choice.subfield keeps its default.
    if (SubFieldComboBox->currentIndex() > 0) choice.subfield = static_cast<char>(SubFieldComboBox->currentData().toInt());
  }
  // The tab index is cast to the Test enum, so the tab order (presence, scan, value) must match
  // the enum's values.
  choice.test = static_cast<SequentialChoice::Test>(OperTabbedNotebook->currentIndex());
  choice.absent = presence_->checkedId() == 1;
  choice.scan_text = ScanEdit->text().toStdString();
  choice.numbers = data_->checkedId() == 0;
  choice.comparison = comparison_->checkedId();
  choice.bounds = bounds_->checkedId();
  choice.value1 = ValueEdit1->text().toStdString();
  choice.value2 = ValueEdit2->text().toStdString();
  choice.all_occurrences = AllOccCheckBox->isChecked();
  choice.lowest = MFNFromEdit->text().toStdString();
  choice.highest = MFNToEdit->text().toStdString();

  std::optional<SequentialBase> base;
  // Item 0 gives no base. Any other item's history expression is expanded first, and a reference
  // that cannot be expanded is reported as a failed search without building anything.
  if (SSQueryComboBox->currentIndex() > 0) {
    const QueryRow& row = history_.Row(SSQueryComboBox->currentData(kRowRole).toInt());
    const std::optional<std::string> expanded = history_.ExpandReferences(row.expression);
    if (!expanded) {
      workstation_.prompt().Tell(workstation_.Message(msg::kErrorCaption), workstation_.Message(msg::kSearchFailed),
                                 PromptIcon::kError);
      return;
    }
    base = SequentialBase{*expanded, row.description};
  }
  const SequentialTexts texts{workstation_.Message(kCaption), workstation_.Message(185), workstation_.Message(186),
                              workstation_.Message(110),      workstation_.Message(128), workstation_.Message(msg::kInResultOf)};
  const BuiltSequential built = BuildSequentialSearch(choice, base, texts);
  // kNothing returns silently; kBadValue reports the problem and puts focus on the first value for
  // correction.
  switch (built.outcome) {
    case BuiltSequential::Outcome::kNothing:
      return;
    case BuiltSequential::Outcome::kBadValue:
      workstation_.prompt().Tell(workstation_.Message(msg::kAttention), "Invalid data", PromptIcon::kError);
      ValueEdit1->setFocus();
      return;
    case BuiltSequential::Outcome::kBuilt:
      break;
  }
  // The search is recorded with kind -1; a negative result returns and leaves the label and
  // buttons unchanged.
  const int hits = hooks_.record({built.description, built.expression, {}, -1});
  if (hits < 0) return;
  ResultLabel->setText(Text(workstation_.Message(msg::kFound) + " " + std::to_string(hits)));
  // With no hits the display button stays disabled and focus moves to Cancel; otherwise the
  // display button is enabled and takes focus.
  if (hits == 0) {
    CancelBitBtn->setFocus();
    return;
  }
  SeqEntryBitBtn->setEnabled(true);
  SeqEntryBitBtn->setFocus();
}

}  // namespace talum
