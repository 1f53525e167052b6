#pragma once
// Preparing a format text for the reader: comments cut, lines joined, the code
// page settled (single-byte unless the text begins with "!") and inclusions
// (byte 0x1C, a format name, byte 0x1D) replaced by the named files.

#include <string>
#include <string_view>

#include "format/format_host.h"
#include "format/path_codes.h"
#include "records/answer_list.h"

namespace talum {

constexpr char kInclusionOpen = '\x1C';
constexpr char kInclusionClose = '\x1D';
constexpr char kSubstituteByte = '\x1A';

// The line before its first "/*" that lies outside a stretch between two ', two "
// or two |; a stretch whose closing character is missing ends the search.
std::string_view CutComment(std::string_view line);
// CutComment on every line of the list.
void StripFormatComments(AnswerList& lines);
// The lines concatenated with nothing between them.
std::string JoinLines(const AnswerList& lines);
// A text that begins with "!" is UTF-8 already (the "!" is dropped); any other is
// converted from the single-byte code page.
std::string FormatTextToUtf8(std::string_view text);

// Loads a format spec: "@" and a name fetches the file (".pft" added when the name
// has no '.') with path code 10 for the database; anything else is an inline text,
// cut at its first unquoted "/*". Inclusions are expanded in both: each is replaced
// by its file (name + ".pft"), at most 101 at each level; a 0x1C without a
// following 0x1D becomes ','. Bounds of our own: inclusions nested deeper than
// kMaxInclusionDepth, past kMaxInclusionsPerLoad in one load, or that would make
// the text longer than kMaxFormatTextBytes stay in the text, so that the run goes
// to the server.
std::string LoadFormatText(FormatHost& host, std::string_view database, std::string_view spec);

}  // namespace talum
