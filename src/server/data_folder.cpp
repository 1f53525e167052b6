/*
 * Maps path codes, database names and file names to paths under the root, checking each name
 * before it reaches the filesystem. It also answers user, workstation and profile questions from
 * the server's ini files. The methods that read users_ or workstations_ first call ReloadIfChanged
 * under mutex_, so edits to the files take effect without a restart. For hashed passwords, a cache
 * maps each hash to the password that last matched it, so the slow hash check is needed only on a
 * miss.
 */
#include "server/data_folder.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "format/path_codes.h"
#include "records/text_functions.h"
#include "server/password_hash.h"

namespace talum {
namespace fs = std::filesystem;
namespace {

bool IsDatabaseName(std::string_view name) {
  // The 64-character limit also bounds the folder and profile names built from a checked name.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// A file name served from a folder: no separators, no climbing, no hidden files.
bool IsSafeFileName(std::string_view name) {
  // The three-character view also rejects an embedded NUL. A leading '.' rules out "." and "..".
  return !name.empty() && name.size() <= 255 && name.front() != '.' &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  size_t pos = 0;
  // Using <= handles the item after the last comma. For example, "a, b,,c" gives {"a", "b", "c"};
  // blank items are dropped.
  while (pos <= text.size()) {
    size_t end = text.find(',', pos);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(pos, end - pos);
    // For an all-blank item, find_first_not_of returns npos and the whole item is erased. The next
    // erase then starts at npos + 1 = 0 on an empty string.
    item.erase(0, item.find_first_not_of(" \t"));
    item.erase(item.find_last_not_of(" \t") + 1);
    if (!item.empty()) items.push_back(item);
    pos = end + 1;
  }
  return items;
}

fs::file_time_type ModifiedTime(const fs::path& path) {
  std::error_code ec;
  const auto time = fs::last_write_time(path, ec);
  // On error the default time is returned, which ReloadIfChanged treats as "reload every time".
  return ec ? fs::file_time_type{} : time;
}

}  // namespace

std::optional<fs::path> FindNoCase(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  fs::path exact = folder / fs::path(std::string(name));
  // The exact name is tried first. Only if it is missing is the folder scanned, and the first
  // case-insensitive match in iteration order wins. A directory error ends the scan with no match.
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
}

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

std::optional<std::string> DataFolder::FindDatabase(std::string_view name) const {
  // The name is checked before any path is built, so a name like ".." never reaches the
  // filesystem.
  if (!IsDatabaseName(name)) return std::nullopt;
  const auto folder = FindNoCase(root_ / "db", name);
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) return std::nullopt;
  return folder->filename().string();
}

std::optional<fs::path> DataFolder::CodeFolder(int path_code, std::string_view database) const {
  // These two codes do not depend on a database, so no lookup is done for them.
  if (path_code == kCommonFiles) return root_ / "system";
  if (path_code == kDatabaseList) return root_ / "db";
  const auto name = FindDatabase(database);
  if (!name) return std::nullopt;
  const fs::path folder = root_ / "db" / *name;
  switch (path_code) {
    case kDatabaseFolder:
    case kDatabaseSettings: return folder;
    case kDatabaseDocuments: return folder / "files";
    case kPagePictures: return folder / "pages";
    default: return std::nullopt;
  }
}

std::optional<fs::path> DataFolder::FindFile(int path_code, std::string_view database,
                                             std::string_view name) const {
  // The name is checked before the folder is resolved, so an unsafe name is refused even for an
  // unknown database.
  if (!IsSafeFileName(name)) return std::nullopt;
  const auto folder = CodeFolder(path_code, database);
  if (!folder) return std::nullopt;
  const auto file = FindNoCase(*folder, name);
  std::error_code ec;
  if (!file || !fs::is_regular_file(*file, ec)) return std::nullopt;
  return file;
}

fs::path DataFolder::StorePath(const std::string& database) const {
  return root_ / "store" / (database + ".sqlite");
}

fs::path DataFolder::IndexTablePath(const std::string& database) const {
  return root_ / "db" / database / "index.fst";
}

void DataFolder::ReloadIfChanged() {
  const fs::path users = root_ / "server" / "users.ini";
  const fs::path workstations = root_ / "server" / "workstations.ini";
  const auto users_time = ModifiedTime(users);
  // A changed time, or an unknown time when the file is missing or unreadable, triggers a reload.
  // matched_ is cleared because its cached passwords may belong to hashes that have since changed.
  if (users_time != users_time_ || users_time == fs::file_time_type{}) {
    users_.Load(users.string());
    users_time_ = users_time;
    matched_.clear();
  }
  const auto workstations_time = ModifiedTime(workstations);
  if (workstations_time != workstations_time_ || workstations_time == fs::file_time_type{}) {
    workstations_.Load(workstations.string());
    workstations_time_ = workstations_time;
  }
}

int DataFolder::CheckUser(std::string_view user, std::string_view password,
                          std::string_view workstation) {
  constexpr size_t kMaxMatched = 10000;
  std::string stored, blocked, workstations;
  bool matched = false;
  {
    std::lock_guard lock(mutex_);
    ReloadIfChanged();
    if (user.empty() || !users_.HasSection(user)) return kCodeUserUnknown;
    stored = users_.Get(user, "Password");
    blocked = users_.Get(user, "Blocked", "0");
    workstations = users_.Get(user, "Workstations");
    // A stored value that is not a hash is compared directly as plain text.
    if (!IsPasswordHash(stored)) {
      matched = EqualInConstantTime(stored, password);
    } else if (const auto it = matched_.find(stored); it != matched_.end()) {
      matched = EqualInConstantTime(it->second, password);
    }
  }
  // A wrong password for a hashed user always pays the full hash check, because the cache only
  // ever holds a password that matched.
  if (!matched && IsPasswordHash(stored)) {
    // crypt takes its time on purpose: never under the lock.
    matched = PasswordMatchesHash(password, stored);
    if (matched) {
      std::lock_guard lock(mutex_);
      // The cache has no eviction order; at 10000 entries it is emptied whole.
      if (matched_.size() >= kMaxMatched) matched_.clear();
      matched_[stored] = password;
    }
  }
  if (!matched) return kCodeUserUnknown;
  // Only the exact value "1" blocks a user, and the password is checked first, so a blocked user
  // with a wrong password gets the unknown-user code.
  if (blocked == "1") return kCodeAccessDenied;
  // An empty Workstations list matches no code, so the user is denied on every workstation.
  for (const std::string& code : SplitList(workstations)) {
    if (EqualsNoCase(code, workstation)) return 0;
  }
  return kCodeAccessDenied;
}

bool DataFolder::MayWrite(std::string_view workstation, std::string_view database) {
  std::lock_guard lock(mutex_);
  ReloadIfChanged();
  // "*" grants write access to every database; other names match the database ignoring case.
  for (const std::string& name : SplitList(workstations_.Get(workstation, "Write"))) {
    if (name == "*" || EqualsNoCase(name, database)) return true;
  }
  return false;
}

std::optional<std::string> DataFolder::Profile(std::string_view workstation) const {
  // The workstation code must pass the database-name rule, so it cannot leave the profiles folder.
  if (!IsDatabaseName(workstation)) return std::nullopt;
  const auto file = FindNoCase(root_ / "server" / "profiles", std::string(workstation) + ".ini");
  if (!file) return std::nullopt;
  bool ok = false;
  std::string text = ReadWholeFile(file->string(), &ok);
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace talum
