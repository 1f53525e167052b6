#pragma once
// The sequential search dialog's rules: the condition of the format language
// that keeps a record, built from a field test or a typed condition, and the
// sequential expression that runs it over a range of MFNs, within an earlier
// query's hits when one is chosen.

#include <optional>
#include <string>

namespace talum {

// What the reader chose in the dialog.
struct SequentialChoice {
  enum class Test { kPresence, kScan, kValue };
  enum Comparison { kEqual, kNotEqual, kGreater, kGreaterOrEqual, kLess, kLessOrEqual, kRange };

  std::string free_condition;  // as typed; when not empty it is the condition
  int tag = 0;                 // the chosen field
  char subfield = 0;           // its chosen subfield code, 0 for none
  std::string field_name;
  Test test = Test::kPresence;
  bool absent = false;         // presence test: absent instead of present
  std::string scan_text;
  bool numbers = true;         // value test: compare as numbers, else as texts
  int comparison = kRange;
  int bounds = 0;              // range: 0 both in, 1 both out, 2 lower in, 3 upper in
  std::string value1, value2;
  bool all_occurrences = false;
  std::string lowest, highest;  // the MFN range read
};

// An earlier query the scan is limited to: its expression with its references
// expanded, and its description.
struct SequentialBase {
  std::string expression;
  std::string description;
};

// Messages the description is made of.
struct SequentialTexts {
  std::string caption;       // "Последовательный поиск"
  std::string present, absent, scan, range, in_result_of;
};

struct BuiltSequential {
  enum class Outcome {
    kBuilt,
    kNothing,   // no condition (no field and nothing typed, an empty scan text, missing values)
    kBadValue,  // a number that is none, or a text holding both literal quotes
  };
  Outcome outcome = Outcome::kNothing;
  std::string expression;   // "?" format, lowest, highest, base expression
  std::string description;
};

// The format language's literal for a text value: between apostrophes, or
// between backquotes when it holds an apostrophe; nothing when it holds both.
std::optional<std::string> FormatTextLiteral(const std::string& value);

// Builds the search. A typed condition loses one leading "?" and leading
// blanks; "|T " ahead of it limits it to records with field T. A chosen
// earlier sequential search is joined, condition and base, with the new one
// (its condition is kept whole).
BuiltSequential BuildSequentialSearch(const SequentialChoice& choice, const std::optional<SequentialBase>& base,
                                      const SequentialTexts& texts);

}  // namespace talum
