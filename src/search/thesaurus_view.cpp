/*
 * Turns one thesaurus record into the full view's lines. Every result starts with a title and then
 * the record's own term. Then come the titled groups of terms: a descriptor's broader and narrower
 * terms, or a non-descriptor's three groups of descriptors. Each line also carries whether it may
 * be ticked.
 */
#include "search/thesaurus_view.h"

#include "records/code_page.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr int kTermTitle = 208;
constexpr int kDescriptor = 835;
constexpr int kNonDescriptor = 836;
constexpr int kBroader = 837;
constexpr int kNarrower = 838;
// Titles of the three groups of a non-descriptor's descriptors (fields 6, 7, 8).
constexpr int kUseTitles[] = {839, 840, 841};

}  // namespace

std::vector<TezViewLine> TezViewLines(const AnswerList& record, int select_level,
                                      const std::function<std::string(int)>& message,
                                      const std::function<int(const std::string& term)>& level_of) {
  const TezTerm own = ReadTezTerm(record);
  std::vector<TezViewLine> lines;
  lines.push_back({message(kTermTitle) + " - " + message(own.descriptor ? kDescriptor : kNonDescriptor), true});
  // The own term can be ticked only when it is a descriptor whose level passes TezTickable.
  lines.push_back({Utf8UpperCase(own.term), false, true, own.descriptor && TezTickable(own.level, select_level)});
  auto add_group = [&](int title, int tag) {
    const int count = RecTagCount(record, tag);
    // A field that is absent adds no title, so empty groups never appear.
    if (count == 0) return;
    lines.push_back({message(title), true});
    for (int k = 1; k <= count; ++k) {
      std::string term = Utf8UpperCase(RecFieldValue(record, RecFindField(record, tag, k)));
      // With a select level of 0 or less every named term is tickable and `level_of` is never
      // called. Above 0, its -1 for a term with no record makes the line untickable.
      const bool tickable = select_level <= 0 || TezTickable(level_of(term), select_level);
      lines.push_back({std::move(term), false, false, tickable});
    }
  };
  if (own.descriptor) {
    add_group(kBroader, 4);
    add_group(kNarrower, 5);
  } else {
    // Groups 0 to 2 read fields 6 to 8, each under its own title.
    for (int group = 0; group < 3; ++group) add_group(kUseTitles[group], 6 + group);
  }
  return lines;
}

}  // namespace talum
