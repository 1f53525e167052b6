/*
 * Counts the words of each field of a record and packs them by tag into a short byte string, then
 * reads back the summed count of chosen tags. PackFieldWords runs CountWords over the field lines,
 * merges repeats of a tag, and writes each tag as a signed varint difference from the previous
 * tag, followed by its count as a varint. WordsOfTags undoes the differences in the same order.
 */
#include "server/field_words.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "records/record.h"
#include "server/varint.h"

namespace talum {
namespace {

bool InWord(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

int CountWords(std::string_view text) {
  int words = 0;
  bool inside = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // A caret and the byte after it are skipped, so "ab^cde" counts 2 words: "ab" and "de".
    if (text[i] == '^') {
      ++i;  // the subfield code
      inside = false;
      continue;
    }
    const bool in_word = InWord(text[i]);
    if (in_word && !inside) ++words;
    inside = in_word;
  }
  return words;
}

std::string PackFieldWords(const AnswerList& rec) {
  std::vector<std::pair<int32_t, uint64_t>> words;
  words.reserve(rec.size());
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    words.emplace_back(rec[i].tag, static_cast<uint64_t>(CountWords(rec[i].text)));
  }
  // Sorting brings a tag's repeats together so the inner loop can sum them; tags 700, 200, 700
  // with 3, 5, 2 words pack as (200, 5) and then (+500, 5).
  std::sort(words.begin(), words.end());
  std::string packed;
  int64_t before = 0;
  for (size_t i = 0; i < words.size();) {
    const int32_t tag = words[i].first;
    uint64_t count = 0;
    for (; i < words.size() && words[i].first == tag; ++i) count += words[i].second;
    PutSignedVarint(int64_t{tag} - before, packed);
    PutVarint(count, packed);
    before = tag;
  }
  return packed;
}

int WordsOfTags(std::string_view packed, const std::vector<int32_t>& tags) {
  const auto* at = reinterpret_cast<const unsigned char*>(packed.data());
  const auto* const end = at + packed.size();
  uint64_t tag = 0;  // unsigned, so that damaged differences wrap instead of overflowing
  uint64_t total = 0;
  int64_t difference;
  uint64_t count;
  // Decoding stops at the first number that cannot be read, keeping what was summed before it.
  while (at < end && GetSignedVarint(at, end, difference) && GetVarint(at, end, count)) {
    tag += static_cast<uint64_t>(difference);
    const bool wanted = std::find(tags.begin(), tags.end(), static_cast<int64_t>(tag)) != tags.end();
    // Each count and the running sum are capped at INT_MAX, so the cast on return cannot overflow.
    if (wanted) total = std::min<uint64_t>(total + std::min<uint64_t>(count, INT_MAX), INT_MAX);
  }
  return static_cast<int>(total);
}

}  // namespace talum
