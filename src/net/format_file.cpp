/*
 * Prepares format text: StripFormatComments cuts comments from each line in place, and JoinLines
 * concatenates the lines with no separator, so stripping must come first or a comment would run
 * into the following lines.
 */
#include "net/format_file.h"

namespace talum {

void StripFormatComments(AnswerList& lines) {
  for (TaggedLine& line : lines) {
    std::string& text = line.text;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\'' || c == '"' || c == '|') {
        const size_t close = text.find(c, i + 1);
        if (close == std::string::npos) break;
        i = close;
      } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
        text.resize(i);
        break;
      }
    }
  }
}

std::string JoinLines(const AnswerList& lines) {
  size_t size = 0;
  for (const TaggedLine& line : lines) size += line.text.size();
  std::string text;
  text.reserve(size);
  for (const TaggedLine& line : lines) text += line.text;
  return text;
}

}  // namespace talum
