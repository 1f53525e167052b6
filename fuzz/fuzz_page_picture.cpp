// Page pictures from the server: any bytes as a JPEG and as a GIF picture to
// underline words on, and as the answer of command V giving the word boxes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/record.h"
#include "web/page_picture.h"
#include "web/word_boxes.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const AnswerList answer = SplitLines(bytes);
  const auto boxes = ReadWordBoxes(answer, 1);
  Check(!boxes == (answer.size() < 2));
  if (boxes) {
    for (const WordBox& box : *boxes) Check(box.x1 >= 0 && box.x1 <= 0xFFFF && box.y2 >= 0 && box.y2 <= 0xFFFF);
  }

  const std::vector<WordBox> drawn = {{0, 0, 3, 1}, {2, 5, 70000, 9}, {-5, -5, -1, -1}};
  if (const auto jpeg = UnderlineJpeg(bytes, drawn)) Check(!jpeg->empty());
  if (const auto gif = UnderlineGif(bytes, drawn)) Check(gif->starts_with("GIF8"));
  return 0;
}
