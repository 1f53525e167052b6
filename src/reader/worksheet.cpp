/*
 * Parses a field's worksheet into elements and reads the strings those elements use: file and
 * dictionary references, one-line option menus and the subfield values of a record field.
 * ReadWorksheet maps each ten-line block from ReadElementWorksheet to a WorksheetElement.
 * ElementValues splits a field occurrence into one value per element, ComposeFieldValue joins them
 * back, and StoreFieldValue writes the result into the record. DistributePickedValue spreads a
 * picked value over those per-element values, and FormattedTermValue chooses the line of a
 * formatted dictionary answer.
 */
#include "reader/worksheet.h"

#include <algorithm>

#include "records/code_page.h"
#include "records/numbers.h"
#include "records/record.h"
#include "records/worksheet.h"

namespace talum {
namespace {

// Lines per element block in the worksheet file.
constexpr int kBlockLines = 10;

// A line past the end reads as empty, so a menu whose last code has no caption line still gives an
// option.
std::string Line(const AnswerList& lines, size_t index) {
  return index < lines.size() ? lines[index].text : std::string();
}

// Always gives one part more than there are separators: "a,,b" gives "a", "" and "b", and an empty
// text gives one empty part, so parts[0] always exists for callers.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::optional<std::vector<WorksheetElement>> ReadWorksheet(const AnswerList& lines) {
  // An empty file gives nothing. A file whose blocks give no elements gives an empty list, which
  // TWSSForm::Load also treats as missing.
  if (lines.empty()) return std::nullopt;
  std::vector<WorksheetElement> elements;
  for (const WorksheetEntry& entry : ReadElementWorksheet(lines, kBlockLines)) {
    // Blocks after the first kMaxWorksheetElements are dropped.
    if (elements.size() == kMaxWorksheetElements) break;
    WorksheetElement element;
    // Only the key's first character counts; an empty key reads as "*", the text before the first
    // subfield.
    element.code = entry.key.empty() ? '*' : entry.key.front();
    element.name = entry.name;
    // A help topic that does not parse falls back to kDefaultHelpTopic.
    element.help_topic = ParseInt(entry.help_topic).value_or(kDefaultHelpTopic);
    std::string_view mode = entry.mode;
    // A leading "!" marks an element whose value comes only from its picker: "!2" gives
    // picker_only and mode 2. A mode that does not parse gives kModeText.
    if (mode.starts_with('!')) {
      element.picker_only = true;
      mode.remove_prefix(1);
    }
    element.mode = ParseInt(mode).value_or(kModeText);
    element.parameter = entry.parameter;
    element.help = entry.help;
    elements.push_back(std::move(element));
  }
  return elements;
}

FileReference ReadFileReference(std::string_view parameter) {
  // Parts after the third are ignored. For "menu.mnu\SYS\2" the result is file "menu.mnu", common
  // set, separator "2" and sort column 2.
  const std::vector<std::string> parts = Split(parameter, '\\');
  FileReference reference;
  reference.file = parts[0];
  // The location counts as common wherever "SYS" appears in it, in any letter case.
  if (parts.size() > 1) reference.common = Utf8UpperCase(parts[1]).find("SYS") != std::string::npos;
  if (parts.size() > 2) {
    reference.separator = parts[2];
    // The third part is kept both ways: as the separator for trees and as the sort column for
    // menus. Anything but 1 or 2 leaves menu order.
    const int32_t column = ParseInt(parts[2]).value_or(0);
    reference.sort_column = column == 1 || column == 2 ? column : 0;
  }
  return reference;
}

DictionaryReference ReadDictionaryReference(std::string_view parameter, std::string_view worksheet_database) {
  const std::vector<std::string> parts = Split(parameter, ',');
  DictionaryReference reference;
  // An empty DB part falls back to the worksheet's database; both are upper-cased.
  reference.database = Utf8UpperCase(parts[0]);
  if (reference.database.empty()) reference.database = Utf8UpperCase(worksheet_database);
  if (parts.size() > 1) reference.prefix = parts[1];
  // The format may hold commas of its own.
  if (parts.size() > 2) {
    // The format is everything after the second comma, cut from the raw parameter so its own
    // commas survive: "DB,K=,v1,v2" gives format "v1,v2".
    const size_t first = parameter.find(',');
    reference.format = std::string(parameter.substr(parameter.find(',', first + 1) + 1));
  }
  return reference;
}

std::vector<Option> ReadOptions(std::string_view one_line_menu) {
  AnswerList lines;
  // The menu arrives with kOneLineCr and kOneLineLf as its line breaks, the form LoadWorksheet
  // joins it into.
  SplitLinesInto(one_line_menu, lines, kOneLineCr, kOneLineLf);
  std::vector<Option> options;
  // Lines come in pairs, code then caption. The loop stops at a code line of "*****" or at
  // kMaxOptions.
  for (size_t i = 0; i < lines.size() && options.size() < kMaxOptions; i += 2) {
    if (lines[i].text == "*****") break;
    Option option{lines[i].text, Line(lines, i + 1)};
    // An empty caption shows the code instead.
    if (option.caption.empty()) option.caption = option.code;
    options.push_back(std::move(option));
  }
  return options;
}

std::vector<std::string> ElementValues(const AnswerList& record, int tag, int occurrence,
                                       const std::vector<WorksheetElement>& elements) {
  // A missing occurrence gives an empty value for every element, so the result always matches
  // elements in size, which the form's per-row indexing relies on.
  const int field = RecFindField(record, tag, occurrence);
  std::vector<std::string> values;
  for (const WorksheetElement& element : elements)
    values.push_back(field < 0 ? std::string() : RecFieldValue(record, field, std::string(1, element.code)));
  return values;
}

std::string ComposeFieldValue(const std::vector<WorksheetElement>& elements, const std::vector<std::string>& values) {
  std::string value;
  for (size_t i = 0; i < elements.size() && i < values.size(); ++i) {
    // Empty values add nothing, not even their code. Values go in element order: elements a and b
    // with values "x" and "y" give "^ax^by".
    if (values[i].empty()) continue;
    if (elements[i].code != '*') value += std::string("^") + elements[i].code;
    value += values[i];
  }
  return value;
}

void StoreFieldValue(AnswerList& record, int tag, int occurrence, std::string_view value) {
  const int field = RecFindField(record, tag, occurrence);
  // An existing occurrence is set to the value even when it is empty; a missing one is added only
  // when there is something to add.
  if (field >= 0) {
    RecSetField(record, field, value);
  } else if (!value.empty()) {
    RecInsertField(record, tag, 0, value);
  }
}

void DistributePickedValue(const std::vector<WorksheetElement>& elements, std::vector<std::string>& values,
                           size_t current, std::string picked) {
  // Subfields are matched by code in either letter case. Each one found is taken out of picked, so
  // what remains is what no element claimed.
  for (size_t k = 0; k < elements.size() && k < values.size(); ++k) {
    const char code = elements[k].code;
    if (code == '*') continue;
    // ASCII-only case mapping of the code, with the upper case tried first; other characters stay
    // as they are.
    const char upper = static_cast<char>(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code);
    const char lower = static_cast<char>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
    for (const char tried : {upper, lower}) {
      if (picked.find(std::string("^") + tried) == std::string::npos) continue;
      values[k] = SubfieldValue(picked, tried);
      picked = RemoveSubfield(picked, tried);
      break;
    }
  }
  // The unclaimed remainder overwrites the current element. When everything was claimed, the
  // current element keeps what the loop gave it.
  if (!picked.empty() && current < values.size()) values[current] = picked;
}

std::string FormattedTermValue(const AnswerList& answer) {
  if (answer.size() < 2) return {};
  AnswerList lines;
  SplitLinesInto(answer[1].text, lines, kOneLineCr, kOneLineLf);
  if (lines.size() < 3) return {};
  // The number comes from the server's text: only a line that is there is read.
  const int b = HashField(lines[0].text, 2);
  if (b >= 0 && static_cast<size_t>(b) + 2 <= lines.size()) return lines[static_cast<size_t>(b) + 1].text;
  return lines[2].text;
}

}  // namespace talum
