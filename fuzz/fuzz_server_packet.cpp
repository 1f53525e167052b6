// Request packets as a client may send them, fed in two pieces: the parser must
// either complete, ask for more or fail, and a completed request must survive the
// answer writer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/answer_writer.h"
#include "server/request_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = size == 0 ? 0 : data[0] % (size + 1);
  RequestParser parser;
  ParseState state = parser.Feed(bytes.substr(0, split));
  if (state == ParseState::kNeedMore) state = parser.Feed(bytes.substr(split));
  if (state == ParseState::kNeedMore) state = parser.Finish();
  if (state == ParseState::kComplete) {
    Answer answer;
    for (const auto& line : parser.Get().params) answer.Add(line);
    (void)WriteAnswer(parser.Get(), answer);
  }
  return 0;
}
