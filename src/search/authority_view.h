#pragma once
// The lines of the authority full view: titles, the heading, its
// see-references, see-also references and linked headings, each occurrence
// shown through the display format.

#include <functional>
#include <string>
#include <vector>

#include "records/answer_list.h"

namespace talum {

struct AuthorityViewLine {
  std::string text;
  int tag = 0;         // the field the line shows, or the field a title opens
  int occurrence = 0;  // 0 for a title
  bool title = false;
};

// `message` gives the titles' texts by number, `display` the display text of a
// field occurrence. Linked headings (710) are titled "see also" when
// `linked_are_see_also`.
std::vector<AuthorityViewLine> AuthorityViewLines(const AnswerList& record, bool linked_are_see_also,
                                                  const std::function<std::string(int)>& message,
                                                  const std::function<std::string(int tag, int occurrence)>& display);

}  // namespace talum
