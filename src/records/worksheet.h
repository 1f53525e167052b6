#pragma once
// Worksheets: server text files describing the fields of a database (".WS")
// or the elements of one field (".wss"), one block of lines per field or
// element. Line 0 of a block is the tag or the subfield code, line 1 the name,
// line 3 the help topic, line 4 the input mode, line 5 its parameter, line 7
// the help text.

#include <string>
#include <vector>

#include "records/answer_list.h"

namespace talum {

struct WorksheetEntry {
  std::string key;  // the tag, or the subfield code ("*" for the text before the first subfield)
  std::string name;
  std::string help_topic;
  std::string mode;       // may begin with "!": filled only through its picker
  std::string parameter;  // a menu, a dictionary, a subfield worksheet, a mask
  std::string help;
};

// A field worksheet: line 0 holds the page count P, the first 2P+1 lines are
// the pages, blocks of `block_lines` lines follow to the end (a last partial
// block counts, its missing lines empty).
std::vector<WorksheetEntry> ReadFieldWorksheet(const AnswerList& lines, int block_lines);
// An element worksheet: line 0 holds the count C, C blocks of `block_lines`
// lines follow; a count beyond the lines present reads the blocks there are.
std::vector<WorksheetEntry> ReadElementWorksheet(const AnswerList& lines, int block_lines);

}  // namespace talum
