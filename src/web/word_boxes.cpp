#include "web/word_boxes.h"

#include <cstdint>

#include "records/record.h"

namespace talum {
namespace {

// A corner packed as a value of 0 or less: x low 16 bits, y high 16 bits of -v.
void Unpack(int32_t value, int& x, int& y) {
  const uint32_t packed = 0u - static_cast<uint32_t>(value);
  x = static_cast<int>(packed & 0xFFFFu);
  y = static_cast<int>(packed >> 16);
}

}  // namespace

std::optional<std::vector<WordBox>> ReadWordBoxes(const AnswerList& answer, size_t word_count) {
  if (answer.size() < word_count + 1) return std::nullopt;
  std::vector<WordBox> boxes;
  AnswerList lines;
  for (size_t i = 1; i < answer.size(); ++i) {
    SplitLinesInto(answer[i].text, lines, kOneLineCr, kOneLineLf);
    for (const TaggedLine& line : lines) {
      if (line.text.empty()) continue;
      const int32_t first = HashField(line.text, 1);
      const int32_t second = HashField(line.text, 2);
      if (first > 0 || second > 0) continue;
      WordBox box;
      Unpack(first, box.x1, box.y1);
      Unpack(second, box.x2, box.y2);
      boxes.push_back(box);
    }
  }
  return boxes;
}

}  // namespace talum
