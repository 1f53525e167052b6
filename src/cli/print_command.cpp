// talum print: the document of the print dialog (RTF, HTML or PDF) of records of
// a database; and what talum mail shares with it.

#include "cli/print_command.h"

#include <fstream>
#include <iostream>

#include "cli/progress_line.h"
#include "cli/server_answers.h"
#include "format/format_engine.h"
#include "format/format_selection.h"
#include "net/server_format_host.h"
#include "net/server_resources.h"
#include "station/profile_keys.h"

namespace talum {
namespace {

// Null until UsePdfWriter lends a writer; RunPrintCommand refuses a .pdf file while it is null.
PdfWriter pdf_writer = nullptr;

// Printed on --help, followed by kDocumentUsage, the -o line and the connection options.
constexpr std::string_view kHelp =
    "usage: talum print DB (--query EXPRESSION | --mfn FROM-TO | --mfns LIST)\n"
    "                      [--format NAME] [--heading TEXT]... [page options]\n"
    "                      -o FILE [connection options]\n"
    "\n"
    "Writes the records of the database DB, formatted by the server with the\n"
    "format NAME, as one document with the heading lines and the summary, as the\n"
    "workstation prints them. FILE's extension names the kind: .rtf (records of an\n"
    "RTF format), .html or .htm (records of an HTML format), .pdf (either); with\n"
    "--format @ records of the other kind are put into the file's. An existing\n"
    "file is overwritten.\n"
    "\n";

// A file's kind by its extension, in any letter case.
enum class FileKind { kRtf, kHtml, kPdf, kOther };

FileKind KindOfFile(const std::string& path) {
  // Searching for both '.' and '/' makes a dot inside a directory name not count: for "out.d/list"
  // the last hit is '/', so the kind is kOther, while "Report.RTF" gives "RTF", which is lowered
  // to kRtf.
  const size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return FileKind::kOther;
  std::string extension = path.substr(dot + 1);
  // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "rtf") return FileKind::kRtf;
  if (extension == "html" || extension == "htm") return FileKind::kHtml;
  if (extension == "pdf") return FileKind::kPdf;
  return FileKind::kOther;
}

// Binary mode writes the bytes without newline translation, and trunc replaces any existing file;
// the stream state is read after close, so a failed open, write or close each give false.
bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

// "L,R,T,B" in centimetres.
bool ParseMargins(const std::string& text, PageSetup& page) {
  // The order of the pointers is the order of the text, "L,R,T,B".
  double* const fields[] = {&page.left, &page.right, &page.top, &page.bottom};
  size_t start = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = text.find(',', start);
    // Each of the first three values must be followed by a comma and the fourth by none: "3,1.5,2"
    // fails at the third value and "3,1.5,2,2,1" at the fourth.
    if ((comma == std::string::npos) != (i == 3)) return false;
    // For the last value comma is npos, and substr clamps the count, so the rest of the text is
    // taken.
    const auto value = ParseCentimetres(std::string_view(text).substr(start, comma - start));
    // On failure some fields may already be written; the caller's PageSetup is then discarded.
    if (!value) return false;
    *fields[i] = *value;
    // After the fourth value start wraps to 0, but the loop ends there.
    start = comma + 1;
  }
  return true;
}

}  // namespace

// Shared by print and mail, so it documents only the document's options.
const char* const kDocumentUsage =
    "  --query EXPRESSION   the records a search finds (\"?\" begins a sequential\n"
    "                       search of four lines, \"!\" a full-text search)\n"
    "  --mfn FROM-TO        the records of an MFN range (\"FROM-\" up to the last)\n"
    "  --mfns LIST          the records of a list: \"5,7,10-12\"\n"
    "  --format NAME        the database's format file NAME.pft (default: the\n"
    "                       profile's brief format); @ prints each record in the\n"
    "                       format the database's format-selection table chooses\n"
    "                       for it, as the workstation's full display shows it\n"
    "  --heading TEXT       a heading line, bold and centred (up to three)\n"
    "  --page SIZE          A4, A5, A6, Folio, Quarto or WIDTHxHEIGHT in cm\n"
    "                       (default: the profile's page setup, else A4)\n"
    "  --landscape          the paper turned\n"
    "  --margins L,R,T,B    the margins in cm (default 3,1.5,2,2)\n"
    "  --font NAME          the font of the document\n"
    "\n"
    "The summary at the end is the profile's summary format (ITOGPFT of [MAIN],\n"
    "\"itog\") run on a record whose field 991 holds the number of records.\n";

