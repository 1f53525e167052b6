#pragma once
// The lines of the thesaurus full view: titles, the record's own term and the
// terms it names (a descriptor's broader and narrower terms, a
// non-descriptor's descriptors to use instead), with what may be ticked.

#include <functional>
#include <string>
#include <vector>

#include "records/answer_list.h"
#include "search/thesaurus.h"

namespace talum {

struct TezViewLine {
  std::string text;       // a title's text, or the term (upper case)
  bool title = false;
  bool own_term = false;  // the record's own term
  bool tickable = false;
};

// The lines of `record`. `message` gives the texts of the titles by number;
// `level_of` gives the level of a named term's own record (-1 when it has
// none), asked only when `select_level` is above 0.
std::vector<TezViewLine> TezViewLines(const AnswerList& record, int select_level,
                                      const std::function<std::string(int)>& message,
                                      const std::function<int(const std::string& term)>& level_of);

}  // namespace talum
