#pragma once
// Start-up files for window tests: the demo message file the build makes, and a
// local configuration pointing at a test server.

#include <string>

#include "station/workstation.h"

namespace talum::testing {

inline MessageCatalogue DemoCatalogue() {
  auto catalogue = MessageCatalogue::LoadFile(TALUM_BINARY_DIR "/data/demo/TALUMMSG.TXT");
  return catalogue ? std::move(*catalogue) : MessageCatalogue();
}

// `working_directory` ends with "/" (the work folder of the profile lies under it).
inline StartupFiles TestStartupFiles(const std::string& port, const std::string& user = "reader",
                                     const std::string& password = "reader",
                                     const std::string& working_directory = TALUM_BINARY_DIR "/") {
  StartupFiles files;
  files.working_directory = working_directory;
  files.catalogue = DemoCatalogue();
  files.catalogue_found = true;
  files.config = ReadLocalConfig(files.local);
  files.config.server_ip = "127.0.0.1";
  files.config.server_port = port;
  files.config.user_name = user;
  files.config.user_password = password;
  files.config.font_name = "DejaVu Sans";
  files.fonts = ReadFontSettings(files.config);
  return files;
}

}  // namespace talum::testing
