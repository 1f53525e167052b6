/*
 * Reads a mapping table and applies it to records. ParseExportMapping splits the text into lines,
 * drops blanks and "*" comments, and matches each line's first word to an element name regardless
 * of letter case. MapRecord then runs each entry's format on a record and gathers the trimmed,
 * non-empty output lines as that element's values, in table order.
 */
#include "output/export_mapping.h"

#include "records/record.h"
#include "records/text_functions.h"

namespace talum {
namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::optional<ExportElement> ExportElementNamed(std::string_view name) {
  // A name's index in kExportElementNames is its element's value, since the names are listed in
  // the enum's order.
  for (size_t i = 0; i < kExportElementCount; ++i) {
    if (EqualsNoCase(name, kExportElementNames[i])) return static_cast<ExportElement>(i);
  }
  return std::nullopt;
}

ExportMapping ParseExportMapping(std::string_view text) {
  ExportMapping mapping;
  size_t start = 0;
  // A last line without a newline is still read, and a trailing newline adds no empty line,
  // because start then reaches the text's size.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '*') continue;
    // Only lines that count (entries and unknown names) fill the cap. With 1000 such lines already
    // read, the next one sets truncated and ends the parse.
    if (mapping.entries.size() + mapping.unknown_lines.size() >= kMaxMappingLines) {
      mapping.truncated = true;
      break;
    }
    // A line without blanks is all name, which leaves the format empty.
    const size_t name_end = std::min(trimmed.size(), trimmed.find_first_of(kBlanks));
    const auto element = ExportElementNamed(trimmed.substr(0, name_end));
    if (!element) {
      mapping.unknown_lines.emplace_back(trimmed);
      continue;
    }
    std::string_view format = trimmed.substr(name_end);
    // When the rest is all blanks, find_first_not_of gives npos and the whole rest is removed.
    format.remove_prefix(std::min(format.size(), format.find_first_not_of(kBlanks)));
    mapping.entries.push_back({*element, std::string(format)});
  }
  return mapping;
}

std::string_view MappedRecord::First(ExportElement element) const {
  const std::vector<std::string>& list = (*this)[element];
  return list.empty() ? std::string_view() : std::string_view(list.front());
}

DocumentKind DocumentKindOf(const MappedRecord& record) {
  const std::string_view type = Trim(record.First(ExportElement::kType));
  if (EqualsNoCase(type, "book")) return DocumentKind::kBook;
  if (EqualsNoCase(type, "article")) return DocumentKind::kArticle;
  if (EqualsNoCase(type, "chapter")) return DocumentKind::kChapter;
  if (EqualsNoCase(type, "periodical")) return DocumentKind::kPeriodical;
  return DocumentKind::kOther;
}

int MapRecord(FormatEngine& engine, std::string_view database, const ExportMapping& mapping, AnswerList& record,
              MappedRecord& mapped, AnswerList& lines) {
  mapped.mfn = RecMfn(record);
  // Values are cleared on every call so the same MappedRecord can be reused.
  for (std::vector<std::string>& values : mapped.values) values.clear();
  int first_failure = 0;
  for (const ExportMappingEntry& entry : mapping.entries) {
    // Clearing before each format keeps one entry's output out of another element's values.
    lines.clear();
    const int code = engine.FormatRecordByText(record, database, entry.format, lines);
    if (code != 0 && first_failure == 0) first_failure = code;
    std::vector<std::string>& values = mapped.values[static_cast<size_t>(entry.element)];
    for (const TaggedLine& line : lines) {
      const std::string_view value = Trim(line.text);
      if (!value.empty()) values.emplace_back(value);
    }
  }
  return first_failure;
}

}  // namespace talum
