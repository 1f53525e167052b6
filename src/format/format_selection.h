#pragma once
// The format-selection table of a database (its file is named by the profile key
// PFTOPT, "pft.opt" by default) and the choice of a record's format by it: the
// full display of the workstation shows each record in the format the table
// gives for it, and talumd formats a record that way when it is asked for the
// bare format "@".

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/answer_list.h"

namespace talum {

class FormatEngine;

// The format asked of the server for each record in the format its database's
// table chooses for it.
inline constexpr std::string_view kFormatChosenPerRecord = "@";

// For a record, a value (a field's value, or the output of a format) picks its
// format.
struct FormatSelectionTable {
  int tag = -1;             // the field whose value selects; -1 when `expression` computes it
  std::string expression;   // "@NAME" (a format file of the database) or a format text
  int width = 0;            // width of the value column
  std::vector<std::pair<std::string, std::string>> choices;  // value, format name (upper case)

  bool empty() const { return choices.empty(); }
};

// Line 1 a field tag or the expression, line 2 the width W, then one line per
// choice up to a line without a blank or beginning with "*": the value before
// the first blank and, from character W + 2 on, the format name. Fewer than
// three lines, or no choice, give an empty table. The lines are in the
// single-byte code page; the table holds UTF-8.
FormatSelectionTable ReadFormatSelectionTable(const AnswerList& ansi_lines);

// Whether a table pattern matches a value, both in the single-byte code page:
// the pattern is at least as long as the value, every pattern character is "+"
// or the value's character (letter case ignored), and the pattern goes on with
// "+" only beyond the value's end.
bool FormatPatternMatches(std::string_view pattern_ansi, std::string_view value_ansi);

// The value that selects the record's format: the first occurrence of the
// table's field, or the output of its expression ("@NAME" runs the format file
// NAME.PFT of the database, anything else is a format text), in the single-byte
// code page and cut to the table's width.
std::string FormatSelectingValue(const FormatSelectionTable& table, AnswerList& record, std::string_view database,
                                 FormatEngine& engine);

// The format name the table gives for the record: the database's name when
// there is no table; else the format of the first pair whose pattern matches,
// or empty when none does.
std::string ChooseFormatByTable(const FormatSelectionTable& table, AnswerList& record, std::string_view database,
                                FormatEngine& engine);

}  // namespace talum
