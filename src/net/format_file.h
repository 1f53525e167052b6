#pragma once
// Preparing a format file fetched as lines for the format language: comments cut
// off, lines joined.

#include <string>

#include "records/answer_list.h"

namespace talum {

// Cuts each line before its first "/*" outside a literal. A ', " or | opens a
// literal that ends at the next same character; after an unclosed literal the
// rest of the line is not searched.
void StripFormatComments(AnswerList& lines);
// All lines, without separators.
std::string JoinLines(const AnswerList& lines);

}  // namespace talum
