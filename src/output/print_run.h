#pragma once
// The print run: the records of a source, formatted by the server with a display
// format, become one document (RTF or HTML, print_document.h) with the heading
// lines and a summary made by a local format run. Both the print dialog and
// `talum print` drive it; what happens to the document (a file, paper, e-mail)
// is theirs.
//
// Memory: the source holds one portion of formatted records at a time; the body
// grows by each record's text as it comes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/format_engine.h"
#include "output/export_run.h"
#include "output/export_source.h"
#include "output/export_sources.h"
#include "output/page_setup.h"
#include "output/print_document.h"

namespace talum {

// The summary format of the profile.
namespace profile {
inline constexpr TextKey kItogPft{"MAIN", "ITOGPFT", "itog"};
}  // namespace profile

// The format a print asks the server for: "@" and the chosen entry's text up to
// its first blank; the bare "@" when nothing is chosen or the last entry is.
std::string PrintFormatSpec(std::string_view entry, bool last_entry);

struct PrintSettings {
  std::string database;
  std::vector<std::string> headings;  // up to three lines; empty ones are left out
  PageSetup page;
  std::string summary_format{profile::kItogPft.fallback};  // a format file of the database
  // The document's kind when the caller wants one (a file named by its kind);
  // otherwise the first record's text tells.
  std::optional<PrintKind> kind;
};

struct PrintOutcome {
  PrintKind kind = PrintKind::kHtml;
  std::string document;   // UTF-8; RtfFileText / HtmlFileText make the file of it
  int64_t counted = 0;    // records handled, whether their text was empty or not
  int64_t printed = 0;    // records whose text went into the body
  bool cancelled = false;
  int summary_code = 0;   // the summary format's result code
  std::optional<SourceFailure> source_failure;  // a request ended the collection early
};

// The summary: a new record whose field 991 holds `counted`, run through the
// format `name` of the database; its lines joined. A failing format leaves what
// it wrote followed by "***Format error " and the code.
std::string PrintSummary(FormatEngine& formats, std::string_view database, std::string_view name, int64_t counted,
                         int* code = nullptr);

// The whole run: the records' texts, each with its line breaks decoded and a
// non-empty one followed by its separator (RecordSeparator), go straight into the
// document after its head; every record counts, empty or not. A text of the other
// kind than the document's (a format chosen per record) is put into the
// document's kind first (print_text_kinds.h). `progress` is
// called after each record; false ends the run there (nothing is composed). The
// source must already ask for the print format (MakePrintSource).
PrintOutcome RunPrint(FormatEngine& formats, ExportSource& source, const PrintSettings& settings,
                      const ExportProgress& progress = {});

// Makes a source ask for the print format and keep the records whose text is empty.
void MakePrintSource(ServerExportSource& source, std::string format_spec);

}  // namespace talum
