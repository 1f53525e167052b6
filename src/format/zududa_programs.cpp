// Keys that reach beyond the format: starting a program (+2) and calling an
// entry point of a library (+8). Formats come from the server, so both do
// nothing unless the local configuration allows programs (AllowFormatPrograms),
// and +8 loads libraries only from the folder the configuration names.

#include <spawn.h>
#include <sys/wait.h>

#include "format/format_errors.h"
#include "format/library_call.h"
#include "format/zududa_keys.h"

extern char** environ;

namespace talum {
namespace {

constexpr int kBufferStep = 32000;
constexpr int kMaxLibraryResult = 1 << 20;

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
  const std::string_view library = k.arg.substr(0, first);
  std::string output;
  int returned = 0;
  if (CallLibraryEntry(settings.library_folder, library, std::string(k.arg.substr(first + 1, second - first - 1)),
                       std::string(k.arg.substr(second + 1)), kBufferStep, kMaxLibraryResult, output,
                       returned) !=
      LibraryCallResult::kCalled) {
    return 0;
  }
  k.result += output;
  return 0;
}

}  // namespace talum
