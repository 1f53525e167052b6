// Import files (ISO 2709 or the text form) as a librarian may hand them to talumd.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "server/record_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<talum::AnswerList> records;
  talum::ReadImportFile(std::string_view(reinterpret_cast<const char*>(data), size), records);
  return 0;
}
