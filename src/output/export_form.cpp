/*
 * Builds the export dialog and runs one export at a time from it. The constructor lays out the
 * mode, table, format, coding and progress widgets. Activate refills the captions and delimiters
 * for each new result, and the MFN range and table menu only when the database changes.
 * RunBitBtnClick gathers the choices, asks for a file through save_dialog_ and runs job_
 * synchronously, with ExportProgress as its callback; that callback moves the bar, pumps window
 * messages and reports cancellation. While running_ is set, Cancel and closing only raise
 * cancel_requested_ and close_requested_, and the dialog closes once the run's message has been
 * shown.
 */
#include "output/export_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "output/qt_dialog_parts.h"
#include "station/ini_key.h"
#include "station/profile_keys.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/work_folder.h"

namespace talum {
namespace {

namespace m = msg::exporting;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// A control character (a delimiter) as the text of a field.
QString Byte(char control) { return QString(QChar(static_cast<char16_t>(static_cast<unsigned char>(control)))); }

// Window messages run at most this often during a run, so that a long export
// spends its time on records, not on repainting.
constexpr int64_t kEventsEveryMs = 30;

// A function-local static started on first use gives every form one shared millisecond clock.
// Because last_events_ms_ starts at 0 and the clock starts near 0, the first processEvents call
// waits until 30 ms have passed.
QElapsedTimer& Clock() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock;
}

}  // namespace

