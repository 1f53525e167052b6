#pragma once
// The three formats of an authority source and how a heading's texts come out
// of them: the display text (shown, and kept among the ticked headings), the
// term text (put into the search expression) and the key text (the dictionary
// text browsing continues from). "***" in a format stands for the tag of the
// field shown; a format that is exactly "*" takes the field occurrence itself.

#include <string>
#include <string_view>

#include "records/answer_list.h"

namespace talum {

class FormatEngine;

// Fields of an authority record.
inline constexpr int kHeadingTag = 210;
inline constexpr int kSeeTag = 410;
inline constexpr int kSeeAlsoTag = 510;
inline constexpr int kLinkedTag = 710;

struct AuthorityFormats {
  std::string display;
  std::string term;
  std::string key;
};

// The name of the format file of a format given as "@NAME", empty for a format text.
std::string AuthorityFormatFile(std::string_view format);
// A format text given inline is all three formats.
AuthorityFormats AuthorityFormatsOfText(std::string_view text);
// A format file's lines (trailing empty lines do not count): one line is all
// three formats; two give the display format and, from line 2, the term and key
// formats; three or more give display, term and key from lines 1 to 3.
AuthorityFormats AuthorityFormatsOfLines(const AnswerList& lines);

// The format with every "***" replaced by the tag.
std::string FormatForTag(std::string_view format, int tag);
// Line `occurrence` (from 1) of a format's output; the whole output when it has
// fewer lines.
std::string LineOfOccurrence(std::string_view output, int occurrence);

// The row kind of a field of an authority record: "3" a heading (210) whose
// record has see, see-also or linked headings, "0" a heading without them, "1"
// a see-reference (410), empty for other fields.
std::string HeadingKind(const AnswerList& record, int tag);

// Runs one of the formats for a field occurrence of `record` (from `database`):
// the field itself for "*", otherwise the line of the occurrence of the
// format's output. A format that fails gives an empty text.
std::string HeadingText(FormatEngine& formats, std::string_view database, std::string_view format,
                        AnswerList& record, int tag, int occurrence);

}  // namespace talum
