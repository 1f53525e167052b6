// Keys on local files: writing a record's internal resource (field 953) to a
// file (+9D), reading a file back as such a value (+9J), deleting files by mask
// (+9K). Formats come from the server, so these keys reach only files directly
// in the work folder: a name or mask with a path in it ("/", "\", "..") or that
// names a link gives no text and touches nothing, and without a work folder they
// do nothing at all.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "format/zududa_keys.h"
#include "records/escapes.h"
#include "records/record.h"
#include "records/text_functions.h"

namespace talum {
namespace {

constexpr int kResourceTag = 953;
// A file larger than this is not read into a field value.
constexpr off_t kMaxResourceBytes = off_t{4} << 20;

// A file descriptor closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A name that stays in the folder it is looked up in.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

Descriptor OpenWorkFolder(const KeyCall& k) {
  const std::filesystem::path& folder = k.state.settings.work_folder;
  if (folder.empty()) return Descriptor(-1);
  return Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Whether `name` in the folder is an ordinary file (not a link); `exists` says
// whether there is anything of that name at all.
bool IsOrdinaryFile(int folder, const std::string& name, bool& exists) {
  struct stat info {};
  exists = ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  return exists && S_ISREG(info.st_mode);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool ReadAll(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    if (bytes.size() + static_cast<size_t>(got) > static_cast<size_t>(kMaxResourceBytes)) return false;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

// "+9D" occurrence "#" file name: the occurrence's field 953 (subfield b,
// URL-decoded) written to the file, "." and subfield a added to a name without
// an extension. When the file cannot be written: "Format error &uf('+9D...')".
int WriteResourceFile(KeyCall& k) {
  const size_t hash = k.arg.find('#');
  if (hash == std::string_view::npos) return 0;
  const std::string_view which = k.arg.substr(0, hash);
  int occurrence = 1;
  if (which == "*") {
    occurrence = k.iteration();
  } else if (!which.empty()) {
    const std::optional<int32_t> n = ReadIndex(which);
    if (!n) return 0;
    occurrence = *n;
  }
  std::string name(k.arg.substr(hash + 1));
  const std::string value = FieldText(k.record(), kResourceTag, occurrence);
  if (value.empty() || !IsPlainName(name)) return 0;
  if (name.find('.') == std::string::npos) name += "." + SubfieldValue(value, 'a');
  if (!IsPlainName(name)) return 0;
  const Descriptor folder = OpenWorkFolder(k);
  if (!folder.ok()) return 0;
  bool exists = false;
  if (!IsOrdinaryFile(folder.get(), name, exists) && exists) return 0;
  const Descriptor file(::openat(folder.get(), name.c_str(),
                                 O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  if (!file.ok() || !WriteAll(file.get(), UrlDecode(SubfieldValue(value, 'b')))) {
    k.result += "Format error &uf('+9D";
    k.result += k.arg;
    k.result += "')";
  }
  return 0;
}

// "+9J" mask: "^A", the extension, "^B" and the URL-encoded content of the first
// (by name) ordinary file of the work folder that matches the mask.
int ReadResourceFile(KeyCall& k) {
  if (!IsPlainName(k.arg)) return 0;
  const Descriptor folder = OpenWorkFolder(k);
  if (!folder.ok()) return 0;
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(k.state.settings.work_folder, error)) {
    std::string name = entry.path().filename().string();
    bool exists = false;
    if (MatchFileMask(k.arg, name) && IsOrdinaryFile(folder.get(), name, exists)) names.push_back(std::move(name));
  }
  if (names.empty()) return 0;
  const std::string& first = *std::min_element(names.begin(), names.end());
  const Descriptor file(::openat(folder.get(), first.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  std::string content;
  if (!file.ok() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxResourceBytes ||
      !ReadAll(file.get(), content)) {
    return 0;
  }
  const size_t dot = first.rfind('.');
  k.result += "^A";
  if (dot != std::string::npos) k.result += first.substr(dot + 1);
  k.result += "^B";
  k.result += UrlEncode(content);
  return 0;
}

// "+9K" mask: the ordinary files of the work folder that match it deleted; no text.
int DeleteWorkFiles(KeyCall& k) {
  if (!IsPlainName(k.arg) || k.state.settings.work_folder.empty()) return 0;
  DeleteFilesByMask(k.state.settings.work_folder.string(), k.arg);
  return 0;
}

}  // namespace talum
