/*
 * Builds the format engine's settings from the local configuration and the profile. The ini
 * callback captures the profile by reference and searches it at each call, returning a copy of the
 * value in the code page, unconverted, or nullopt when absent.
 */
#include "station/format_settings.h"

namespace talum {

ExternalSettings FormatSettingsOf(const IniStore& profile, const LocalConfig& config,
                                  std::string_view working_directory, std::string_view work_folder) {
  ExternalSettings settings;
  settings.work_folder = std::string(work_folder);
  settings.allow_programs = config.allow_format_programs;
  // An empty FormatLibraries value leaves library_folder at its default.
  if (!config.format_libraries.empty())
    settings.library_folder = LocalPath(working_directory, config.format_libraries);
  settings.ini = [&profile](std::string_view section, std::string_view key) -> std::optional<std::string> {
    const std::string* value = profile.Find(section, key);
    if (!value) return std::nullopt;
    return *value;
  };
  return settings;
}

}  // namespace talum