// Called once by a program that can write PDF; the pointer is then used by every later print.
void UsePdfWriter(PdfWriter writer) { pdf_writer = writer; }
PdfWriter PdfWriterInUse() { return pdf_writer; }

// Headings are pulled out before ParseCommandLine because they repeat:
// {"DB","--heading","A","--heading","B","-o","x.rtf"} gives headings {A, B} and rest {DB, -o,
// x.rtf}. From "--" on, everything passes through untouched, "--" included, and a trailing
// "--heading" with no value stays in rest.
std::vector<std::string> TakeHeadings(std::span<const std::string> args, std::vector<std::string>& headings) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (args[i] == "--heading" && i + 1 < args.size()) {
      headings.push_back(args[++i]);
      continue;
    }
    rest.push_back(args[i]);
  }
  return rest;
}

// Checks run in order and the first complaint is returned, so request may be partly filled when
// the result is not empty.
std::string ReadDocumentRequest(const CommandLine& line, DocumentRequest& request) {
  if (line.positional.size() != 1) return "needs one DB";
  request.database = line.positional[0];
  if (std::string error = ReadRecordSelection(line, request.records); !error.empty()) return error;
  // TakeHeadings collects any number of headings, so the limit is enforced here.
  if (request.headings.size() > 3) return "--heading is given more than three times";
  const auto value = [&](const char* name) -> const std::string* {
    const auto it = line.values.find(name);
    return it == line.values.end() ? nullptr : &it->second;
  };
  if (const std::string* format = value("--format")) {
    if (format->empty()) return "--format needs a format's name, or @";
    // A bare name becomes "@NAME" ("brief" gives "@brief"); a value already starting with '@', "@"
    // included, is kept as is.
    request.format_spec = format->front() == '@' ? *format : "@" + *format;
  }
  if (const std::string* page = value("--page")) {
    // A paper name is tried first, in any letter case; only then is the value read as
    // WIDTHxHEIGHT.
    if (const auto paper = PaperByNameNoCase(*page)) {
      request.paper = *paper;
    } else {
      // For "21x29.7" x is 2, width 21 and height 29.7; without an x the height is missing and the
      // value is refused, as are zero or negative sides such as "0x10".
      const size_t x = page->find_first_of("xX");
      const auto width = ParseCentimetres(std::string_view(*page).substr(0, x));
      const auto height =
          x == std::string::npos ? std::nullopt : ParseCentimetres(std::string_view(*page).substr(x + 1));
      if (!width || !height || *width <= 0 || *height <= 0)
        return "--page takes A4, A5, A6, Folio, Quarto or WIDTHxHEIGHT in cm, not \"" + *page + "\"";
      request.size.emplace(*width, *height);
    }
  }
  request.landscape = line.flags.contains("--landscape");
  if (const std::string* margins = value("--margins")) {
    // Only the four margins of this PageSetup are copied later, by PageOfRequest.
    PageSetup page;
    if (!ParseMargins(*margins, page)) return "--margins takes L,R,T,B in cm, not \"" + *margins + "\"";
    request.margins = page;
  }
  if (const std::string* font = value("--font")) request.font = *font;
  return {};
}

