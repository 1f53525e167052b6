/*
 * Loads a library from the configured folder with dlopen and calls one named entry point, retrying
 * with a larger buffer while the entry point returns -1. Before loading, the name must be a bare
 * file name and the file must be a regular file; lstat is used, so a symbolic link is refused. The
 * Library wrapper closes the handle when CallLibraryEntry returns, on every path.
 */
#include "format/library_call.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <vector>

namespace talum {
namespace {

using EntryPoint = int (*)(const char* argument, char* buffer, int capacity);

// A loaded library, unloaded when it goes.
class Library {
 public:
  // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here and not during
  // the call; RTLD_LOCAL keeps the library's symbols out of later lookups.
  explicit Library(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle_) ::dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  bool loaded() const { return handle_ != nullptr; }
  EntryPoint Find(const std::string& name) const {
    return handle_ ? reinterpret_cast<EntryPoint>(::dlsym(handle_, name.c_str())) : nullptr;
  }

 private:
  void* handle_;
};

}  // namespace

LibraryCallResult CallLibraryEntry(const std::filesystem::path& folder, std::string_view library,
                                   const std::string& function, const std::string& argument, int buffer_step,
                                   int max_buffer, std::string& output, int& returned) {
  if (!library.empty() && library.front() == '*') library.remove_prefix(1);
  if (folder.empty() || library.empty() || library == "." || library == ".." ||
      library.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return LibraryCallResult::kNoLibrary;
  }
  const std::string path = (folder / std::string(library)).string();
  struct stat info {};
  // lstat does not follow links, so a symbolic link is not S_ISREG and gives kNoLibrary.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return LibraryCallResult::kNoLibrary;
  const Library loaded(path);
  if (!loaded.loaded()) return LibraryCallResult::kNoLibrary;
  const EntryPoint entry = loaded.Find(function);
  if (!entry) return LibraryCallResult::kNoFunction;
  const size_t step = buffer_step > 0 ? static_cast<size_t>(buffer_step) : 1;
  // The buffer has one byte more than the capacity the entry point is told, to hold the closing
  // NUL.
  std::vector<char> buffer(step + 1, '\0');
  while ((returned = entry(argument.c_str(), buffer.data(), static_cast<int>(buffer.size() - 1))) == -1) {
    // The capacity never grows past max_buffer: with step 100 and max 250, capacities 100 and 200
    // are tried, and a third -1 gives kTooLarge.
    if (buffer.size() - 1 + step > static_cast<size_t>(max_buffer)) return LibraryCallResult::kTooLarge;
    buffer.assign(buffer.size() + step, '\0');
  }
  // A terminator is forced, so the output stops at the first NUL or at the capacity.
  buffer.back() = '\0';
  output = buffer.data();
  return LibraryCallResult::kCalled;
}

}  // namespace talum
