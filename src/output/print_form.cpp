/*
 * Runs the print dialog. Activate fills the captions, headings, MFN range and formats from a
 * result selection. RunBitBtnClick checks the mode and range, then collects the document through
 * RunPrintJob while a progress callback repaints the window and polls for cancel. Deliver then
 * sends the document to a file, to paper or to e-mail. RTF is written to a file, printed through a
 * QTextDocument, or mailed as the written file's bytes; HTML goes to a file, to the print browser,
 * or straight into a mail. The page setup dialog is loaded once, and its page supplies font,
 * margins and printer settings for every output.
 */
#include "output/print_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <fstream>

#include "output/mailpar_form.h"
#include "output/order_printout.h"
#include "output/page_size_form.h"
#include "output/print_job.h"
#include "output/print_mail.h"
#include "output/print_web_browser_form.h"
#include "output/qt_dialog_parts.h"
#include "output/qt_mnemonics.h"
#include "output/qt_print_document.h"
#include "station/ini_key.h"
#include "station/profile_keys.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/read_file.h"
#include "station/work_folder.h"

namespace talum {
namespace {

namespace m = msg::printing;
namespace x = msg::exporting;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
// For example, message 68 gives "@68". Widget texts are set as these references before
// LocaliseWindow runs over the window.
QString Reference(int message) { return QString("@%1").arg(message); }

// Window messages run at most this often during a collection, so that a long
// run spends its time on records, not on repainting.
constexpr int64_t kEventsEveryMs = 30;

// The HTML document the print browser loads for paper, in the work folder.
constexpr std::string_view kPrintPageFile = "@TALUM_print.htm";
// Order printouts use their own page file, so an order print does not overwrite the print run's
// page.
constexpr std::string_view kOrderPageFile = "@TALUM_order.htm";

}  // namespace

TPrintForm::TPrintForm(Workstation& workstation, QWidget* parent)
    : QDialog(parent),
      workstation_(workstation),
      page_setup_(new TFormPageSize(workstation, this)),
      mail_parameters_(new TMailparForm(workstation, this)),
      print_browser_(new TPrintWebBrowserForm(workstation, this)) {
  setObjectName("PrintForm");
  setWindowTitle(Reference(m::kPrint));
  // These three hooks are kept as members instead of being called directly; the lambdas here are
  // their defaults.
  save_dialog_ = [this](const ExportSaveDialog& dialog) { return AskFileName(this, dialog); };
  printer_check_ = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
  file_opener_ = [](const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  };

  QueryLabel = new QLabel(this);
  QueryLabel->setObjectName("QueryLabel");
  DBLabel = new QLabel(this);
  DBLabel->setObjectName("DBLabel");
  MarkedLabel = new QLabel(this);
  MarkedLabel->setObjectName("MarkedLabel");

  auto* mode_box = new QGroupBox(Reference(m::kRecords), this);
  ModeRadioGroup = RadioGroup(this, "ModeRadioGroup", mode_box,
                              {Reference(x::kModeWholeResult), Reference(x::kModeMarked),
                               Reference(x::kModeWithoutMarked), Reference(x::kModeMfnRange)});
  const MfnRangeEdits range = AddMfnRange(mode_box, ModeRadioGroup);
  MFNFromEdit = range.from;
  MFNToEdit = range.to;
  connect(ModeRadioGroup, &QButtonGroup::idClicked, this, &TPrintForm::ModeRadioGroupClick);

  FormatComboBox = new QComboBox(this);
  FormatComboBox->setObjectName("FormatComboBox");
  FormatComboBox->setEditable(false);
  auto* format_label = new QLabel(Reference(m::kFormat), this);
  format_label->setBuddy(FormatComboBox);

  auto* target_box = new QGroupBox(Reference(m::kTarget), this);
  TargetRadioGroup =
      RadioGroup(this, "TargetRadioGroup", target_box, {Reference(m::kFile), Reference(m::kPaper), "E-mail"});
  // The file target is checked from the start because it is the target CheckTarget falls back to.
  TargetRadioGroup->button(static_cast<int>(PrintTarget::kFile))->setChecked(true);
  connect(TargetRadioGroup, &QButtonGroup::idClicked, this, &TPrintForm::TargetRadioGroupClick);
  ButtonPrintPar = NamedButton(Reference(m::kPageSetup), "ButtonPrintPar", this);
  ButtonPrintPar->setAutoDefault(false);
  connect(ButtonPrintPar, &QPushButton::clicked, this, &TPrintForm::ButtonPrintParClick);

  auto* headings = new QFormLayout;
  // The labels are kept past the loop, because their numbers are added only after localisation.
  QLabel* heading_labels[3];
  edittab1 = new QLineEdit(this);
  edittab1->setObjectName("edittab1");
  edittab2 = new QLineEdit(this);
  edittab2->setObjectName("edittab2");
  Edittab3 = new QLineEdit(this);
  Edittab3->setObjectName("Edittab3");
  QLineEdit* const heading_edits[] = {edittab1, edittab2, Edittab3};
  for (int i = 0; i < 3; ++i) {
    heading_labels[i] = new QLabel(Reference(m::kHeading), this);
    heading_labels[i]->setBuddy(heading_edits[i]);
    headings->addRow(heading_labels[i], heading_edits[i]);
  }

  PrintProgressBar = new QProgressBar(this);
  PrintProgressBar->setObjectName("PrintProgressBar");
  PrintProgressBar->setRange(0, 100);
  PrintProgressBar->setValue(0);
  PrintProgressBar->setToolTip(Reference(m::kProgress));
  RunBitBtn = NamedButton(Reference(344), "RunBitBtn", this);
  RunBitBtn->setDefault(true);
  CancelBitBtn = NamedButton(Reference(92), "CancelBitBtn", this);
  CancelBitBtn->setAutoDefault(false);
  connect(RunBitBtn, &QPushButton::clicked, this, &TPrintForm::RunBitBtnClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &TPrintForm::reject);

  auto* right = new QVBoxLayout;
  auto* format_row = new QHBoxLayout;
  format_row->addWidget(format_label);
  format_row->addWidget(FormatComboBox, 1);
  right->addLayout(format_row);
  right->addWidget(target_box);
  right->addWidget(ButtonPrintPar);
  right->addStretch();
  auto* choices = new QHBoxLayout;
  choices->addWidget(mode_box);
  choices->addLayout(right);
  auto* buttons = ButtonRow({RunBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(QueryLabel);
  layout->addWidget(DBLabel);
  layout->addWidget(MarkedLabel);
  layout->addLayout(choices);
  layout->addLayout(headings);
  layout->addWidget(PrintProgressBar);
  layout->addLayout(buttons);

  // The keyboard goes down the records, then the format and the target, the
  // heading lines and the buttons.
  QWidget* chain[] = {ModeRadioGroup->button(0), ModeRadioGroup->button(1), ModeRadioGroup->button(2),
                      ModeRadioGroup->button(3), MFNFromEdit, MFNToEdit, FormatComboBox,
                      TargetRadioGroup->button(0), TargetRadioGroup->button(1), TargetRadioGroup->button(2),
                      ButtonPrintPar, edittab1, edittab2, Edittab3, RunBitBtn, CancelBitBtn};
  // Linking each adjacent pair makes focus follow the array from first to last.
  for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

  LocaliseWindow(this, workstation_.catalogue());
  for (int i = 0; i < 3; ++i) {
    // The suffix is added after LocaliseWindow so the catalogue text does not overwrite it. A
    // label T becomes "T &2" and its edit's accessible name "T 2", so Alt+digit reaches each
    // heading.
    heading_labels[i]->setText(heading_labels[i]->text() + QString(" &%1").arg(i + 1));
    heading_edits[i]->setAccessibleName(heading_labels[i]->text().remove('&'));
  }
  // The bar takes no focus, so the pass does not name it.
  PrintProgressBar->setAccessibleName(PrintProgressBar->toolTip());
  NameMfnRange(range, ModeRadioGroup);
  AddMnemonics({ModeRadioGroup->button(0), ModeRadioGroup->button(1), ModeRadioGroup->button(2),
                ModeRadioGroup->button(3), format_label, TargetRadioGroup->button(0), TargetRadioGroup->button(1),
                TargetRadioGroup->button(2), ButtonPrintPar});
  // The profile's font face is applied after every widget has been created.
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
}

TPrintForm::~TPrintForm() = default;

void TPrintForm::OpenFor(const ResultSelection& result) {
  // The call to exec() blocks until the dialog closes.
  Activate(result);
  exec();
}

void TPrintForm::Activate(const ResultSelection& result) {
  const bool database_changed = !opened_once_ || result.database != result_.database;
  // The first opening always counts as a database change. For the same database, the earlier
  // highest MFN is put back after the copy, and the range edits and format list are left as the
  // reader set them.
  const int32_t kept_highest = result_.highest_mfn;
  result_ = result;
  PrintProgressBar->setValue(0);
  const ExportHeadings captions = HeadingsFor(result_, workstation_.catalogue());
  QueryLabel->setText(Text(captions.query));
  DBLabel->setText(Text(captions.database));
  MarkedLabel->setText(Text(captions.marked));
  const std::vector<std::string> headings = OpeningHeadings(result_, workstation_.catalogue());
  edittab1->setText(Text(headings[0]));
  edittab2->setText(Text(headings[1]));
  Edittab3->setText(Text(headings[2]));
  if (database_changed) {
    MFNFromEdit->setText("1");
    MFNToEdit->setText(QString::number(result_.highest_mfn));
    FormatComboBox->clear();
    for (const std::string& format : result_.formats) FormatComboBox->addItem(Text(format));
    // The last format is selected, and RunBitBtnClick treats that last index specially. With no
    // formats, count() - 1 is -1, which leaves no selection.
    FormatComboBox->setCurrentIndex(FormatComboBox->count() - 1);
  } else {
    result_.highest_mfn = kept_highest;
  }
  opened_once_ = true;
  // The mode is chosen from the marked count, through OpeningMode.
  ModeRadioGroup->button(static_cast<int>(OpeningMode(result_.marked.size())))->setChecked(true);
  ButtonPrintPar->setEnabled(Read(workstation_.profile(), profile::kPrintPar));
  // Load runs only once, but TakeFields runs on every opening. This keeps page() in line with the
  // setup's fields even when its OK was never pressed.
  if (!page_setup_->loaded()) page_setup_->Load();
  page_setup_->TakeFields();
}

void TPrintForm::ModeRadioGroupClick(int item) {
  // EffectiveMode may replace a mode that the marked count rules out, and the radio is checked
  // again to match it.
  const ExportMode mode = EffectiveMode(static_cast<ExportMode>(item), result_.marked.size());
  ModeRadioGroup->button(static_cast<int>(mode))->setChecked(true);
}

void TPrintForm::TargetRadioGroupClick(int item) {
  std::string refusal;
  const PrintTarget target = CheckTarget(static_cast<PrintTarget>(item), workstation_.profile(), &refusal);
  TargetRadioGroup->button(static_cast<int>(target))->setChecked(true);
  // The message comes after the radio is checked, so the fallback target is already shown while it
  // is on screen.
  if (!refusal.empty()) Tell(x::kError, refusal, true);
}

void TPrintForm::ButtonPrintParClick() {
  if (!page_setup_->loaded()) page_setup_->Load();
  page_setup_->exec();
}

void TPrintForm::Tell(int caption, const std::string& text, bool error) {
  workstation_.prompt().Tell(workstation_.Message(caption), text,
                             error ? PromptIcon::kError : PromptIcon::kInformation);
}

std::string TPrintForm::WorkFolder() const {
  return NormaliseWorkFolder(Read(workstation_.profile(), profile::kWorkdir), workstation_.files().working_directory,
                             HomeDirectory());
}

void TPrintForm::RunBitBtnClick() {
  // processEvents in PrintProgress can deliver a second click while a run is going, and this guard
  // ignores it.
  if (running_ || workstation_.Busy()) return;
  // The mode is worked out again here, so an empty marked list cannot reach the job in a marked
  // mode.
  const ExportMode mode = EffectiveMode(static_cast<ExportMode>(ModeRadioGroup->checkedId()), result_.marked.size());
  MfnRange range;
  if (mode == ExportMode::kMfnRange) {
    // A range that CheckMfnRange rejects shows an error and returns, and the dialog stays open.
    const auto checked = CheckMfnRange(MFNFromEdit->text().toStdString(), MFNToEdit->text().toStdString(),
                                       result_.highest_mfn);
    if (!checked) {
      Tell(x::kError, workstation_.Message(x::kBadMfnRange), true);
      return;
    }
    range = *checked;
  }
  // The flag is true when no item is chosen or when the last item is chosen.
  const int chosen = FormatComboBox->currentIndex();
  const std::string format_spec =
      PrintFormatSpec(FormatComboBox->currentText().toStdString(), chosen < 0 || chosen == FormatComboBox->count() - 1);
  PrintSettings settings;
  settings.database = result_.database;
  for (const QLineEdit* line : {edittab1, edittab2, Edittab3}) settings.headings.push_back(line->text().toStdString());
  settings.page = page_setup_->page();
  settings.summary_format = Read(workstation_.profile(), profile::kItogPft);

  // running_ is set before the job starts, so a reject() arriving through processEvents only
  // raises cancel_requested_.
  running_ = true;
  cancel_requested_ = false;
  RunBitBtn->setEnabled(false);
  PrintProgressBar->setValue(0);
  since_events_.start();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const PrintOutcome outcome =
      RunPrintJob(workstation_.engine(), workstation_.formats(), result_, mode, range, format_spec, settings,
                  [this](int64_t fetched, int64_t expected) { return PrintProgress(fetched, expected); });
  QApplication::restoreOverrideCursor();
  RunBitBtn->setEnabled(true);
  running_ = false;
  // A cancelled run closes the dialog without delivering anything.
  if (outcome.cancelled) {
    QDialog::reject();
    return;
  }
  PrintProgressBar->setValue(100);
  // Delivery uses whichever target is checked now, which CheckTarget has already adjusted.
  const bool delivered = Deliver(static_cast<PrintTarget>(TargetRadioGroup->checkedId()), outcome);
  // What was collected is printed; the reader learns that it is not all.
  if (outcome.source_failure) {
    // The return code of the failed portion request is appended to the message.
    Tell(x::kError, workstation_.Message(m::kIncomplete) + " " + std::to_string(outcome.source_failure->return_code),
         true);
  }
  // When delivery fails or the reader declines it, the dialog stays open so another target can be
  // tried.
  if (delivered) accept();
}

bool TPrintForm::PrintProgress(int64_t fetched, int64_t expected) {
  // For example, 37 fetched out of 120 gives 37 * 100 / 120 = 30. The min caps any overshoot, and
  // an expected count of 0 leaves the bar untouched.
  if (expected > 0) PrintProgressBar->setValue(static_cast<int>(std::min<int64_t>(100, fetched * 100 / expected)));
  // Window messages are processed at most every kEventsEveryMs, measured by the timer started in
  // RunBitBtnClick.
  if (since_events_.elapsed() >= kEventsEveryMs) {
    since_events_.restart();
    QApplication::processEvents();
  }
  // Returning false asks RunPrintJob to stop collecting.
  return !cancel_requested_;
}

void TPrintForm::reject() {
  // During a run, Cancel or Escape only raises the flag. RunBitBtnClick closes the dialog once the
  // outcome reports that it was cancelled.
  if (running_) {
    cancel_requested_ = true;
    return;
  }
  QDialog::reject();
}

bool TPrintForm::Deliver(PrintTarget target, const PrintOutcome& outcome) {
  const std::string folder = WorkFolder();
  std::string path;
  if (target == PrintTarget::kMail) {
    // The mail parameters are asked for before any file is written. Declining returns false, so
    // the print dialog stays open.
    if (mail_parameters_->exec() != QDialog::Accepted) return false;
    mail_address_ = mail_parameters_->address();
    mail_subject_ = mail_parameters_->subject();
  }
  if (target == PrintTarget::kFile) {
    const ExportSaveDialog dialog = PrintSaveDialog(outcome.kind, workstation_.catalogue(), folder);
    path = save_dialog_(dialog);
    if (path.empty()) return false;
    // The returned name gets the dialog's default extension through WithExtension.
    path = WithExtension(std::move(path), dialog.default_extension);
  } else {
    CreateWorkFolder(folder);
    // Paper and mail both write kPrintTempFile, the same file in the work folder, which was
    // created just before.
    path = folder + std::string(kPrintTempFile);
  }
  // The document's kind, not the target, decides which writer handles it.
  return outcome.kind == PrintKind::kRtf ? DeliverRtf(target, outcome, path) : DeliverHtml(target, outcome, path);
}

bool TPrintForm::WriteDocumentFile(const std::string& path, const std::string& text) {
  // Binary mode writes the bytes exactly, and trunc replaces any earlier file.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  // The stream is checked after close(), so a failed final flush also counts as a write failure.
  if (file) return true;
  Tell(x::kError, workstation_.Message(x::kWriteFailed) + " " + path, true);
  return false;
}

bool TPrintForm::DeliverRtf(PrintTarget target, const PrintOutcome& outcome, const std::string& path) {
  const PageSetup& page = page_setup_->page();
  // The page setup's font becomes the default font in the RTF header.
  if (!WriteDocumentFile(path, RtfFileText(outcome.document, page.font))) return false;
  switch (target) {
    case PrintTarget::kFile:
      // A declined question or a successful open both end as delivered. Only a failed open is
      // reported, and even then the file counts as written.
      if (workstation_.prompt().AskYesNo(workstation_.Message(x::kAttention),
                                         FileMadeQuestion(workstation_.catalogue(), path), PromptIcon::kQuestion) &&
          !file_opener_(path)) {
        Tell(x::kAttention, std::string(kFileOpenError) + path, false);
      }
      return true;
    case PrintTarget::kPaper: {
      // This is null when there is no printer and the reader declines PDF output or cancels its
      // save dialog.
      const std::unique_ptr<QPrinter> printer = PaperPrinter();
      if (!printer) return false;
      QTextDocument text;
      // The layout uses the collected document itself, not the file just written.
      LayOutPrintDocument(text, PrintKind::kRtf, outcome.document, page, *printer);
      text.print(printer.get());
      Tell(x::kAttention, workstation_.Message(m::kSentToPrinter), false);
      return true;
    }
    case PrintTarget::kMail: {
      // The message is the file as written; without it nothing is sent.
      std::optional<std::string> body = ReadFileBytes(path);
      if (!body) {
        Tell(x::kError, workstation_.Message(m::kMailFileUnread) + " " + path, true);
        return false;
      }
      return Mail(PrintKind::kRtf, std::move(*body));
    }
  }
  return false;
}

bool TPrintForm::DeliverHtml(PrintTarget target, const PrintOutcome& outcome, const std::string& path) {
  // An HTML mail carries the document as collected, without the resolver or the page style.
  if (target == PrintTarget::kMail) return Mail(PrintKind::kHtml, outcome.document);
  // html_resolver_ is optional. When it is set, it rewrites the document using the result's
  // database name.
  const std::string resolved =
      html_resolver_ ? html_resolver_(outcome.document, result_.database) : outcome.document;
  const std::string file_text = HtmlFileText(resolved, page_setup_->page());
  // The file target writes to the path from the save dialog and prints nothing.
  if (target == PrintTarget::kFile) return WriteDocumentFile(path, file_text);

  // For paper, the page goes to the work folder, which Deliver created for non-file targets.
  const std::string page_file = WorkFolder() + std::string(kPrintPageFile);
  if (!WriteDocumentFile(page_file, file_text)) return false;
  const std::unique_ptr<QPrinter> printer = PaperPrinter();
  if (!printer) return false;
  print_browser_->SetPrinter(printer.get());
  // The browser keeps the printer pointer and shows a preview before printing.
  print_browser_->SetMode(TPrintWebBrowserForm::kPreview);
  print_browser_->LoadFile(page_file);
  print_browser_->exec();
  // The pointer is cleared and the mode reset before the printer is destroyed at the end of this
  // scope. This leaves the browser holding no pointer to a dead printer.
  print_browser_->SetPrinter(nullptr);
  print_browser_->SetMode(TPrintWebBrowserForm::kBrowserOnly);
  return true;
}

void TPrintForm::PrintOrders(const std::vector<AnswerList>& orders) {
  // When no printout can be made, nothing is printed and nothing is reported.
  const std::optional<OrderPrintout> printout =
      MakeOrderPrintout(workstation_.formats(), workstation_.resources(), workstation_.profile(), orders);
  if (!printout) return;
  // Only Load runs here, so the page is the one the last TakeFields or OK left.
  if (!page_setup_->loaded()) page_setup_->Load();
  const PageSetup& page = page_setup_->page();
  std::string page_file;
  if (printout->kind == PrintKind::kHtml) {
    const std::string resolved =
        html_resolver_ ? html_resolver_(printout->document, printout->database) : printout->document;
    page_file = WorkFolder() + std::string(kOrderPageFile);
    // The work folder is created before the page file is written into it.
    CreateWorkFolder(WorkFolder());
    if (!WriteDocumentFile(page_file, HtmlFileText(resolved, page))) return;
  }
  const std::unique_ptr<QPrinter> printer = PaperPrinter();
  if (!printer) return;
  if (printout->kind == PrintKind::kRtf) {
    QTextDocument text;
    LayOutPrintDocument(text, PrintKind::kRtf, printout->document, page, *printer);
    text.print(printer.get());
    return;
  }
  print_browser_->SetPrinter(printer.get());
  // kPrintAtOnce prints without the preview that the print run uses.
  print_browser_->SetMode(TPrintWebBrowserForm::kPrintAtOnce);
  print_browser_->LoadFile(page_file);
  print_browser_->exec();
  print_browser_->SetPrinter(nullptr);
  print_browser_->SetMode(TPrintWebBrowserForm::kBrowserOnly);
}

bool TPrintForm::Mail(PrintKind kind, std::string body) {
  TSendEmail mail;
  FillPrintMail(mail, workstation_.profile(), mail_address_, mail_subject_, kind, std::move(body));
  std::string failure;
  // The error text is captured by reference and shown after Send returns.
  mail.OnError = [&failure](const std::string& text) { failure = text; };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool sent = mail.Send();
  QApplication::restoreOverrideCursor();
  if (sent) {
    Tell(x::kAttention, std::string(kMailSent), false);
  } else {
    // The captured failure text is added on a new line only when it is not empty.
    Tell(x::kError, std::string(kMailFailed) + (failure.empty() ? "" : "\n" + failure), true);
  }
  return sent;
}

std::unique_ptr<QPrinter> TPrintForm::PaperPrinter() {
  // PaperPrinter's single printer object serves both a real printer and PDF output.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // With no printer, the reader is asked; "no" returns null. "Yes" opens the PDF save dialog, and
  // an empty path there also returns null.
  if (!printer_check_()) {
    if (!workstation_.prompt().AskYesNo(workstation_.Message(x::kAttention), workstation_.Message(m::kNoPrinter),
                                        PromptIcon::kQuestion))
      return nullptr;
    const ExportSaveDialog dialog = PdfSaveDialog(workstation_.catalogue(), WorkFolder());
    std::string path = save_dialog_(dialog);
    if (path.empty()) return nullptr;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(WithExtension(std::move(path), dialog.default_extension)));
  }
  // The page setup is applied to both kinds of output, so a PDF gets the same paper and margins.
  ApplyPageSetup(*printer, page_setup_->page());
  return printer;
}

}  // namespace talum
