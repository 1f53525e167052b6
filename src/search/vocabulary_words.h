#pragma once
// The words of a fragment the reader typed into a vocabulary's fragment box:
// upper-cased, split by the alphabet table, without the stop words of the
// vocabulary's database (the file DB.STW of its folder).

#include <string>
#include <string_view>
#include <vector>

#include "records/word_split.h"

namespace talum {

class ServerResources;

std::vector<std::string> FragmentWords(ServerResources& resources, std::string_view database,
                                       std::string_view fragment, const LetterSet* letters);

// The expression of a fragment's words: each a keyword ("K=") truncated, joined by "*".
std::string FragmentExpression(const std::vector<std::string>& words);

}  // namespace talum
