/*
 * Turns an authority source's format setting into its three formats and runs one of them for a
 * field occurrence. FormatForTag puts the tag into the format, FormatEngine runs it over the
 * record, and LineOfOccurrence takes the occurrence's line from the output.
 */
#include "search/authority_formats.h"

#include "format/format_engine.h"
#include "records/record.h"

namespace talum {

std::string AuthorityFormatFile(std::string_view format) {
  // "@LIST" gives "LIST"; an empty result marks an inline format text.
  return format.starts_with('@') ? std::string(format.substr(1)) : std::string();
}

AuthorityFormats AuthorityFormatsOfText(std::string_view text) {
  return {std::string(text), std::string(text), std::string(text)};
}

AuthorityFormats AuthorityFormatsOfLines(const AnswerList& lines) {
  // Trailing empty lines are dropped first. For example, lines "A", "B", "" count as two and give
  // display "A" and term and key "B".
  size_t count = lines.size();
  while (count > 0 && lines[count - 1].text.empty()) --count;
  if (count == 0) return {};
  if (count == 1) return AuthorityFormatsOfText(lines[0].text);
  if (count == 2) return {lines[0].text, lines[1].text, lines[1].text};
  return {lines[0].text, lines[1].text, lines[2].text};
}

std::string FormatForTag(std::string_view format, int tag) {
  static constexpr std::string_view kTagMark = "***";
  const std::string tag_text = std::to_string(tag);
  std::string result;
  // Scanning resumes after each replaced mark. With tag 510, "v***" becomes "v510", and "****"
  // becomes "510*".
  for (size_t at = 0;;) {
    const size_t mark = format.find(kTagMark, at);
    if (mark == std::string_view::npos) {
      result.append(format.substr(at));
      return result;
    }
    result.append(format.substr(at, mark - at)).append(tag_text);
    at = mark + kTagMark.size();
  }
}

std::string LineOfOccurrence(std::string_view output, int occurrence) {
  const AnswerList lines = SplitLines(output);
  // An occurrence below 1 or past the last line gives the whole output. For example, one output
  // line asked for occurrence 3 is returned whole.
  if (occurrence < 1 || static_cast<size_t>(occurrence) > lines.size()) return std::string(output);
  return lines[static_cast<size_t>(occurrence - 1)].text;
}

std::string HeadingKind(const AnswerList& record, int tag) {
  if (tag == kSeeTag) return "1";
  if (tag != kHeadingTag) return {};
  const bool referred = RecTagCount(record, kSeeTag) > 0 || RecTagCount(record, kSeeAlsoTag) > 0 ||
                        RecTagCount(record, kLinkedTag) > 0;
  return referred ? "3" : "0";
}

std::string HeadingText(FormatEngine& formats, std::string_view database, std::string_view format,
                        AnswerList& record, int tag, int occurrence) {
  // "*" skips the format engine and takes the stored field value directly.
  if (format == "*") return RecFieldValue(record, RecFindField(record, tag, occurrence));
  std::string output;
  // Any nonzero result from the format engine counts as failure.
  if (formats.FormatText(record, database, FormatForTag(format, tag), output) != 0) return {};
  return LineOfOccurrence(output, occurrence);
}

}  // namespace talum
