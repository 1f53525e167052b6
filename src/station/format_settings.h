#pragma once
// What the start sequence hands the format engine once the profile is read:
// the profile itself (for &uf('I...')), the work folder, and what the local
// configuration allows formats to run on this machine.

#include <string_view>

#include "format/external_settings.h"
#include "station/ini_store.h"
#include "station/local_config.h"

namespace talum {

// `profile` must outlive the settings: key I reads it at every call. The work
// folder is the normalised Workdir; the library folder is a local name under
// the working directory, and stays empty (no libraries) when not configured.
ExternalSettings FormatSettingsOf(const IniStore& profile, const LocalConfig& config,
                                  std::string_view working_directory, std::string_view work_folder);

}  // namespace talum
