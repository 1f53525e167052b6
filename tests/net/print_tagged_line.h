#pragma once
// Readable failure messages for answer lists.

#include <ostream>

#include "records/answer_list.h"

namespace talum {

inline void PrintTo(const TaggedLine& line, std::ostream* out) {
  *out << '{' << ::testing::PrintToString(line.text) << ", " << line.tag << '}';
}

}  // namespace talum