// Starts from the profile's page setup and lays the command line's choices over it, so an option
// given overrides the profile and an option left out keeps it.
PageSetup PageOfRequest(const DocumentRequest& request, const IniStore& profile) {
  PageSetup page;
  LoadPageSetup(profile, {}, "", page);
  if (request.paper) {
    // Landscape is reset before a named paper is chosen, so only --landscape, applied below, turns
    // it.
    page.landscape = false;
    ChoosePaper(page, *request.paper);
  } else if (request.size) {
    page.paper = kCustomPaper;
    page.width = request.size->first;
    page.height = request.size->second;
    // A custom size carries its own orientation: 30x20 counts as landscape, 20x30 as portrait.
    page.landscape = page.width > page.height;
  }
  // Applied after the paper or size, so --landscape has the last word on orientation.
  if (request.landscape) SetOrientation(page, true);
  if (request.margins) {
    page.left = request.margins->left;
    page.right = request.margins->right;
    page.top = request.margins->top;
    page.bottom = request.margins->bottom;
  }
  if (request.font) page.font = *request.font;
  return page;
}

// The steps depend on each other: the profile comes from the open connection, and the page and the
// default format come from the profile, which is why page and profile are handed back through the
// caller's references as well as used here.
int RunPrintDocument(const CommandLine& line, const DocumentRequest& request, std::string_view command,
                     CliStreams streams, PrintOutcome& outcome, PageSetup& page, IniStore& profile) {
  ClientConnection connection(line.connection, command, streams);
  if (const int status = connection.Open(); status != kExitOk) return status;
  ExchangeEngine& engine = connection.Engine();
  profile = IniStore::Parse(connection.ProfileText());
  page = PageOfRequest(request, profile);

  MfnRange range;
  // Acts only for --mfn; it reports its own failure, so the status is returned without another
  // message.
  if (const int status = ResolveMfnRange(connection, streams, command, request.database, request.records, range);
      status != kExitOk) {
    return status;
  }
  std::unique_ptr<ServerExportSource> source = MakeSelectionSource(engine, request.database, request.records, range);
  // Without --format the profile's brief format name is used, prefixed with "@" in the same way as
  // --format NAME.
  const std::string format =
      request.format_spec.empty() ? "@" + Read(profile, profile::kBriefPft) : request.format_spec;
  MakePrintSource(*source, format);

  // The format engine reaches the server through host and resources, all over the connection's
  // engine; all of them live until this function returns.
  ServerResources resources(engine, connection.prompt());
  ServerFormatHost host(engine, resources);
  FormatEngine formats(host);
  PrintSettings settings;
  settings.database = request.database;
  settings.headings = request.headings;
  settings.page = page;
  settings.summary_format = Read(profile, profile::kItogPft);
  settings.kind = request.kind;
  ProgressLine progress(streams.err, command);
  // ProgressLine always returns true, so the progress callback never stops the run.
  outcome = RunPrint(formats, *source, settings,
                     [&](int64_t fetched, int64_t expected) { return progress(fetched, expected); });
  // Erases the progress line before any report goes to standard error.
  progress.Clear();
  if (outcome.source_failure) {
    const SourceFailure& failure = *outcome.source_failure;
    // No exchange at all counts as a connection failure; an answer with a return code counts as an
    // error, with the code described.
    if (failure.exchange != kExchangeOk) {
      connection.Report("the request for " + failure.request + " failed (no exchange with the server)");
      return kExitConnection;
    }
    connection.Report("the request for " + failure.request + " failed (the server answered " +
                      DescribeReturnCode(std::to_string(failure.return_code)) + ")");
    return kExitErrors;
  }
  // A failed summary is only reported here and the status stays kExitOk; the caller sees
  // outcome.summary_code and decides the exit status itself.
  if (outcome.summary_code != 0) {
    connection.Report("the summary format " + settings.summary_format + " failed with code " +
                      std::to_string(outcome.summary_code));
  }
  return kExitOk;
}

