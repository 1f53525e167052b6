// Gateway answers: the end-marker rule of the receive buffer, the binary split and
// the unwrapping, on any bytes fed in any chunks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/answer_buffer.h"
#include "net/answer_check.h"
#include "net/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunk = data[0] % 64 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  // Fed in chunks, the buffer holds the bytes up to the first chunk that completes it.
  talum::AnswerBuffer buffer;
  buffer.Reset(true);
  size_t fed = 0;
  while (fed < bytes.size()) {
    const std::string_view piece = bytes.substr(fed, chunk);
    fed += piece.size();
    if (buffer.Append(piece)) break;
  }
  if (buffer.View() != bytes.substr(0, fed)) __builtin_trap();

  const talum::BinarySplit split = talum::SplitBinaryPart(buffer.View(), true);
  if (split.text.size() + split.binary.size() > buffer.Size()) __builtin_trap();
  const std::string_view unwrapped = talum::UnwrapGatewayText(split.text);
  if (unwrapped.find(talum::kGatewayEndMarker) != std::string_view::npos) __builtin_trap();

  const talum::CheckedAnswer checked = talum::CheckAnswer(buffer.View(), {"7", "3", true});
  if (checked.results.size() > unwrapped.size()) __builtin_trap();
  return 0;
}
