#pragma once
// Where found words stand on the page picture of a record: the server answers
// command V with the boxes of the words on that record's page.

#include <optional>
#include <vector>

#include "records/answer_list.h"

namespace talum {

struct WordBox {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool operator==(const WordBox&) const = default;
};

// Reads the answer to command V asked for `word_count` words. Line 0 is dropped;
// every further line is in the one-line form, and each of its lines holds a box:
// fields 1 and 2 ('#'-separated, from 0) are the corners (x1, y1) and (x2, y2),
// each a value v of 0 or less whose negation holds x in its low 16 bits and y in
// its high 16 bits. A line with a corner above 0 is no box. Empty (nullopt) when
// the answer has fewer lines than one more than the words: the plain picture is
// shown then.
std::optional<std::vector<WordBox>> ReadWordBoxes(const AnswerList& answer, size_t word_count);

}  // namespace talum
