// The word counts a store keeps with each record, as a damaged store file may hold
// them: any bytes give a count within bounds, and the counts packed from the record
// those bytes make (a tag and a value per line) give back each tag's words.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "records/record.h"
#include "server/field_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<int32_t> tags{0, 200, 700, 701, -1};
  if (talum::WordsOfTags(bytes, tags) < 0) std::abort();

  talum::AnswerList rec;
  talum::RecNew(rec);
  std::vector<int32_t> seen;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = std::min(bytes.size(), bytes.find('\n', start));
    const std::string_view line = bytes.substr(start, end - start);
    const int32_t tag = line.empty() ? 0 : static_cast<unsigned char>(line[0]) - 64;
    rec.push_back({std::string(line.substr(line.empty() ? 0 : 1)), tag});
    seen.push_back(tag);
    start = end + 1;
  }
  const std::string packed = talum::PackFieldWords(rec);
  for (const int32_t tag : seen) {
    int words = 0;
    for (size_t i = talum::kRecordHeaderLines; i < rec.size(); ++i) {
      if (rec[i].tag == tag) words += talum::CountWords(rec[i].text);
    }
    if (talum::WordsOfTags(packed, {tag}) != words) std::abort();
  }
  return 0;
}
