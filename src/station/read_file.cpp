/*
 * Reads a whole file in binary mode into a string, or gives no value when it cannot be opened or
 * the read fails.
 */
#include "station/read_file.h"

#include <fstream>
#include <sstream>

namespace talum {

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  // bad() reports a failed read; an empty file still gives an empty string.
  if (in.bad()) return std::nullopt;
  return std::move(contents).str();
}

}  // namespace talum
