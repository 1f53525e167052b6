// talumr: the reader's workstation. Reads its local configuration and message
// file from the working directory, creates its windows and lets the main
// window's start sequence log in and open the first database.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/connect_form.h"
#include "app/label_form.h"
#include "app/qt_termination_signals.h"
#include "app/qt_worksheet_helpers.h"
#include "app/rmain_form.h"
#include "display/display_files.h"
#include "display/qt_display_web_page.h"
#include "output/export_form.h"
#include "output/print_form.h"
#include "reader/qt_order_road.h"
#include "reader/reader_info_form.h"
#include "reader/registr_form.h"
#include "reader/request_info_form.h"
#include "station/ini_key.h"
#include "station/local_config.h"
#include "station/profile_keys.h"
#include "station/qt_message_prompt.h"
#include "station/qt_translations.h"
#include "station/qt_window_passes.h"
#include "station/wait_form.h"
#include "station/workstation.h"
#include "widgets/unicode_form.h"

namespace {

constexpr const char* kUsage =
    "usage: talumr [CONFIG]\n"
    "The reader's workstation of the Talum library system.\n"
    "Reads CONFIG (default ctalumr.ini) and the message file it names from the\n"
    "working directory, then logs in to the server the file names.\n"
    "SIGTERM, SIGINT and SIGHUP close it as its window's close does: it\n"
    "unregisters and clears its work folder.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << kUsage;
      return 0;
    }
  }
  // The display browser shares its graphics context with the windows and learns
  // the record links' schemes, both before the application object exists. Its
  // engine refuses to run as root inside its sandbox.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  talum::RegisterDisplayUrlSchemes();
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  if (!talum::InstallQtTranslations())
    std::cerr << "talumr: Qt's Russian translations are not installed; its own texts stay in English\n";
  std::vector<std::string> arguments;
  for (const QString& argument : application.arguments().mid(1)) arguments.push_back(argument.toStdString());

  talum::QtMessagePrompt prompt;
  talum::StartupFiles files = talum::ReadStartupFiles(talum::WorkingDirectory(), arguments);
  if (!files.config_found)
    std::cerr << "talumr: no local configuration " << files.config_path << ", using the defaults\n";
  if (!files.catalogue_found)
    std::cerr << "talumr: cannot read the message file " << files.message_path << "\n";
  talum::Workstation workstation(std::move(files), prompt);
  const QString face = talum::ResolveFontFace(QString::fromStdString(workstation.files().fonts.face));

  // The splash window first, then the main window (hidden), the other windows,
  // and the waiting window last.
  talum::TLabelForm splash(workstation.catalogue(), face);
  splash.show();
  QApplication::processEvents();
  talum::TRmainForm main_window(workstation);
  talum::TConnectForm connect(workstation);
  talum::TExportForm export_form(workstation, &main_window);
  talum::TPrintForm print_form(workstation, &main_window);
  // A printed HTML document gets its pictures and record links as the full
  // display resolves them, into the work folder.
  print_form.SetHtmlResolver([&](const std::string& html, const std::string& database) {
    const talum::IniStore& profile = workstation.profile();
    talum::DisplayFileSettings settings;
    settings.work_folder = main_window.startSettings().work_folder;
    settings.barcode_height = talum::Read(profile, talum::profile::kBarcodeHeight);
    settings.barcode_type = talum::Read(profile, talum::profile::kBarcodeType);
    settings.internal_resource_tag = talum::Read(profile, talum::profile::kTagInternalResource);
    talum::DisplayFiles files(workstation.engine(), workstation.resources(), std::move(settings));
    return talum::ResolveDisplayHtml(html, database, files);
  });
  talum::TUnicodeForm unicode;
  talum::LocaliseWindow(&unicode, workstation.catalogue());
  talum::ApplyFontFace(&unicode, face);
  talum::TRegistrForm registration(workstation, &main_window);
  talum::OrderRoad orders(workstation, registration, &main_window,
                          talum::WorkstationWorksheetHelpers(workstation, &unicode));
  talum::TReaderInfoForm reader_information(workstation, talum::Today, &registration);
  talum::TRequestInfoForm reader_orders(workstation, &registration);
  QObject::connect(&registration, &talum::TRegistrForm::readerInformationRequested, &reader_information,
                   [&] { reader_information.Open(registration.regEdit()->text().toStdString()); });
  QObject::connect(&registration, &talum::TRegistrForm::readerOrdersRequested, &reader_orders,
                   [&] { reader_orders.Open(registration.regEdit()->text().toStdString()); });
  talum::TWaitForm wait(workstation.engine());
  main_window.SetCompanions(
      {&splash, &connect, &wait, &unicode, &registration, &export_form, &print_form, &orders, &print_form});

  // The user declined to retry a failed exchange: once that command has
  // returned, the program ends.
  QObject::connect(&wait, &talum::TWaitForm::terminationRequested, &main_window,
                   &talum::TRmainForm::EndProgram, Qt::QueuedConnection);
  QObject::connect(&main_window, &talum::TRmainForm::closed, &application, &QApplication::quit,
                   Qt::QueuedConnection);

  // A termination signal closes the program as its window would, once no
  // exchange is running; then a modal window in front is closed, so that the
  // code waiting for it finds the program ended.
  talum::TerminationSignals signals_received;
  QTimer while_busy;
  while_busy.setSingleShot(true);
  while_busy.setInterval(100);
  auto end_program = [&] {
    if (workstation.Busy()) {
      while_busy.start();
      return;
    }
    main_window.EndProgram();
    while (QWidget* modal = QApplication::activeModalWidget()) {
      if (!modal->close()) break;
    }
  };
  QObject::connect(&while_busy, &QTimer::timeout, &main_window, end_program);
  QObject::connect(&signals_received, &talum::TerminationSignals::received, &main_window, end_program);
  return application.exec();
}
