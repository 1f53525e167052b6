#pragma once
// The findings of the check format of a retro-fund order: every non-empty output
// line that does not begin with "0" is one, its first character its severity
// ("1" an error, the order cannot go on) and the rest its text.

#include <string>
#include <vector>

#include "records/answer_list.h"

namespace talum {

struct CheckFindings {
  std::vector<std::string> texts;
  bool error = false;

  bool empty() const { return texts.empty(); }
  // The texts joined by blanks.
  std::string Joined() const;
};

CheckFindings ReadCheckFindings(const AnswerList& output);

}  // namespace talum
