// Keys that reach beyond the format: starting a program (+2) and calling an
// entry point of a library (+8). Formats come from the server, so both do
// nothing unless the local configuration allows programs (AllowFormatPrograms),
// and +8 loads libraries only from the folder the configuration names.

#include <dlfcn.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <vector>

#include "format/format_errors.h"
#include "format/zududa_keys.h"

extern char** environ;

namespace talum {
namespace {

// A library's entry point: the argument, the result buffer and its capacity; -1
// asks for a larger buffer.
using EntryPoint = int (*)(const char* argument, char* buffer, int capacity);

constexpr int kBufferStep = 32000;
constexpr size_t kMaxLibraryResult = size_t{1} << 20;

// A loaded library, unloaded when it goes.
class Library {
 public:
  explicit Library(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle_) ::dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  EntryPoint Find(const std::string& name) const {
    return handle_ ? reinterpret_cast<EntryPoint>(::dlsym(handle_, name.c_str())) : nullptr;
  }

 private:
  void* handle_;
};

}  // namespace

// "+2" command line: started through the shell, detached, not waited for; no text.
int StartProgram(KeyCall& k) {
  if (!k.state.settings.allow_programs || k.arg.empty()) return 0;
  // The outer shell puts the command in the background and ends at once, so the
  // program is not our child and leaves no zombie behind.
  const std::string command(k.arg);
  const char* argv[] = {"/bin/sh", "-c", "/bin/sh -c \"$1\" </dev/null >/dev/null 2>&1 &", "sh", command.c_str(),
                        nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  return 0;
}

// "+8" library "," entry point "," argument: the text the entry point writes into
// the result buffer. A leading "*" of the library name (another calling convention
// elsewhere) is dropped. The library must be an ordinary file directly in the
// configured folder.
int CallLibrary(KeyCall& k) {
  const ExternalSettings& settings = k.state.settings;
  if (!settings.allow_programs || settings.library_folder.empty()) return 0;
  const size_t first = k.arg.find(',');
  const size_t second = first == std::string_view::npos ? first : k.arg.find(',', first + 1);
  if (second == std::string_view::npos) return 0;
  std::string_view library = k.arg.substr(0, first);
  if (!library.empty() && library.front() == '*') library.remove_prefix(1);
  if (library.empty() || library == "." || library == ".." ||
      library.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return 0;
  }
  const std::string path = (settings.library_folder / std::string(library)).string();
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  const Library loaded(path);
  const EntryPoint entry = loaded.Find(std::string(k.arg.substr(first + 1, second - first - 1)));
  if (!entry) return 0;
  const std::string argument(k.arg.substr(second + 1));
  std::vector<char> buffer(kBufferStep + 1, '\0');
  while (entry(argument.c_str(), buffer.data(), static_cast<int>(buffer.size() - 1)) == -1) {
    if (buffer.size() + kBufferStep > kMaxLibraryResult) return 0;
    buffer.assign(buffer.size() + kBufferStep, '\0');
  }
  buffer.back() = '\0';
  k.result += buffer.data();
  return 0;
}

}  // namespace talum
