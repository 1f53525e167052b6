#pragma once
// The mapping table of a database (EXPMAP.TAB, path code 10): which formats give
// the elements the reference-manager and spreadsheet exports (RIS, BibTeX, CSV)
// are made of. One line per element: its name, blanks, a format-language text;
// every line the format writes is one value of the element. A name may stand on
// several lines: their values follow one another. Lines beginning with "*" and
// blank lines are comments. Libraries change the table, not the program.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/format_engine.h"
#include "records/answer_list.h"

namespace talum {

// The table's file among the database's settings.
constexpr std::string_view kExportMappingFile = "EXPMAP.TAB";

enum class ExportElement {
  kType,       // book, article, chapter, periodical (anything else: other)
  kAuthor,     // "Surname, I. O.", one value per author
  kEditor,
  kTitle,
  kContainer,  // the journal of an article, the book of a chapter
  kVolume,
  kIssue,
  kYear,
  kPublisher,
  kPlace,
  kIsbn,
  kIssn,
  kSeries,
  kPages,
  kLanguage,
  kSubject,
  kUrl,
  kNotes,
};
constexpr size_t kExportElementCount = static_cast<size_t>(ExportElement::kNotes) + 1;

// The names used in the table and as the CSV header, in the order above.
constexpr std::array<std::string_view, kExportElementCount> kExportElementNames = {
    "type",      "author", "editor", "title", "container", "volume",  "issue", "year", "publisher",
    "place",     "isbn",   "issn",   "series", "pages",    "language", "subject", "url", "notes"};

// The element a name stands for (ASCII letters in any case); nothing when unknown.
std::optional<ExportElement> ExportElementNamed(std::string_view name);

struct ExportMappingEntry {
  ExportElement element = ExportElement::kTitle;
  std::string format;  // as the file holds it

  bool operator==(const ExportMappingEntry&) const = default;
};

// Bounds on what one table may hold.
constexpr size_t kMaxMappingLines = 1000;

struct ExportMapping {
  std::vector<ExportMappingEntry> entries;
  std::vector<std::string> unknown_lines;  // lines naming no element, as written
  bool truncated = false;                  // lines past kMaxMappingLines were dropped
};

// Reads a table (lines ended by CR LF or LF).
ExportMapping ParseExportMapping(std::string_view text);

// The values of one record's elements.
struct MappedRecord {
  int32_t mfn = 0;
  std::array<std::vector<std::string>, kExportElementCount> values;

  const std::vector<std::string>& operator[](ExportElement element) const {
    return values[static_cast<size_t>(element)];
  }
  // The first value of the element, "" when it has none.
  std::string_view First(ExportElement element) const;
};

// The kinds of document the element "type" names: "book", "article", "chapter",
// "periodical" (letter case ignored); anything else, or no type, is kOther.
enum class DocumentKind { kBook, kArticle, kChapter, kPeriodical, kOther };
DocumentKind DocumentKindOf(const MappedRecord& record);

// Runs the table's formats on the record: every non-empty output line (trimmed)
// becomes a value. Returns 0, or the result code of the first format that failed
// (the values it wrote before failing are kept). `lines` is reused between calls.
int MapRecord(FormatEngine& engine, std::string_view database, const ExportMapping& mapping, AnswerList& record,
              MappedRecord& mapped, AnswerList& lines);

}  // namespace talum
