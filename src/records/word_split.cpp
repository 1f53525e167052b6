#include "records/word_split.h"

#include <unordered_set>

#include "records/code_page.h"
#include "records/deflexion.h"

namespace talum {
namespace {

// A word longer than this many bytes (two Cyrillic letters) is worth deflecting.
constexpr size_t kMinDeflectBytes = 5;

bool IsDefaultLetter(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 128;
}

}  // namespace

AnswerList SplitWords(std::string_view text, std::span<const std::string> stop_words, bool deflect,
                      const LetterSet* letters) {
  std::unordered_set<std::string> stops;
  for (const std::string& stop : stop_words) stops.insert(Utf8UpperCase(stop));
  auto is_stop = [&stops](std::string_view word) { return stops.contains(Utf8UpperCase(word)); };

  AnswerList words;
  int32_t number = 0;
  size_t start = 0;
  bool in_word = false;
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool letter = i < text.size() && (letters ? letters->test(static_cast<unsigned char>(text[i]))
                                                    : IsDefaultLetter(static_cast<unsigned char>(text[i])));
    if (letter) {
      if (!in_word) start = i;
      in_word = true;
      continue;
    }
    if (!in_word) continue;
    in_word = false;
    ++number;
    const std::string_view word = text.substr(start, i - start);
    std::string kept = deflect && word.size() >= kMinDeflectBytes ? RemoveEnding(word) : std::string(word);
    if (!stops.empty() && (is_stop(word) || (kept.size() != word.size() && is_stop(kept)))) continue;
    words.push_back({std::move(kept), number});
  }
  return words;
}

}  // namespace talum
