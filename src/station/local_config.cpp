/*
 * Fills LocalConfig from the store one key at a time and builds file paths under the current
 * directory. WorkingDirectory supplies the prefix that LocalPath and LocalConfigPath append names
 * to.
 */
#include "station/local_config.h"

#include <filesystem>
#include <system_error>

namespace talum {

LocalConfig ReadLocalConfig(const IniStore& ini) {
  LocalConfig config;
  config.message_file = Read(ini, local::kTalumMsg);
  config.font_name = Read(ini, local::kFontName);
  config.font_char_set = Read(ini, local::kFontCharSet);
  config.font_size_code = Read(ini, local::kFontSize);
  config.scalable = Read(ini, local::kScalable);
  config.server_ip = Read(ini, local::kServerIp);
  config.server_port = Read(ini, local::kServerPort);
  config.user_name = Read(ini, local::kUserName);
  config.user_password = Read(ini, local::kUserPassword);
  config.web_server = Read(ini, local::kWebServer);
  config.web_cgi = Read(ini, local::kWebCgi);
  config.desktop_history = Read(ini, local::kDesktopHistory);
  config.allow_format_programs = Read(ini, local::kAllowFormatPrograms);
  config.format_libraries = Read(ini, local::kFormatLibraries);
  return config;
}

std::string WorkingDirectory() {
  std::error_code error;
  std::string directory = std::filesystem::current_path(error).string();
  // If the current directory cannot be read, "." is used, giving "./" below.
  if (error || directory.empty()) directory = ".";
  // The trailing slash lets LocalPath join by plain concatenation: "/home/u" becomes "/home/u/".
  if (directory.back() != '/') directory += '/';
  return directory;
}

std::string LocalPath(std::string_view working_directory, std::string_view name) {
  std::string path(name);
  // Backslashes are replaced before the absolute check, so "\etc\a.ini" becomes "/etc/a.ini" and
  // is used as is, while "cfg\a.ini" under "/w/" becomes "/w/cfg/a.ini".
  for (char& c : path)
    if (c == '\\') c = '/';
  if (!path.empty() && path.front() == '/') return path;
  // An empty name yields the working directory itself.
  return std::string(working_directory) + path;
}

std::string LocalConfigPath(std::string_view working_directory,
                            const std::vector<std::string>& arguments) {
  // Only the first argument is used; any further arguments are ignored here.
  return LocalPath(working_directory,
                   arguments.empty() ? kDefaultLocalConfigName : std::string_view(arguments.front()));
}

}  // namespace talum
