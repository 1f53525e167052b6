#pragma once
// The data folder of a talumd instance: where each path code's files, the stores,
// the users, the workstation rules and the profiles live (see README.md).

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "net/return_codes.h"
#include "server/ini_file.h"

namespace talum {

class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  // A database name is letters, digits, '_' and '-'; its folder db/NAME must exist
  // (letter case ignored). Returns the name as the folder spells it.
  std::optional<std::string> FindDatabase(std::string_view name) const;
  // The folder of database files of a path code; empty for an unknown code or a
  // database that does not exist (codes 2, 3, 10, 11 need one; 0 and 1 ignore it).
  std::optional<std::filesystem::path> CodeFolder(int path_code, std::string_view database) const;
  // A file of a path code; empty when the name is unsafe or the file is missing.
  // The name is matched without regard to letter case when no exact match exists.
  std::optional<std::filesystem::path> FindFile(int path_code, std::string_view database,
                                                std::string_view name) const;
  std::filesystem::path StorePath(const std::string& database) const;
  std::filesystem::path IndexTablePath(const std::string& database) const;

  // 0 when the user may work with this workstation code; -3333 for an unknown user
  // or a wrong password, -3336 for a blocked user or a code the user may not use.
  // A hashed password (password_hash.h) is checked by crypt once; the password
  // that matched is kept in memory, so the user's next requests cost a compare.
  int CheckUser(std::string_view user, std::string_view password, std::string_view workstation);
  // Whether the workstation may write the database (workstations.ini, "Write").
  bool MayWrite(std::string_view workstation, std::string_view database);
  // The profile text for a workstation code; empty optional when it has none.
  std::optional<std::string> Profile(std::string_view workstation) const;

 private:
  void ReloadIfChanged();

  std::filesystem::path root_;
  std::mutex mutex_;
  IniFile users_;
  IniFile workstations_;
  std::filesystem::file_time_type users_time_{};
  std::filesystem::file_time_type workstations_time_{};
  std::map<std::string, std::string> matched_;  // hash -> the password that gave it
};

// Finds an entry of a folder by name, exact first, then ASCII letter case ignored.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder,
                                                std::string_view name);

}  // namespace talum
