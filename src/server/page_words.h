#pragma once
// Where the words of a record's page picture stand, for command V: the
// workstation underlines the words it searched for on the picture.
//
// A record that describes one page keeps a field kTagPageWord per word of its
// picture: ^A the word, ^B its box in pixels of the picture, "left,top,right,bottom"
// (0 to 65535 across, 0 to 32767 down).

#include <string>
#include <string_view>

#include "records/answer_list.h"

namespace talum {

constexpr int kTagPageWord = 955;

// The answer line of V for one dictionary term: a box per page word the term
// names, "n#c1#c2" with n the number of the word's field (from 1) and c1, c2 its
// top-left and bottom-right corners, each -(x | y << 16); the boxes joined by the
// one-line break (bytes 31 and 30); empty when no word matches. The term's
// dictionary prefix ("KT=") is passed over; a final "$" lets it stand for every
// word it begins. Words compare without regard to letter case.
std::string PageWordBoxes(const AnswerList& rec, std::string_view term);

}  // namespace talum
