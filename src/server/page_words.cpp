#include "server/page_words.h"

#include <array>
#include <cstdint>
#include <optional>

#include "records/code_page.h"
#include "records/numbers.h"
#include "records/record.h"
#include "server/index_table.h"

namespace talum {
namespace {

constexpr int32_t kMaxX = 0xFFFF;
constexpr int32_t kMaxY = 0x7FFF;  // y << 16 | x stays a positive 32-bit number

// "left,top,right,bottom" within the picture's bounds.
std::optional<std::array<int32_t, 4>> ReadBox(std::string_view text) {
  std::array<int32_t, 4> box{};
  for (size_t i = 0; i < box.size(); ++i) {
    const size_t comma = text.find(',');
    const bool last = i + 1 == box.size();
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    const auto number = ParseInt(text.substr(0, comma));
    if (!number || *number < 0 || *number > (i % 2 == 0 ? kMaxX : kMaxY)) return std::nullopt;
    box[i] = *number;
    if (!last) text.remove_prefix(comma + 1);
  }
  return box;
}

// A corner as the workstation reads it: 0 or less, x in the low 16 bits of its
// negation and y in the high ones.
std::string Corner(int32_t x, int32_t y) { return std::to_string(-(x | (y << 16))); }

}  // namespace

std::string PageWordBoxes(const AnswerList& rec, std::string_view term) {
  const bool truncated = term.ends_with('$');
  if (truncated) term.remove_suffix(1);
  term.remove_prefix(DictionaryPrefixLength(term));
  const std::string wanted = Utf8UpperCase(term);
  if (wanted.empty()) return {};
  std::string boxes;
  int number = 0;
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    if (rec[i].tag != kTagPageWord) continue;
    ++number;
    const std::string word = Utf8UpperCase(SubfieldValue(rec[i].text, 'A'));
    if (truncated ? !word.starts_with(wanted) : word != wanted) continue;
    const auto box = ReadBox(SubfieldValue(rec[i].text, 'B'));
    if (!box) continue;
    if (!boxes.empty()) boxes += {kOneLineCr, kOneLineLf};
    boxes += std::to_string(number) + "#" + Corner((*box)[0], (*box)[1]) + "#" +
             Corner((*box)[2], (*box)[3]);
  }
  return boxes;
}

}  // namespace talum
