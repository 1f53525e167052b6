#pragma once
// The list every server answer and every record travels in: ordered text lines,
// each carrying a 32-bit integer tag (a field tag, an MFN, a term's position ...).

#include <cstdint>
#include <string>
#include <vector>

namespace talum {

struct TaggedLine {
  std::string text;
  int32_t tag = 0;

  bool operator==(const TaggedLine&) const = default;
};

using AnswerList = std::vector<TaggedLine>;

}  // namespace talum
