// Request packets as a client may send them, fed in three pieces (the first byte
// chooses where to split, the second the limit of bytes held before the header):
// the parser must either complete, ask for more or fail, never hold more than its
// limits allow, and a completed request must survive the answer writer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/answer_writer.h"
#include "server/request_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = size == 0 ? 0 : data[0] % (size + 1);
  const size_t second = size < 2 ? split : split + (size - split) / (1 + data[1] % 4);
  const size_t unchecked = size < 2 ? kMaxUncheckedRequestBytes : 16 + data[1] * 4;
  RequestParser parser(kMaxRequestBytes, unchecked);
  ParseState state = parser.Feed(bytes.substr(0, split));
  for (const std::string_view piece : {bytes.substr(split, second - split), bytes.substr(second)}) {
    if (state != ParseState::kNeedMore) break;
    // Before the header is in, the memory held stays within twice the limit (the
    // buffer grows by doubling).
    if (!parser.HeaderReady() && parser.Buffered() > 2 * unchecked + 32) __builtin_trap();
    state = parser.Feed(piece);
  }
  if (state == ParseState::kNeedMore) state = parser.Finish();
  if (state == ParseState::kComplete) {
    if (!parser.HeaderReady()) __builtin_trap();
    Answer answer(size);
    for (const auto& line : parser.Get().params) answer.Add(line);
    (void)WriteAnswer(parser.Get(), answer);
    if (answer.Size() > size) __builtin_trap();
  }
  return 0;
}
