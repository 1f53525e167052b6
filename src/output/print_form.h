#pragma once
// The print dialog `TPrintForm`: the records of the current result (all of it,
// the marked records, the result without them, or its records within an MFN
// range), formatted by the server with one of the database's display formats,
// become one document with up to three heading lines and a summary, sent to a
// file, to paper or by e-mail. The collection and the document are the plain
// print job's (output/print_job.h); the window wires widgets to it, shows the
// progress, takes the cancel and hands the document to its target.

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/export_dialog_rules.h"
#include "output/print_dialog_rules.h"
#include "output/print_run.h"
#include "records/answer_list.h"
#include "station/result_selection.h"
#include "station/workstation.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;

namespace talum {

class TFormPageSize;
class TMailparForm;
class TPrintWebBrowserForm;

class TPrintForm : public QDialog, public ResultWindow {
  Q_OBJECT

 public:
  // Asks for the file to write; an empty name is a cancel.
  using SaveDialog = std::function<std::string(const ExportSaveDialog&)>;
  // Makes an HTML document's pictures and record links local files, as the full
  // display does; the document as it stands without one.
  using HtmlResolver = std::function<std::string(const std::string& html, const std::string& database)>;
  // Whether a printer is installed.
  using PrinterCheck = std::function<bool()>;
  // Opens a saved file with the desktop's program for it; false when that failed.
  using FileOpener = std::function<bool(const std::string& path)>;

  explicit TPrintForm(Workstation& workstation, QWidget* parent = nullptr);
  ~TPrintForm() override;

  // Activates the dialog for the result and shows it modally.
  void OpenFor(const ResultSelection& result) override;
  // The activation alone: captions, heading lines, choices, the range, the
  // format list and the page setup's prefix.
  void Activate(const ResultSelection& result);

  void SetSaveDialog(SaveDialog dialog) { save_dialog_ = std::move(dialog); }
  void SetHtmlResolver(HtmlResolver resolver) { html_resolver_ = std::move(resolver); }
  void SetPrinterCheck(PrinterCheck check) { printer_check_ = std::move(check); }
  void SetFileOpener(FileOpener opener) { file_opener_ = std::move(opener); }

  // The printout of orders just written (order_printout.h), printed at once on
  // the page setup's page and in its font: RTF through the rich-text document,
  // HTML in the print browser in mode 0. Nothing without the printout format.
  void PrintOrders(const std::vector<AnswerList>& orders);

  TFormPageSize* pageSetup() const { return page_setup_; }
  TMailparForm* mailParameters() const { return mail_parameters_; }
  TPrintWebBrowserForm* printBrowser() const { return print_browser_; }

  bool running() const { return running_; }
  // Cancel or closing during a collection ends it, and the dialog closes.
  void reject() override;

 private:
  void ModeRadioGroupClick(int item);
  void TargetRadioGroupClick(int item);
  void ButtonPrintParClick();
  void RunBitBtnClick();
  bool PrintProgress(int64_t fetched, int64_t expected);
  // The target of a completed collection; true when the document reached it.
  bool Deliver(PrintTarget target, const PrintOutcome& outcome);
  bool DeliverRtf(PrintTarget target, const PrintOutcome& outcome, const std::string& path);
  bool DeliverHtml(PrintTarget target, const PrintOutcome& outcome, const std::string& path);
  bool Mail(PrintKind kind, std::string body);
  // The printer for paper: the installed one, or, when there is none and the
  // reader agrees, a PDF file the reader names; null when there is none.
  std::unique_ptr<QPrinter> PaperPrinter();
  bool WriteDocumentFile(const std::string& path, const std::string& text);
  std::string WorkFolder() const;
  void Tell(int caption, const std::string& text, bool error);

  Workstation& workstation_;
  ResultSelection result_;
  bool opened_once_ = false;
  bool running_ = false;
  bool cancel_requested_ = false;
  QElapsedTimer since_events_;
  SaveDialog save_dialog_;
  HtmlResolver html_resolver_;
  PrinterCheck printer_check_;
  FileOpener file_opener_;
  std::string mail_address_;
  std::string mail_subject_;

  TFormPageSize* page_setup_;
  TMailparForm* mail_parameters_;
  TPrintWebBrowserForm* print_browser_;

  QLabel* QueryLabel;
  QLabel* DBLabel;
  QLabel* MarkedLabel;
  QButtonGroup* ModeRadioGroup;
  QLineEdit* MFNFromEdit;
  QLineEdit* MFNToEdit;
  QComboBox* FormatComboBox;
  QLineEdit* edittab1;
  QLineEdit* edittab2;
  QLineEdit* Edittab3;
  QButtonGroup* TargetRadioGroup;
  QPushButton* ButtonPrintPar;
  QProgressBar* PrintProgressBar;
  QPushButton* RunBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
