// Texts the query area takes from outside: the expressions of the query
// history (the reader edits them in the history window), the expansion
// database's formatted output, and the search answer split into a portion.
// The first byte picks the reader; the rest is split into lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/record.h"
#include "search/query_builder.h"
#include "search/query_history.h"
#include "search/search_operation.h"

namespace {

class EchoExpansion : public talum::TermExpansion {
 public:
  std::string text;
  std::string Expand(std::string_view, std::string_view, std::string_view) override { return text; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  talum::AnswerList lines = talum::SplitLines(input);
  switch (data[0] % 3) {
    case 0: {
      // Lines 1 on are the history's expressions, line 0 the expression to expand.
      talum::QueryHistory history;
      for (size_t i = 1; i < lines.size() && i <= talum::QueryHistory::kRows; ++i)
        history.Take(static_cast<int>(i)).expression = lines[i].text;
      const std::optional<std::string> expanded = history.ExpandReferences(lines.empty() ? "" : lines[0].text);
      if (expanded && expanded->size() > (4u << 20)) __builtin_trap();
      // Narrowing by each row, with the terms of line 0.
      talum::SearchSettings settings;
      settings.kinds.push_back({});
      settings.kinds[0].expansion = data[0] & 8 ? ",P=,v1" : "";
      EchoExpansion expansion;
      expansion.text = input;
      const talum::QueryWords words{{"+", "*", "^", "F", "."}, "q", "n"};
      talum::QueryBuilder builder(settings, history, words, expansion, "DB");
      for (int row = 0; row <= 3 && row <= talum::QueryHistory::kRows; ++row) {
        std::vector<talum::QueryTerm> terms;
        for (const talum::TaggedLine& line : lines) terms.push_back({line.text, "K=", row - 1});
        talum::QueryOptions options;
        options.kind = 0;
        options.narrow = row;
        options.truncate = (data[0] & 16) != 0;
        options.op = (data[0] >> 5) % 5;
        builder.Build(terms, options);
      }
      break;
    }
    case 1:
      talum::ExpansionList(lines.empty() ? "" : lines[0].text, input);
      break;
    default: {
      talum::SearchPortion portion;
      talum::SplitSearchAnswer(lines, (data[0] & 4) != 0, portion);
      if (portion.brief.size() != portion.records.size()) __builtin_trap();
      break;
    }
  }
  return 0;
}
