// Drives ExpandRangeList with arbitrary bytes, then splits the same bytes into words
// and runs the ending removal and both masks on them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "records/code_page.h"
#include "records/deflexion.h"
#include "records/range_list.h"
#include "records/term_match.h"
#include "records/word_split.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckRangeList(std::string_view text) {
  const std::string list = talum::ExpandRangeList(text);
  // However many ranges the text holds, the list stays bounded.
  Check(list.size() <= talum::kMaxExpandedListBytes + text.size());
  Check(list.find(' ') == std::string::npos);
  Check(list.find(",,") == std::string::npos);
  Check(list.empty() || (list.front() != ',' && list.back() != ','));
  // Expanded numbers hold no dash, and every other piece comes back as it was.
  Check(talum::ExpandRangeList(list) == list);
}

void CheckWords(std::string_view text) {
  const std::vector<std::string> stops = {"AND", "и"};
  const talum::AnswerList words = talum::SplitWords(text, stops, true);
  int32_t last_number = 0;
  for (const talum::TaggedLine& word : words) {
    Check(!word.text.empty());
    Check(word.tag > last_number);
    last_number = word.tag;

    const std::string ansi = talum::Utf8ToAnsi(word.text);
    const int cut = talum::DeflexCount(ansi);
    // Something always stays, and short words are never cut.
    Check(cut >= 0 && (ansi.size() < 4 ? cut == 0 : static_cast<size_t>(cut) < ansi.size()));

    Check(talum::MatchPlusMask(word.text, word.text) == 0);
    Check(talum::MatchPlusMask(word.text + "+", word.text) == 0);
    talum::MatchPlusMask(word.text, text);
    Check(talum::MatchWildcardPrefix(word.text, word.text));
    talum::MatchWildcardPrefix(word.text, text);
  }
  talum::MatchPlusMask(text, text.substr(text.size() / 2));
  talum::MatchWildcardPrefix(text.substr(0, text.size() / 2), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckRangeList(text);
  CheckWords(text);
  // The raw bytes as one single-byte word.
  const int cut = talum::DeflexCount(text);
  Check(cut >= 0 && (size < 4 ? cut == 0 : static_cast<size_t>(cut) < size));
  return 0;
}
