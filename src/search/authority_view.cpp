/*
 * Builds the ordered lines of the authority full view. First comes a title and the first heading.
 * Then the see, see-also and linked fields follow in that order, each present group adding a title
 * and one line per occurrence. Display texts come from the caller's callback and title texts from
 * the message callback.
 */
#include "search/authority_view.h"

#include "records/record.h"
#include "search/authority_formats.h"

namespace talum {
namespace {

constexpr int kHeadingTitle = 801;
constexpr int kSeeTitle = 802;
constexpr int kSeeAlsoTitle = 803;
constexpr int kLinkedTitle = 804;

}  // namespace

std::vector<AuthorityViewLine> AuthorityViewLines(const AnswerList& record, bool linked_are_see_also,
                                                  const std::function<std::string(int)>& message,
                                                  const std::function<std::string(int tag, int occurrence)>& display) {
  std::vector<AuthorityViewLine> lines;
  // The heading title and line are always added, even for a record with no 210 field. Title lines
  // carry occurrence 0.
  lines.push_back({message(kHeadingTitle), kHeadingTag, 0, true});
  lines.push_back({display(kHeadingTag, 1), kHeadingTag, 1, false});
  // With linked headings shown as see-also, the 710 group gets the see-also title but keeps tag
  // 710 on its lines.
  const std::pair<int, int> groups[] = {{kSeeTag, kSeeTitle},
                                        {kSeeAlsoTag, kSeeAlsoTitle},
                                        {kLinkedTag, linked_are_see_also ? kSeeAlsoTitle : kLinkedTitle}};
  for (const auto& [tag, title] : groups) {
    const int count = RecTagCount(record, tag);
    // A field with no occurrences adds no title line.
    if (count == 0) continue;
    lines.push_back({message(title), tag, 0, true});
    for (int k = 1; k <= count; ++k) lines.push_back({display(tag, k), tag, k, false});
  }
  return lines;
}

}  // namespace talum
