/*
 * Maps a configured work-folder value, often written for Windows, onto a Linux folder under the
 * working or home directory, and creates that folder. NormaliseWorkFolder chooses the base from
 * the value's prefix and builds the result with Join and Tidy.
 */
#include "station/work_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace talum {
namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Exactly one slash separates the parts because leading slashes of rest are dropped: "//server/x/"
// joined to "/h/" gives "/h/server/x/".
std::string Join(std::string_view base, std::string_view rest) {
  std::string path(base);
  if (path.empty() || path.back() != '/') path += '/';
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  path += rest;
  return path;
}

// Resolves "." and "..", drops doubled slashes and makes sure of the final "/".
std::string Tidy(const std::string& path) {
  std::string tidy = std::filesystem::path(path).lexically_normal().string();
  if (tidy.empty() || tidy.back() != '/') tidy += '/';
  return tidy;
}

}  // namespace

std::string NormaliseWorkFolder(std::string_view value, std::string_view working_directory,
                                std::string_view home_directory) {
  const std::string_view home = home_directory.empty() ? working_directory : home_directory;
  if (value.size() < 3) return Tidy(std::string(working_directory));

  // This is recorded before the conversion. A rooted value containing a backslash goes under the
  // home, while a slash-only one stays a Linux path.
  const bool windows_style = value.find('\\') != std::string_view::npos;
  std::string path(value);
  for (char& c : path)
    if (c == '\\') c = '/';
  std::string_view rest = path;

  // Example: "c:\talumwrk\" becomes "c:/talumwrk/", then "/talumwrk/" once the drive is removed.
  // That is absolute, so the result is H/talumwrk/.
  if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == ':') {
    rest.remove_prefix(2);
    if (!rest.empty() && rest.front() == '/') return Tidy(Join(home, rest));
    return Tidy(Join(working_directory, rest));
  }
  if (rest.starts_with("//")) return Tidy(Join(home, rest));
  if (rest.starts_with("~/")) return Tidy(Join(home, rest.substr(2)));
  // The length check above guarantees that rest is non-empty here.
  if (rest.front() == '/') return Tidy(windows_style ? Join(home, rest) : path);
  return Tidy(Join(working_directory, rest));
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  return home ? std::string(home) : std::string();
}

bool CreateWorkFolder(const std::string& folder) {
  std::error_code error;
  // The error_code overloads do not throw. Success is judged by is_directory, so a folder that
  // already exists counts.
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

}  // namespace talum
