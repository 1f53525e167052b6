// The search windows' builders on hostile values: quotes, apostrophes,
// backquotes, "#", control bytes. The first byte picks the builder; the rest is
// split into lines, each a value the reader typed or a server sent.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/code_page.h"
#include "records/record.h"
#include "search/complex_expression.h"
#include "station/quoted_term.h"
#include "search/sequential_condition.h"
#include "search/sequential_query.h"
#include "search/simple_search.h"

namespace {

// Expand ignores its three arguments and returns whatever text holds, so a line of the input
// becomes the expansion answer the builder splices in.
class EchoExpansion : public talum::TermExpansion {
 public:
  std::string text;
  std::string Expand(std::string_view, std::string_view, std::string_view) override { return text; }
};

size_t Count(std::string_view text, char c) {
  size_t count = 0;
  for (const char byte : text) count += byte == c;
  return count;
}

std::string Line(const talum::AnswerList& lines, size_t i) { return i < lines.size() ? lines[i].text : ""; }

}  // namespace

// The first byte picks one of four builders, the second gives the option bits each builder reads,
// and inputs under two bytes are skipped because both are needed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const talum::AnswerList lines = talum::SplitLines(input);
  const uint8_t choice = data[1];
  switch (data[0] % 4) {
    case 0: {
      // Every quoted value is one term: two double quotes, whatever it holds.
      for (const talum::TaggedLine& line : lines) {
        const std::string term = talum::QuotedTerm(Line(lines, 0), line.text, choice & 1);
        if (Count(term, '"') != 2) __builtin_trap();
      }
      break;
    }
    case 1: {
      talum::SequentialChoice sequential;
      // The bits overlap: for choice 91, bits 0, 1 and 6 are set, test is (91>>3)%3 = 2,
      // comparison is (91>>4)%8 = 5 and bounds is 91%5 = 1.
      sequential.free_condition = (choice & 1) ? Line(lines, 0) : "";
      sequential.tag = (choice & 2) ? 200 : 0;
      sequential.subfield = (choice & 4) ? 'a' : 0;
      sequential.test = static_cast<talum::SequentialChoice::Test>((choice >> 3) % 3);
      sequential.absent = choice & 32;
      sequential.numbers = choice & 64;
      sequential.comparison = (choice >> 4) % 8;
      sequential.bounds = choice % 5;
      sequential.scan_text = Line(lines, 1);
      sequential.value1 = Line(lines, 1);
      sequential.value2 = Line(lines, 2);
      sequential.lowest = "1";
      sequential.highest = "99";
      std::optional<talum::SequentialBase> base;
      if (choice & 128) base = talum::SequentialBase{Line(lines, 3), Line(lines, 4)};
      const talum::BuiltSequential built = talum::BuildSequentialSearch(sequential, base, {});
      // Only built expressions are read back; any other outcome ends this case without a check.
      if (built.outcome != talum::BuiltSequential::Outcome::kBuilt) break;
      const auto query = talum::ReadSequentialQuery(built.expression);
      if (!query) __builtin_trap();
      // A field test's text value never ends its literal early.
      if (sequential.free_condition.empty() && !sequential.numbers && !base) {
        const std::string format = query->format;
        if (Count(format, '\'') % 2 != 0 && Count(format, '`') % 2 != 0) __builtin_trap();
      }
      break;
    }
    case 2: {
      talum::SearchSettings settings;
      settings.kinds.resize(2);
      settings.kinds[0].prefix = "K=";
      settings.kinds[1].prefix = "S=";
      settings.kinds[1].expansion = "SYN,S=,v1";
      settings.qualifiers = {{"a", ""}, {"b", "/(T)"}};
      settings.deflex_keywords = choice & 1;
      EchoExpansion expansion;
      expansion.text = Line(lines, 0);
      std::vector<talum::ComplexRow> rows;
      for (size_t i = 1; i < lines.size() && i < 16; ++i)
        rows.push_back({static_cast<int>(i % 3) - 1, lines[i].text, (choice >> (i % 8)) & 1 ? true : false,
                        static_cast<int>(i % 3) - 1, static_cast<int>(i % 4)});
      const talum::ComposedComplex composed = talum::ComposeComplexExpression(rows, settings, expansion, "CAT");
      // An odd count of double quotes in a composed expression means some value's quote went
      // through unpaired.
      if (composed.outcome == talum::ComposedComplex::Outcome::kComposed && Count(composed.expression, '"') % 2 != 0)
        __builtin_trap();
      break;
    }
    default: {
      const std::u16string line = talum::Utf8ToWide(Line(lines, 0));
      // The caret ranges from 0 to the line length; a line of five code units with choice 200
      // gives 200 % 6 = 2.
      const int caret = static_cast<int>(choice % (line.size() + 1));
      const int start = talum::HintWordStart(line, caret);
      // The word start is checked as lying between 1 and one past the caret.
      if (start < 1 || start > caret + 1) __builtin_trap();
      const talum::HintTaken taken = talum::TakeHintTerm(line, caret, start, Line(lines, 1));
      if (taken.caret < 0 || static_cast<size_t>(taken.caret) > taken.line.size()) __builtin_trap();
      const std::vector<std::string> stops = {Line(lines, 2)};
      talum::BuildSimpleQuery(Line(lines, 0), stops, choice & 1, nullptr, 4, "x");
      break;
    }
  }
  return 0;
}
