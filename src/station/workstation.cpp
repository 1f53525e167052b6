/*
 * Loads the start-up files and builds the run-wide object that wires one blocking transport,
 * exchange engine, server resources and format engine together.
 */
#include "station/workstation.h"

#include "net/protocol.h"
#include "station/format_settings.h"

namespace talum {

StartupFiles ReadStartupFiles(std::string working_directory, const std::vector<std::string>& arguments) {
  StartupFiles files;
  files.working_directory = std::move(working_directory);
  files.config_path = LocalConfigPath(files.working_directory, arguments);
  if (auto local = IniStore::LoadFile(files.config_path)) {
    files.local = std::move(*local);
    files.config_found = true;
  }
  // This runs even when no file was found, so every key takes its default. The message path is
  // read from this config, so the order matters.
  files.config = ReadLocalConfig(files.local);
  files.message_path = LocalPath(files.working_directory, files.config.message_file);
  if (auto catalogue = MessageCatalogue::LoadFile(files.message_path)) {
    files.catalogue = std::move(*catalogue);
    files.catalogue_found = true;
  }
  files.fonts = ReadFontSettings(files.config);
  return files;
}

// The members are built in declaration order, and this relies on it: the engine uses the transport
// and prompt, the format host uses the engine and resources, and the format engine uses the host.
Workstation::Workstation(StartupFiles files, Prompt& prompt, TransportTimeouts timeouts)
    : files_(std::move(files)),
      prompt_(prompt),
      blocking_(timeouts),
      engine_(blocking_, prompt_),
      resources_(engine_, prompt_),
      format_host_(engine_, resources_),
      formats_(format_host_),
      external_(std::make_unique<Zududa>()) {
  engine_.SetGateway(files_.config.web_server, files_.config.web_cgi);
  formats_.SetExternalFunctions(external_.get());
}

void Workstation::HandProfileToFormats(std::string_view work_folder) {
  formats_.SetFormatTables({}, nullptr);
  // The new functions reach the format engine before the old object is released, so it never
  // points at a destroyed one. profile_ must be set first because FormatSettingsOf reads it.
  auto functions =
      std::make_unique<Zududa>(FormatSettingsOf(profile_, files_.config, files_.working_directory, work_folder));
  formats_.SetExternalFunctions(functions.get());
  external_ = std::move(functions);
}

bool Workstation::Busy() const { return engine_.BusyState() == kBusy; }

}  // namespace talum
