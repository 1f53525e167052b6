// Posting segment blobs as a store file may hold them after damage: decoding any
// bytes stays within them, and what is decoded encodes and decodes to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "server/posting_segments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view blob(reinterpret_cast<const char*>(data), size);
  std::vector<talum::Posting> postings;
  talum::AppendSegment(blob, postings);
  if (postings.size() > talum::SegmentSize(blob) || postings.size() > size / 4) std::abort();
  std::string encoded;
  talum::EncodeSegment(postings.data(), postings.size(), encoded);
  std::vector<talum::Posting> again;
  talum::AppendSegment(encoded, again);
  if (again != postings || talum::SegmentSize(encoded) != postings.size()) std::abort();
  return 0;
}
