#pragma once
// The local configuration file, read at start before anything else: the name of
// the message file, the fonts and the connection values. It is only read, never
// written; when it is missing every key takes its default.

#include <string>
#include <string_view>
#include <vector>

#include "station/ini_key.h"
#include "station/ini_store.h"

namespace talum {

namespace local {
inline constexpr TextKey kTalumMsg{"Main", "TalumMsg", "TALUMMSG.TXT"};
inline constexpr TextKey kFontName{"Main", "FontName", "Arial"};
inline constexpr IntKey kFontCharSet{"Main", "FontCharSet", 204};
inline constexpr IntKey kFontSize{"Main", "FONTSIZE", 0};
inline constexpr BoolKey kScalable{"Main", "Scalable", false};
inline constexpr TextKey kServerIp{"Main", "ServerIP", ""};
inline constexpr TextKey kServerPort{"Main", "ServerPort", "6666"};
inline constexpr TextKey kUserName{"Main", "UserName", ""};
inline constexpr TextKey kUserPassword{"Main", "UserPassword", ""};
inline constexpr BoolKey kWebServer{"MAIN", "WebServer", false};
inline constexpr TextKey kWebCgi{"MAIN", "WebCgi", "/cgi-bin/wwwtalum.exe"};
inline constexpr BoolKey kDesktopHistory{"DESKTOP", "History", false};
// What formats may do on this machine. They are local keys, never profile keys:
// the profile comes from the server, and a server must not be able to start
// programs on a reader's machine.
inline constexpr BoolKey kAllowFormatPrograms{"Main", "AllowFormatPrograms", false};
inline constexpr TextKey kFormatLibraries{"Main", "FormatLibraries", ""};
}  // namespace local

inline constexpr std::string_view kDefaultLocalConfigName = "ctalumr.ini";

struct LocalConfig {
  std::string message_file;  // name relative to the working directory
  std::string font_name;
  int font_char_set = 0;
  int font_size_code = 0;  // see BaseFontSize (station/font_settings.h)
  bool scalable = false;
  std::string server_ip;
  std::string server_port;
  std::string user_name;
  std::string user_password;
  bool web_server = false;
  std::string web_cgi;
  bool desktop_history = false;
  bool allow_format_programs = false;  // &uf('+2') and &uf('+8') may run
  std::string format_libraries;        // the folder &uf('+8') loads from; "" none
};

// Every key of the local file, with its default where the store lacks it.
LocalConfig ReadLocalConfig(const IniStore& ini);

// The current directory with a trailing "/"; local file names are appended to it.
std::string WorkingDirectory();

// Turns a name from the configuration or the command line into a path under the
// working directory: backslashes become "/", and the name is appended to the
// working directory unless it is already an absolute path ("/..."), which is
// used as it stands.
std::string LocalPath(std::string_view working_directory, std::string_view name);

// The local configuration file: `ctalumr.ini` without arguments, otherwise the
// first argument (`arguments` excludes the program name).
std::string LocalConfigPath(std::string_view working_directory,
                            const std::vector<std::string>& arguments);

}  // namespace talum