TExportForm::TExportForm(Workstation& workstation, QWidget* parent)
    : QDialog(parent), workstation_(workstation), job_(workstation.engine(), workstation.resources()) {
  setObjectName("ExportForm");
  setWindowTitle(QString("@%1").arg(m::kWindowCaption));
  // The default asks with AskFileName over this window; SetSaveDialog can replace it before a run.
  save_dialog_ = [this](const ExportSaveDialog& dialog) { return AskFileName(this, dialog); };

  QueryLabel = new QLabel(this);
  QueryLabel->setObjectName("QueryLabel");
  DBLabel = new QLabel(this);
  DBLabel->setObjectName("DBLabel");
  MarkedLabel = new QLabel(this);
  MarkedLabel->setObjectName("MarkedLabel");

  auto* mode_box = new QGroupBox(this);
  // The ids of these buttons are cast to ExportMode and back (ModeRadioGroupClick, Activate,
  // RunBitBtnClick), so the captions must stay in ExportMode's order.
  ModeRadioGroup = RadioGroup(this, "ModeRadioGroup", mode_box, {"@322", "@242", "@321", "@320"});
  const MfnRangeEdits range = AddMfnRange(mode_box, ModeRadioGroup);
  MFNFromEdit = range.from;
  MFNToEdit = range.to;
  connect(ModeRadioGroup, &QButtonGroup::idClicked, this, &TExportForm::ModeRadioGroupClick);

  FSTComboBox = new QComboBox(this);
  FSTComboBox->setObjectName("FSTComboBox");
  FSTComboBox->setEditable(false);
  FSTComboBox->setPlaceholderText("*.FST");
  FSTComboBox->setToolTip(QStringLiteral("Таблица выбора полей"));

  auto* format_box = new QGroupBox(this);
  FormatRadioGroup = RadioGroup(this, "FormatRadioGroup", format_box,
                                {"@354", "@355", kFormatNameItems[0], kFormatNameItems[1], kFormatNameItems[2],
                                 kFormatNameItems[3]});
  // Button id 0 is the ISO choice; its caption later shows the delimiters, which is why
  // iso_caption_ keeps its plain text.
  IsoRadioButton = static_cast<QRadioButton*>(FormatRadioGroup->button(0));
  IsoRadioButton->setChecked(true);
  DelimFieldEdit = new QLineEdit(format_box);
  DelimFieldEdit->setObjectName("DelimFieldEdit");
  DelimRecordEdit = new QLineEdit(format_box);
  DelimRecordEdit->setObjectName("DelimRecordEdit");
  DelimFieldEdit->setToolTip(QStringLiteral("Разделитель полей"));
  DelimRecordEdit->setToolTip(QStringLiteral("Разделитель записей"));
  auto* delimiters = new QHBoxLayout;
  // Each delimiter holds one character; the event filter lets keys that TypedControlDelimiter
  // maps, such as control characters, be entered. Every change rebuilds the ISO caption.
  for (QLineEdit* edit : {DelimFieldEdit, DelimRecordEdit}) {
    edit->setMaxLength(1);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("MMMM"));
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &TExportForm::DelimiterEditChange);
    delimiters->addWidget(edit);
  }
  delimiters->addStretch();
  // The delimiter row goes under the format buttons, inside the layout that RadioGroup gave the
  // box.
  static_cast<QVBoxLayout*>(format_box->layout())->addLayout(delimiters);

  auto* coding_box = new QGroupBox(this);
  CodingRadioGroup =
      RadioGroup(this, "CodingRadioGroup", coding_box, {kCodingItems[0], kCodingItems[1], kCodingItems[2]});
  CodingRadioGroup->button(kDefaultCodingItem)->setChecked(true);

  ExportProgressBar = new QProgressBar(this);
  ExportProgressBar->setObjectName("ExportProgressBar");
  ExportProgressBar->setRange(0, 100);
  ExportProgressBar->setValue(0);
  RunBitBtn = NamedButton("@344", "RunBitBtn", this);
  CancelBitBtn = NamedButton("@92", "CancelBitBtn", this);
  // Neither button takes the default role when it has the focus, so Enter does not press them on
  // its own.
  RunBitBtn->setAutoDefault(false);
  CancelBitBtn->setAutoDefault(false);
  connect(RunBitBtn, &QPushButton::clicked, this, &TExportForm::RunBitBtnClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &TExportForm::CancelBitBtnClick);

  auto* choices = new QHBoxLayout;
  choices->addWidget(mode_box);
  auto* right = new QVBoxLayout;
  right->addWidget(FSTComboBox);
  right->addWidget(format_box);
  right->addWidget(coding_box);
  choices->addLayout(right);
  auto* buttons = ButtonRow({RunBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(QueryLabel);
  layout->addWidget(DBLabel);
  layout->addWidget(MarkedLabel);
  layout->addLayout(choices);
  layout->addWidget(ExportProgressBar);
  layout->addLayout(buttons);

  LocaliseWindow(this, workstation_.catalogue());
  NameMfnRange(range, ModeRadioGroup);
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
  // This is read after LocaliseWindow, so it holds the caption as shown. DelimiterEditChange
  // appends the delimiters to this base rather than to an already decorated caption.
  iso_caption_ = IsoRadioButton->text().toStdString();
}

void TExportForm::OpenFor(const ResultSelection& result) {
  Activate(result);
  exec();
}

// On the first open, or for another database, the range becomes 1..highest_mfn and the table menu
// is reloaded from the profile's export menu. For the same database the range edits keep the
// user's values, and highest_mfn is kept from the earlier result. For example, with a kept 500 and
// a new result reporting 520, result_.highest_mfn stays 500, and that is the bound CheckMfnRange
// uses.
void TExportForm::Activate(const ResultSelection& result) {
  const bool database_changed = !opened_once_ || result.database != result_.database;
  const int32_t kept_highest = result_.highest_mfn;
  result_ = result;
  const ExportHeadings headings = HeadingsFor(result_, workstation_.catalogue());
  QueryLabel->setText(Text(headings.query));
  DBLabel->setText(Text(headings.database));
  MarkedLabel->setText(Text(headings.marked));
  // The table choice and both delimiters are reset on every activation, whatever the database.
  FSTComboBox->setCurrentIndex(-1);
  DelimFieldEdit->setText(Byte(kIsoFieldDelimiter));
  DelimRecordEdit->setText(Byte(kIsoRecordDelimiter));
  if (database_changed) {
    MFNFromEdit->setText("1");
    MFNToEdit->setText(QString::number(result_.highest_mfn));
    FSTComboBox->clear();
    for (const std::string& entry : job_.FstMenu(result_.database, Read(workstation_.profile(), profile::kExportMnu)))
      FSTComboBox->addItem(Text(entry));
    FSTComboBox->setCurrentIndex(-1);
  } else {
    result_.highest_mfn = kept_highest;
  }
  opened_once_ = true;
  // The opening mode depends on how many records are marked.
  ModeRadioGroup->button(static_cast<int>(OpeningMode(result_.marked.size())))->setChecked(true);
  ExportProgressBar->setValue(0);
}

void TExportForm::ModeRadioGroupClick(int item) {
  // The clicked mode passes through EffectiveMode with the marked count, and the button of the
  // mode it returns is checked, so a replaced mode shows at once.
  const ExportMode mode = EffectiveMode(static_cast<ExportMode>(item), result_.marked.size());
  ModeRadioGroup->button(static_cast<int>(mode))->setChecked(true);
}

// A key press in a delimiter edit that TypedControlDelimiter maps to a delimiter becomes that
// single character, and the event is consumed so the edit never handles the key itself. Tab,
// multi-character text and all other events go on to QDialog.
bool TExportForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == DelimFieldEdit || watched == DelimRecordEdit)) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Tab keeps moving the focus.
    if (typed.size() == 1 && typed[0] != '\t') {
      if (const auto control = TypedControlDelimiter(typed[0].unicode())) {
        static_cast<QLineEdit*>(watched)->setText(Byte(*control));
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TExportForm::DelimiterEditChange() {
  // An empty edit falls back to the ISO default delimiter, so the caption always shows two
  // delimiters.
  const char field = DelimiterOfField(DelimFieldEdit->text().toStdString(), kIsoFieldDelimiter);
  const char record = DelimiterOfField(DelimRecordEdit->text().toStdString(), kIsoRecordDelimiter);
  IsoRadioButton->setText(Text(IsoCaptionWithDelimiters(iso_caption_, field, record)));
}

ExportChoices TExportForm::Choices(ExportMode mode, const MfnRange& range) const {
  ExportChoices choices;
  choices.mode = mode;
  choices.range = range;
  // Index -1, as set by Activate, leaves fst empty, which means no table.
  if (FSTComboBox->currentIndex() >= 0) choices.fst = FstNameOfEntry(FSTComboBox->currentText().toStdString());
  choices.marc_tables = Read(workstation_.profile(), profile::kPrMarcFormat);
  ExportSettings& settings = choices.settings;
  settings.form = FormOfItem(FormatRadioGroup->checkedId());
  settings.coding = CodingOfItem(CodingRadioGroup->checkedId());
  settings.field_delimiter = DelimiterOfField(DelimFieldEdit->text().toStdString(), kIsoFieldDelimiter);
  settings.record_delimiter = DelimiterOfField(DelimRecordEdit->text().toStdString(), kIsoRecordDelimiter);
  return choices;
}

void TExportForm::Tell(int caption, const std::string& text, bool error) {
  workstation_.prompt().Tell(workstation_.Message(caption), text,
                             error ? PromptIcon::kError : PromptIcon::kInformation);
}

void TExportForm::RunBitBtnClick() {
  // ExportProgress pumps window messages during a run, so a click can arrive while running_ is
  // set; a second run is refused.
  if (running_ || workstation_.Busy()) return;
  const ExportMode mode = EffectiveMode(static_cast<ExportMode>(ModeRadioGroup->checkedId()), result_.marked.size());
  MfnRange range;
  if (mode == ExportMode::kMfnRange) {
    // The range is checked only in range mode and against result_.highest_mfn. On failure an error
    // is shown and the dialog stays open.
    const auto checked = CheckMfnRange(MFNFromEdit->text().toStdString(), MFNToEdit->text().toStdString(),
                                       result_.highest_mfn);
    if (!checked) {
      Tell(m::kError, workstation_.Message(m::kBadMfnRange), true);
      return;
    }
    range = *checked;
  }
  const ExportForm form = FormOfItem(FormatRadioGroup->checkedId());
  const std::string folder = NormaliseWorkFolder(Read(workstation_.profile(), profile::kWorkdir),
                                                 workstation_.files().working_directory, HomeDirectory());
  std::string path = save_dialog_(SaveDialogFor(form, workstation_.catalogue(), folder));
  // An empty name from the save dialog is a cancel.
  if (path.empty()) return;
  path = WithExportExtension(std::move(path), form);
  // Empty edits are refilled with the ISO defaults, so the shown delimiters match the ones Choices
  // takes through DelimiterOfField.
  if (DelimFieldEdit->text().isEmpty()) DelimFieldEdit->setText(Byte(kIsoFieldDelimiter));
  if (DelimRecordEdit->text().isEmpty()) DelimRecordEdit->setText(Byte(kIsoRecordDelimiter));
  const ExportChoices choices = Choices(mode, range);

  running_ = true;
  cancel_requested_ = false;
  close_requested_ = false;
  RunBitBtn->setEnabled(false);
  ExportProgressBar->setValue(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Run blocks until the export ends. The run button stays disabled and the flags stay set for
  // that whole time, while ExportProgress lets the window repaint and take the cancel.
  const ExportJobResult outcome = job_.Run(result_, choices, path, [this](int64_t fetched, int64_t expected) {
    return ExportProgress(fetched, expected);
  });
  QApplication::restoreOverrideCursor();
  RunBitBtn->setEnabled(true);
  running_ = false;

  switch (outcome.failure) {
    case ExportJobFailure::kFstMissing:
      Tell(m::kError, workstation_.Message(m::kFstMissing) + " " + choices.fst + ".FST", true);
      break;
    case ExportJobFailure::kMappingMissing:
      Tell(m::kError, workstation_.Message(m::kMappingMissing) + " " + std::string(kExportMappingFile), true);
      break;
    case ExportJobFailure::kCodePage:
      // The coding buttons' ids index kCodingItems, the list they were built from.
      Tell(m::kError, workstation_.Message(m::kCodePageMissing) + " " + kCodingItems[CodingRadioGroup->checkedId()],
           true);
      break;
    case ExportJobFailure::kFile:
      Tell(m::kError, workstation_.Message(m::kWriteFailed) + " " + path, true);
      break;
    case ExportJobFailure::kNone: {
      // The bar is set to 100 only on success; failures leave it where the run stopped.
      ExportProgressBar->setValue(100);
      const ExportClosing closing =
          ClosingMessage(outcome.summary, outcome.skipped_includes, workstation_.catalogue());
      Tell(closing.error ? m::kError : m::kAttention, closing.text, closing.error);
      break;
    }
  }
  // A close asked for during the run is carried out here, after its message. running_ is already
  // false, so the dialog closes.
  if (close_requested_) QDialog::reject();
}

bool TExportForm::ExportProgress(int64_t fetched, int64_t expected) {
  // The percentage is capped at 100, and an unknown total (0) leaves the bar unchanged. For
  // example, 37 of 200 fetched gives 3700 / 200 = 18.
  if (expected > 0) ExportProgressBar->setValue(static_cast<int>(std::min<int64_t>(100, fetched * 100 / expected)));
  const int64_t now = Clock().elapsed();
  if (now - last_events_ms_ >= kEventsEveryMs) {
    last_events_ms_ = now;
    QApplication::processEvents();
  }
  // Returning false ends job_.Run after the current record.
  return !cancel_requested_;
}

void TExportForm::CancelBitBtnClick() {
  if (running_) {
    cancel_requested_ = true;
    return;
  }
  reject();
}

// Escape and the window's close button come here too. During a run the dialog stays open: the run
// is told to stop, and RunBitBtnClick closes the dialog after its message.
void TExportForm::reject() {
  if (running_) {
    cancel_requested_ = true;
    close_requested_ = true;
    return;
  }
  QDialog::reject();
}

}  // namespace talum
