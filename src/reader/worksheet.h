#pragma once
// The worksheet of one field: a server text file whose first line is the number
// of elements N, then N blocks of ten lines (subfield code or "*", name, -, help
// topic, input mode optionally preceded by "!", mode parameter, -, help text,
// -, -), read from its lines in UTF-8 (reader/worksheet_files.h converts them).
// Also the references its mode parameters hold, the element values of a
// record's field occurrence and the field value composed from them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"

namespace talum {

// The most elements a worksheet may hold: a field has one subfield per code.
inline constexpr size_t kMaxWorksheetElements = 128;
inline constexpr int kDefaultHelpTopic = 5301;
// The most options a mode 7 element offers.
inline constexpr size_t kMaxOptions = 10;

enum WorksheetMode {
  kModeText = 0,
  kModeMenu = 1,
  kModeDictionary = 2,
  kModeMemo = 4,
  kModeTree = 6,
  kModeOptions = 7,
  kModeMasked = 9,
};

struct WorksheetElement {
  char code = '*';         // "*": the field's text before its first subfield
  std::string name;
  int help_topic = kDefaultHelpTopic;
  int mode = kModeText;
  bool picker_only = false;
  std::string parameter;
  std::string help;
};

// The elements, or nothing for an empty file. N is capped at the blocks the
// file holds and at kMaxWorksheetElements; a line missing at the end of a
// block reads as empty.
std::optional<std::vector<WorksheetElement>> ReadWorksheet(const AnswerList& lines);

// A menu or tree reference of a mode parameter: file name, then optionally a
// backslash and a location ("SYS" in it, letter case ignored: the common files),
// then a backslash and a sort column (menus, 1 or 2) or a separator (trees).
struct FileReference {
  std::string file;
  bool common = false;
  int sort_column = 0;    // 0: menu order
  std::string separator;  // trees only
};
FileReference ReadFileReference(std::string_view parameter);

// A dictionary reference of mode 2: DB, PREFIX and FORMAT separated by commas;
// DB upper case, the worksheet's database when empty.
struct DictionaryReference {
  std::string database;
  std::string prefix;
  std::string format;
};
DictionaryReference ReadDictionaryReference(std::string_view parameter, std::string_view worksheet_database);

// The options of a mode 7 element from its menu in the one-line form (bytes 31
// and 30 for CR and LF), up to the line "*****", at most kMaxOptions: code and
// caption (the text, or the code when the text is empty).
struct Option {
  std::string code;
  std::string caption;
};
std::vector<Option> ReadOptions(std::string_view one_line_menu);

// The value of each element in the field occurrence of the record.
std::vector<std::string> ElementValues(const AnswerList& record, int tag, int occurrence,
                                       const std::vector<WorksheetElement>& elements);
// "^" and the code (nothing for "*") and the value, for every element with a
// value, in order.
std::string ComposeFieldValue(const std::vector<WorksheetElement>& elements, const std::vector<std::string>& values);
// Replaces the occurrence (an empty value deletes it) or appends the field.
void StoreFieldValue(AnswerList& record, int tag, int occurrence, std::string_view value);

// A picked value holding subfields of other elements fills those elements; what
// remains goes to the current one when not empty.
void DistributePickedValue(const std::vector<WorksheetElement>& elements, std::vector<std::string>& values,
                           size_t current, std::string picked);

// The value a formatted dictionary term gives (mode 2 with FORMAT): the answer
// of the term read with the format; its line 1 split at the line separators;
// with three lines or more, b is the number between the second and third "#"
// of the first, and the value is line b + 1 when it exists, else line 2.
// Empty in every other case.
std::string FormattedTermValue(const AnswerList& answer);

}  // namespace talum
