#pragma once
// The display format a search kind asks for: records found by a kind with a
// format of its own (`ItemPft`) are shown in it, and the reader's own choice
// comes back for a query of another kind.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talum {

class KindFormatChoice {
 public:
  // `names` are the format selector's item names (each item's text up to its
  // first blank), `current` its selected index, `kind_format` the ItemPft of
  // the shown query's kind (empty when the query has no kind or the kind has
  // no format). Returns the index to select, or nothing to keep the selection.
  // The reader's choice is remembered when a kind's format first replaces it
  // and given back, once, by the next query without a kind format.
  std::optional<int> Choose(const std::vector<std::string>& names, int current, std::string_view kind_format);
  // The format selector was rebuilt: a remembered index means nothing any more.
  void Forget() { remembered_ = -1; }

 private:
  int remembered_ = -1;
};

// The item's name: its text up to the first blank.
std::string FormatItemName(std::string_view item_text);

}  // namespace talum
