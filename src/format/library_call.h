#pragma once
// Calling an entry point of a local library: the format key "+8" and the
// navigator's external function. The library must be a bare name of an ordinary
// file directly in the folder the local configuration names; a leading "*" (the
// other calling convention of the library's original platform) is dropped.

#include <filesystem>
#include <string>
#include <string_view>

namespace talum {

enum class LibraryCallResult {
  kCalled,        // `output` holds what the entry point wrote; `returned` its result
  kNoLibrary,     // not a bare name, not an ordinary file there, or not loadable
  kNoFunction,    // the library has no such entry point
  kTooLarge,      // the entry point kept asking for a larger buffer
};

// An entry point is called with the argument, a buffer and its capacity, and
// returns -1 to ask for a larger buffer (in steps of `buffer_step`, up to
// `max_buffer` bytes). The buffer is read only up to its first NUL or its
// capacity.
LibraryCallResult CallLibraryEntry(const std::filesystem::path& folder, std::string_view library,
                                   const std::string& function, const std::string& argument, int buffer_step,
                                   int max_buffer, std::string& output, int& returned);

}  // namespace talum
