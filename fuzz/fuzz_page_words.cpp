// Page words of a record and the terms of command V, both from clients: the boxes
// answered for any term over any fields 955 must read back, as the workstation
// reads them, as corners within the bounds of a box field.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/record.h"
#include "server/page_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first line is the term, every further line a field 955.
  AnswerList rec{{"0", 0}, {"0", 1}, {"1", 0}};
  const AnswerList lines = SplitLines(bytes);
  if (lines.empty()) return 0;
  for (size_t i = 1; i < lines.size(); ++i) rec.push_back({lines[i].text, kTagPageWord});
  const std::string boxes = PageWordBoxes(rec, lines[0].text);
  for (const TaggedLine& box : SplitLines(DecodeLineBreaks(boxes))) {
    const int number = HashField(box.text, 0);
    const int c1 = HashField(box.text, 1);
    const int c2 = HashField(box.text, 2);
    if (number < 1 || static_cast<size_t>(number) >= lines.size() || c1 > 0 || c2 > 0) std::abort();
  }
  return 0;
}
