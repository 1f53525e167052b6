/*
 * Shows an HTML print document in a web engine view and prints it on the caller's QPrinter as the
 * mode says: at once, through a print preview, or not at all. Showing the window starts a short
 * one-shot timer, and its handler runs the mode's action, so that action comes only after the
 * window is on screen. Loading and printing finish asynchronously in the engine. LoadFile and
 * PrintOn therefore each run a local event loop until the engine's finished signal quits it, and
 * then drop that connection. The outcome of a printing is kept in printed_, and modes 0 and 1
 * close the dialog with accept.
 */
#include "output/print_web_browser_form.h"

#include <QEventLoop>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "output/print_dialog_rules.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"

namespace talum {
namespace {

namespace m = msg::printing;

// The one-shot timer that starts the mode's action once the window is shown.
constexpr int kStartDelayMs = 10;

}  // namespace

TPrintWebBrowserForm::TPrintWebBrowserForm(Workstation& workstation, QWidget* parent) : QDialog(parent) {
  setObjectName("PrintWebBrowserForm");
  setWindowTitle(QString("@%1").arg(m::kPrint));
  PrintWebBrowser = new QWebEngineView(this);
  PrintWebBrowser->setObjectName("PrintWebBrowser");
  PrintBitBtn = NamedButton(QString("@%1").arg(m::kPrint), "PrintBitBtn", this);
  OKBitBtn = NamedButton(QString("@%1").arg(m::kClose), "OKBitBtn", this);
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(kStartDelayMs);

  auto* buttons = ButtonRow({PrintBitBtn, OKBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PrintWebBrowser, 1);
  layout->addLayout(buttons);
  setTabOrder(PrintWebBrowser, PrintBitBtn);
  setTabOrder(PrintBitBtn, OKBitBtn);
  resize(800, 600);

  // The timer only calls the mode's action; showEvent starts it, and nothing else does.
  connect(Timer1, &QTimer::timeout, this, &TPrintWebBrowserForm::Timer1Timer);
  connect(PrintBitBtn, &QPushButton::clicked, this, &TPrintWebBrowserForm::PrintBitBtnClick);
  connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::reject);

  LocaliseWindow(this, workstation.catalogue());
  // The pass leaves the browser alone: it is named after the window.
  PrintWebBrowser->setAccessibleName(windowTitle());
  ApplyFontFace(this, ResolveFontFace(QString::fromStdString(workstation.files().fonts.face)));
  PrintWebBrowser->setUrl(QUrl("about:blank"));
}

bool TPrintWebBrowserForm::LoadFile(const std::string& path) {
  bool loaded = false;
  QEventLoop waiting;
  // The lambda captures locals by reference, which works because the connection is removed before
  // the function returns; the first loadFinished both sets the result and ends the wait.
  const auto done = connect(PrintWebBrowser, &QWebEngineView::loadFinished, &waiting, [&](bool ok) {
    loaded = ok;
    waiting.quit();
  });
  PrintWebBrowser->setUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  // Blocks here while events are still processed, until loadFinished quits the loop.
  waiting.exec();
  disconnect(done);
  return loaded;
}

void TPrintWebBrowserForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Mode 2 starts nothing, so a browser-only window does nothing when shown; the delay lets the
  // show event finish before a preview or printing begins.
  if (mode_ != kBrowserOnly) Timer1->start();
}

void TPrintWebBrowserForm::Timer1Timer() {
  if (mode_ == kPreview) {
    PrintBitBtnClick();
  } else if (mode_ == kPrintAtOnce) {
    // Without a printer the mode 0 form still closes, with printed_ false.
    printed_ = printer_ && PrintOn(*printer_);
    accept();
  }
}

void TPrintWebBrowserForm::PrintBitBtnClick() {
  if (!printer_) return;
  // A PDF file needs no preview: the reader has chosen it instead of paper.
  if (printer_->outputFormat() == QPrinter::PdfFormat) {
    printed_ = PrintOn(*printer_);
  } else {
    QPrintPreviewDialog preview(printer_, this);
    preview.setObjectName("PrintPreviewDialog");
    // The preview asks for painting through paintRequested whenever it needs the pages again, and
    // each request reprints and overwrites printed_, so the last request's result is what stays.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
      printed_ = PrintOn(*printer);
    });
    preview.exec();
  }
  // The form closes after either path; the caller reads printed() for the outcome.
  accept();
}

bool TPrintWebBrowserForm::PrintOn(QPrinter& printer) {
  bool ok = false;
  QEventLoop waiting;
  QWebEnginePage* page = PrintWebBrowser->page();
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    // The engine's own PDF keeps the text; its printing on a device draws pictures of the pages.
    const auto done = connect(page, &QWebEnginePage::pdfPrintingFinished, &waiting, [&](const QString&, bool success) {
      ok = success;
      waiting.quit();
    });
    page->printToPdf(printer.outputFileName(), printer.pageLayout(), printer.pageRanges());
    waiting.exec();
    disconnect(done);
  } else {
    // On a device the view reports the end of printing through printFinished, not through the
    // page's PDF signal.
    const auto done = connect(PrintWebBrowser, &QWebEngineView::printFinished, &waiting, [&](bool success) {
      ok = success;
      waiting.quit();
    });
    PrintWebBrowser->print(&printer);
    waiting.exec();
    disconnect(done);
  }
  return ok;
}

}  // namespace talum
