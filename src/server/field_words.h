#pragma once
// The number of words in each field of a record, kept with the record when it is
// written, so that ranking knows a record's full-text length without reading and
// unpacking its fields. Which fields make the length depends on the search's prefix
// and the indexing table, so every tag is kept: one (tag, words) pair per tag that
// occurs, the words of its repeats summed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"

namespace talum {

// The number of words of a text as the length of a record counts them: runs of
// letters and digits (any byte above 127 counts as a letter), a subfield mark
// ("^" and its code) standing between words.
int CountWords(std::string_view text);

// The word counts of the fields of rec (the lines after its header), by tag in
// ascending order: each pair the tag's difference from the one before and its
// words, in 7-bit groups.
std::string PackFieldWords(const AnswerList& rec);

// The words of the fields with the tags `tags` in packed counts; bytes that end
// inside a number count what they hold up to there, and a sum beyond INT_MAX stays
// there (damaged bytes give some count, never a fault).
int WordsOfTags(std::string_view packed, const std::vector<int32_t>& tags);

}  // namespace talum
