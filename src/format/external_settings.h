#pragma once
// What the external functions take from the local configuration. Formats come
// from the server, so everything that reaches the reader's machine beyond the
// record is off unless the configuration turns it on.

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace talum {

struct ExternalSettings {
  // The work folder (profile key Workdir): +9D writes, +9J reads and +9K deletes
  // files directly in it and nowhere else. Empty: those keys do nothing.
  std::filesystem::path work_folder;

  // [Main] AllowFormatPrograms=1: +2 may start programs and +8 may call library
  // entry points. Off by default.
  bool allow_programs = false;

  // [Main] FormatLibraries: the folder +8 loads libraries from (plain file names
  // only). Empty: +8 does nothing even when programs are allowed.
  std::filesystem::path library_folder;

  // Key I: the value of `key` in `section` of the configuration, as stored there
  // (single-byte code page); nullopt when it has no such key. Unset: there is no
  // configuration and key I gives its default.
  std::function<std::optional<std::string>(std::string_view section, std::string_view key)> ini;

  // The local date and time the date keys read. Unset: the system clock.
  std::function<std::tm()> local_time;
};

}  // namespace talum
