#pragma once
// What `talum print` and `talum mail` share: reading the document's options, the
// print run against the server, and the PDF writer the program lends them.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_connection.h"
#include "cli/record_selection.h"
#include "output/page_setup.h"
#include "output/print_run.h"

namespace talum {

// Writes a print document as a PDF file; returns "" when written, else what
// failed. The talum program lends one built on Qt (see talum/main.cpp); without
// one a PDF is refused.
using PdfWriter = std::string (*)(PrintKind kind, std::string_view document, const PageSetup& page,
                                  const std::string& path);
void UsePdfWriter(PdfWriter writer);
PdfWriter PdfWriterInUse();

// The help of the document's options, common to print and mail.
extern const char* const kDocumentUsage;

struct DocumentRequest {
  std::string database;
  RecordSelection records;
  std::string format_spec;  // "@NAME", or "@" for the format chosen per record; empty: the profile's brief format
  std::optional<PrintKind> kind;  // the document's kind, when the command wants one
  std::vector<std::string> headings;
  std::optional<int> paper;                  // --page with a paper's name
  std::optional<std::pair<double, double>> size;  // --page WxH (cm)
  bool landscape = false;
  std::optional<PageSetup> margins;  // only its four margins count
  std::optional<std::string> font;
};

// Takes every "--heading TEXT" out of `args` (the one option that may repeat).
std::vector<std::string> TakeHeadings(std::span<const std::string> args, std::vector<std::string>& headings);

// Reads the document's options (after ParseCommandLine); returns the complaint, or "".
std::string ReadDocumentRequest(const CommandLine& line, DocumentRequest& request);

// The page of the profile with the command line's choices over it.
PageSetup PageOfRequest(const DocumentRequest& request, const IniStore& profile);

// Registers, runs the print and reports what went wrong; kExitOk with the outcome,
// or the exit status. Progress goes to standard error on a terminal.
int RunPrintDocument(const CommandLine& line, const DocumentRequest& request, std::string_view command,
                     CliStreams streams, PrintOutcome& outcome, PageSetup& page, IniStore& profile);

}  // namespace talum
