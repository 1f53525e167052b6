/*
 * Turns a format spec into one line of UTF-8 format text for the reader. An "@" spec fetches a
 * file through the host, and an inline spec is used as given. A fetched file goes through
 * PrepareFile, which cuts each line at its comment, joins the lines and converts the result.
 * Expand then replaces each inclusion with its prepared file, expanded recursively. One
 * InclusionBudget is shared by every level of a load.
 */
#include "format/format_loader.h"

#include <algorithm>

#include "format/format_errors.h"
#include "records/code_page.h"
#include "records/line_cursor.h"

namespace talum {
namespace {

// Passed by reference through every recursive Expand call, so the cap counts inclusions at all
// depths together, not per level.
struct InclusionBudget {
  int remaining = kMaxInclusionsPerLoad;
};

// Lines of a file text cut at their comments and joined.
std::string JoinFileText(std::string_view file_text) {
  std::string joined;
  joined.reserve(file_text.size());
  LineCursor cursor(file_text);
  // Each line is cut at its own comment before joining, because a comment ends with its line;
  // joining first would cut all later lines.
  for (std::string_view line; cursor.Next(line);) joined += CutComment(line);
  return joined;
}

// A fetched file made ready: comments cut, lines joined, UTF-8, no 0x1A or CR.
std::string PrepareFile(std::string_view file_text) {
  std::string text = FormatTextToUtf8(JoinFileText(file_text));
  std::replace(text.begin(), text.end(), kSubstituteByte, ',');
  std::replace(text.begin(), text.end(), '\r', ',');
  return text;
}

std::string Expand(FormatHost& host, std::string_view database, std::string text, int depth,
                   InclusionBudget& budget) {
  int expanded = 0;
  while (expanded < kMaxInclusionsPerLevel) {
    const size_t open = text.find(kInclusionOpen);
    if (open == std::string::npos) break;
    const size_t close = text.find(kInclusionClose, open + 1);
    if (close == std::string::npos) {
      // An opener without a closer becomes ',' and is not counted in `expanded`; the loop still
      // ends because each such pass removes one opener.
      text[open] = ',';
      continue;
    }
    // At the depth or budget limit this inclusion and every later one stay in the text unexpanded.
    if (depth >= kMaxInclusionDepth || budget.remaining <= 0) break;
    --budget.remaining;
    const std::string name = text.substr(open + 1, close - open - 1) + ".pft";
    std::string included = Expand(host, database, PrepareFile(host.GetServerText(kDatabaseSettings, database, name)),
                                  depth + 1, budget);
    // The size check comes after the fetch and recursion, so a refused inclusion has already used
    // its budget.
    if (text.size() - (close - open + 1) + included.size() > kMaxFormatTextBytes) break;
    text.replace(open, close - open + 1, included);
    ++expanded;
  }
  return text;
}

}  // namespace

std::string_view CutComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\'' || c == '"' || c == '|') {
      const size_t close = line.find(c, i + 1);
      if (close == std::string_view::npos) return line;
      i = close;
    } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
      return line.substr(0, i);
    }
  }
  return line;
}

void StripFormatComments(AnswerList& lines) {
  for (TaggedLine& line : lines) line.text.resize(CutComment(line.text).size());
}

std::string JoinLines(const AnswerList& lines) {
  std::string joined;
  for (const TaggedLine& line : lines) joined += line.text;
  return joined;
}

std::string FormatTextToUtf8(std::string_view text) {
  if (!text.empty() && text.front() == '!') return std::string(text.substr(1));
  return AnsiToUtf8(text);
}

std::string LoadFormatText(FormatHost& host, std::string_view database, std::string_view spec) {
  InclusionBudget budget;
  if (!spec.empty() && spec.front() == '@') {
    std::string name(spec.substr(1));
    if (name.find('.') == std::string::npos) name += ".pft";
    return Expand(host, database, PrepareFile(host.GetServerText(kDatabaseSettings, database, name)), 0, budget);
  }
  std::string text = FormatTextToUtf8(spec);
  text.resize(CutComment(text).size());
  return Expand(host, database, std::move(text), 0, budget);
}

}  // namespace talum
