#pragma once
// Reading a local file whole (configuration and message files).

#include <optional>
#include <string>

namespace talum {

// The bytes of the file; empty when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path);

}  // namespace talum
