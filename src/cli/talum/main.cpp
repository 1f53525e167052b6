// The talum program: the command-line client, with Qt's page layout lent to
// `talum print` for PDF files. Qt starts only when a PDF is written.
#include <unistd.h>

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/print_command.h"
#include "output/qt_print_document.h"

namespace {

// Made at the first PDF, ended before the program returns.
std::unique_ptr<QGuiApplication> application;

// Qt's own notes (a missing runtime folder, font substitutions) are no business
// of the user's; what talum has to say comes on its own lines.
void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "talum: " << message.toStdString() << '\n';
}

std::string WritePdf(talum::PrintKind kind, std::string_view document, const talum::PageSetup& page,
                     const std::string& path) {
  // Without a display the offscreen platform lays the pages out as well.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "talum";
  static char* argv[] = {name, nullptr};
  qInstallMessageHandler(QuietQtNotes);
  if (!QGuiApplication::instance()) application = std::make_unique<QGuiApplication>(argc, argv);
  return talum::WritePrintPdf(kind, document, page, path);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  talum::UsePdfWriter(WritePdf);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = talum::RunTalum(args, {std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1});
  std::cout.flush();
  application.reset();
  return status;
}
