#pragma once
// The print browser `TPrintWebBrowserForm`: an HTML print document in the browser
// engine, printed on paper. Its mode says what happens when it is shown: 0
// prints at once without asking and closes with "OK" (the order printout), 1
// opens the print preview (the print button does the same), 2 does nothing (a
// browser that is not shown). The printer is the caller's (qt_paper_printer.h):
// a real printer gets the browser's own printing, a PDF file the page as a PDF
// with its text.

#include <QDialog>

#include <string>

#include "station/workstation.h"

class QPrinter;
class QPushButton;
class QTimer;
class QWebEngineView;

namespace talum {

class TPrintWebBrowserForm : public QDialog {
  Q_OBJECT

 public:
  enum Mode { kPrintAtOnce = 0, kPreview = 1, kBrowserOnly = 2 };

  explicit TPrintWebBrowserForm(Workstation& workstation, QWidget* parent = nullptr);

  int mode() const { return mode_; }
  void SetMode(int mode) { mode_ = mode; }
  // Loads a local HTML file and waits until the engine has it; false when it failed.
  bool LoadFile(const std::string& path);
  // The printer of modes 0 and 1 and of the print button; it must outlive the printing.
  void SetPrinter(QPrinter* printer) { printer_ = printer; }
  // Whether the last printing reached the printer or the file.
  bool printed() const { return printed_; }

  QWebEngineView* browser() const { return PrintWebBrowser; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Timer1Timer();
  void PrintBitBtnClick();
  // Prints the page on `printer` and waits for the engine to finish.
  bool PrintOn(QPrinter& printer);

  int mode_ = kBrowserOnly;
  QPrinter* printer_ = nullptr;
  bool printed_ = false;

  QWebEngineView* PrintWebBrowser;
  QPushButton* PrintBitBtn;
  QPushButton* OKBitBtn;
  QTimer* Timer1;
};

}  // namespace talum
