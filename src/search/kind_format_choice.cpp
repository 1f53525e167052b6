/*
 * Picks the format selector index for a query's kind. Choose jumps to the item named by the kind's
 * format and remembers the reader's index the first time. It hands that index back once when a
 * query has no kind format.
 */
#include "search/kind_format_choice.h"

namespace talum {

std::string FormatItemName(std::string_view item_text) {
  // For text without a blank, find gives npos, so the whole text is kept.
  return std::string(item_text.substr(0, item_text.find(' ')));
}

std::optional<int> KindFormatChoice::Choose(const std::vector<std::string>& names, int current,
                                            std::string_view kind_format) {
  const int count = static_cast<int>(names.size());
  if (kind_format.empty()) {
    const int back = remembered_;
    remembered_ = -1;
    // The remembered index is cleared even when it is refused, for example when it is out of range
    // after the selector shrank or is already selected.
    if (back < 0 || back >= count || back == current) return std::nullopt;
    return back;
  }
  if (current >= 0 && current < count && names[static_cast<size_t>(current)] == kind_format) return std::nullopt;
  for (int i = 0; i < count; ++i) {
    if (names[static_cast<size_t>(i)] != kind_format) continue;
    // A second kind format in a row keeps the reader's own choice to give back.
    if (remembered_ < 0) remembered_ = current;
    return i;
  }
  return std::nullopt;
}

}  // namespace talum