// Every step below is taken only while no complaint has been found: parse the options, check -o
// and its kind, run the print, check the outcome against the file's kind, then write the file.
int RunPrintCommand(std::span<const std::string> all_args, CliStreams streams) {
  DocumentRequest request;
  const std::vector<std::string> args = TakeHeadings(all_args, request.headings);
  CommandLine line;
  // "--heading" is not in the list because TakeHeadings has already removed it.
  std::string error = ParseCommandLine(args,
                                       {"--query", "--mfn", "--mfns", "--format", "--page", "--margins", "--font", "-o"},
                                       {"--landscape"}, line);
  // Help is printed even when parsing has already produced a complaint.
  if (line.help) {
    streams.out << kHelp << kDocumentUsage << "  -o FILE              the file to write\n\n" << kConnectionUsage;
    return kExitOk;
  }
  if (error.empty()) error = ReadDocumentRequest(line, request);
  const auto file = line.values.find("-o");
  if (error.empty() && (file == line.values.end() || file->second.empty())) error = "needs -o FILE";
  // KindOfFile runs only when -o was found, since an error is set otherwise.
  const FileKind kind = error.empty() ? KindOfFile(file->second) : FileKind::kOther;
  if (error.empty() && kind == FileKind::kOther) error = "-o FILE must end in .rtf, .html, .htm or .pdf";
  if (error.empty() && kind == FileKind::kPdf && !pdf_writer) error = "this talum cannot write PDF";
  if (!error.empty()) return UsageError(streams, "print", error);
  // The reference is valid here: with no complaint, -o was found and is not empty.
  const std::string& path = file->second;
  // With the format chosen per record the records may be of either kind: the
  // file's kind is the document's, and records of the other kind are put into it.
  if (request.format_spec == kFormatChosenPerRecord && kind != FileKind::kPdf)
    request.kind = kind == FileKind::kRtf ? PrintKind::kRtf : PrintKind::kHtml;

  // These three are filled by RunPrintDocument and used for the checks and for writing.
  PrintOutcome outcome;
  PageSetup page;
  IniStore profile;
  if (const int status = RunPrintDocument(line, request, "print", streams, outcome, page, profile);
      status != kExitOk) {
    return status;
  }
  // With nothing printed an RTF or HTML file is refused, while a PDF is still handed to the
  // writer.
  if (outcome.printed == 0 && kind != FileKind::kPdf) {
    streams.err << "talum print: no record gave any text with the format\n";
    return kExitErrors;
  }
  // The kind the server's format produced must match the file's; naming the wrong extension is a
  // usage error.
  if (kind == FileKind::kRtf && outcome.kind != PrintKind::kRtf) {
    streams.err << "talum print: the format gives HTML, not RTF: name an .html or .pdf file\n";
    return kExitUsage;
  }
  if (kind == FileKind::kHtml && outcome.kind != PrintKind::kHtml) {
    streams.err << "talum print: the format gives RTF, not HTML: name an .rtf or .pdf file\n";
    return kExitUsage;
  }
  std::string failure;
  if (kind == FileKind::kPdf) {
    // pdf_writer is not null here, because a missing writer was refused before the run.
    failure = pdf_writer(outcome.kind, outcome.document, page, path);
  } else {
    // The RTF text takes only the page's font, while the HTML text takes the whole page.
    const std::string text = kind == FileKind::kRtf ? RtfFileText(outcome.document, page.font)
                                                    : HtmlFileText(outcome.document, page);
    if (!WriteFile(path, text)) failure = "cannot write " + path;
  }
  if (!failure.empty()) {
    streams.err << "talum print: " << failure << '\n';
    return kExitErrors;
  }
  streams.out << outcome.counted << (outcome.counted == 1 ? " record" : " records") << " printed to " << path
              << '\n';
  // A failed summary still leaves the file written but makes the exit status kExitErrors.
  return outcome.summary_code == 0 ? kExitOk : kExitErrors;
}

}  // namespace talum
