// talum export: writes records of a database to a file: ISO 2709, the text form,
// MARCXML, RIS, BibTeX or CSV.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "cli/cli_command.h"
#include "cli/cli_connection.h"
#include "cli/progress_line.h"
#include "cli/record_selection.h"
#include "cli/server_answers.h"
#include "format/format_engine.h"
#include "format/format_loader.h"
#include "net/commands.h"
#include "net/server_format_host.h"
#include "net/server_resources.h"
#include "output/export_run.h"
#include "output/export_sources.h"
#include "records/code_page.h"
#include "records/numbers.h"
#include "records/range_list.h"
#include "station/ini_key.h"
#include "station/profile_keys.h"

namespace talum {
namespace {

// Exports the records of one database to a local file in one of six forms. ReadRequest turns the
// command line into an ExportRequest. RunExportCommand opens the connection, resolves the MFN
// range, and fetches the optional field selection table and, for the reference-manager forms, the
// mapping table through a ServerFormatHost. It then builds an ExportRun and streams a selection
// source through it into the file. Report turns the ExportSummary into closing lines and an exit
// status, where a lost connection outranks the other failures.
constexpr std::string_view kHelp =
    "usage: talum export DB (--query EXPRESSION | --mfn FROM-TO | --mfns LIST)\n"
    "                       (--iso | --text | --marcxml | --ris | --bibtex | --csv)\n"
    "                       [--fst NAME] [--coding utf8|windows|dos]\n"
    "                       [--field-delimiter N] [--record-delimiter N] [--strict]\n"
    "                       -o FILE [connection options]\n"
    "\n"
    "Writes records of the database DB to FILE (an existing file is overwritten).\n"
    "\n"
    "  --query EXPRESSION   the records a search finds (\"?\" begins a sequential\n"
    "                       search of four lines, \"!\" a full-text search)\n"
    "  --mfn FROM-TO        the records of an MFN range (\"FROM-\" up to the last)\n"
    "  --mfns LIST          the records of a list: \"5,7,10-12\"\n"
    "  --iso                ISO 2709, records one after another\n"
    "  --text               the text form: \"#tag: value\" per field, \"*****\" after\n"
    "                       each record, lines ended by CR LF\n"
    "  --marcxml            MARCXML (MARC 21 slim): the fields as ISO 2709 would\n"
    "                       carry them, \"^\" opening subfields; UTF-8\n"
    "  --ris, --bibtex, --csv\n"
    "                       for reference managers and spreadsheets: the elements\n"
    "                       (author, title, year ...) the database's mapping table\n"
    "                       EXPMAP.TAB gives; UTF-8\n"
    "  --fst NAME           reshapes every record by the field selection table\n"
    "                       NAME.FST of the database; a table whose name occurs\n"
    "                       in the profile's list of MARC tables (PRMARCFORMAT of\n"
    "                       [MAIN], \"MARC\" when absent) makes a MARC export: \"^\"\n"
    "                       becomes byte 31, field 999 gives the leader data, the\n"
    "                       delimiters are 30 and 29\n"
    "  --coding C           utf8 (default), windows (Windows-1251), dos (CP866);\n"
    "                       characters the code page lacks become \"?\"\n"
    "  --field-delimiter N  byte N ends each ISO 2709 field (default 30)\n"
    "  --record-delimiter N byte N ends each ISO 2709 record (default 29)\n"
    "  --strict             do not write a record that the ISO 2709 limits would cut\n"
    "  -o FILE              the file to write\n"
    "\n"
    "ISO 2709 cuts a field at 9,998 bytes and leaves out the fields of a record\n"
    "past 99,999 bytes; the records so cut are named (MFNs) on standard error.\n"
    "Standard output gets the number of records written.\n"
    "\n"
    "Exit status: 0 done; 1 records refused by --strict, a table format failed, the\n"
    "server answered an error or the file could not be written (what was written\n"
    "stays); 2 bad arguments, an empty range or a missing table; 4 no exchange\n"
    "with the server was possible.\n"
    "\n";

// The checked command line: the database, which records to take, the settings the ExportRun gets,
// the FST name ("" for none), and the output path.
struct ExportRequest {
  std::string database;
  RecordSelection records;
  ExportSettings settings;
  std::string fst;
  std::string file;
};

// Leaves `delimiter` at its default when the option is absent and returns "". Otherwise the value
// must parse as a whole number from 0 to 255: "31" stores byte 31, while "300" or "x" returns a
// complaint and leaves the delimiter untouched.
std::string ParseDelimiter(const CommandLine& line, const std::string& name, char& delimiter) {
  const auto it = line.values.find(name);
  if (it == line.values.end()) return {};
  const auto code = ParseInt(it->second);
  if (!code || *code < 0 || *code > 255) return name + " takes a byte value 0-255, not \"" + it->second + "\"";
  delimiter = static_cast<char>(*code);
  return {};
}

// Reads the command line into `request`; returns the complaint, or "".
std::string ReadRequest(const CommandLine& line, ExportRequest& request) {
  if (line.positional.size() != 1) return "needs one DB";
  request.database = line.positional[0];
  // Returns a pointer into line.values, or null when the option is absent. The pointer is valid
  // only while `line` lives.
  const auto value = [&](const char* name) -> const std::string* {
    const auto it = line.values.find(name);
    return it == line.values.end() ? nullptr : &it->second;
  };
  if (std::string error = ReadRecordSelection(line, request.records); !error.empty()) return error;
  // Each flag present sets the form and bumps the count. The count, not the last flag set, decides
  // validity: "--iso --csv" gives 2 and is refused, and giving no flag gives 0.
  constexpr std::pair<const char*, ExportForm> kForms[] = {
      {"--iso", ExportForm::kIso2709}, {"--text", ExportForm::kText}, {"--marcxml", ExportForm::kMarcXml},
      {"--ris", ExportForm::kRis},     {"--bibtex", ExportForm::kBibTex}, {"--csv", ExportForm::kCsv}};
  int forms = 0;
  for (const auto& [flag, form] : kForms) {
    if (!line.flags.contains(flag)) continue;
    request.settings.form = form;
    ++forms;
  }
  if (forms != 1) return "give one of --iso, --text, --marcxml, --ris, --bibtex and --csv";
  if (const std::string* coding = value("--coding")) {
    std::string name = *coding;
    // The value is lowercased, so "UTF8" and "Dos" are accepted. Each byte is cast to unsigned
    // char before tolower, because passing a negative char to tolower is undefined.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "utf8") {
      request.settings.coding = ExportCoding::kUtf8;
    } else if (name == "windows") {
      request.settings.coding = ExportCoding::kWindows;
    } else if (name == "dos") {
      request.settings.coding = ExportCoding::kDos;
    } else {
      return "--coding takes utf8, windows or dos, not \"" + *coding + "\"";
    }
  }
  if (std::string error = ParseDelimiter(line, "--field-delimiter", request.settings.field_delimiter);
      !error.empty()) {
    return error;
  }
  if (std::string error = ParseDelimiter(line, "--record-delimiter", request.settings.record_delimiter);
      !error.empty()) {
    return error;
  }
  request.settings.strict = line.flags.contains("--strict");
  if (const std::string* fst = value("--fst")) request.fst = *fst;
  const std::string* file = value("-o");
  // "-o" with an empty value is refused the same way as a missing one.
  if (!file || file->empty()) return "needs -o FILE";
  request.file = *file;
  return {};
}

// "5, 17, 20" for the messages.
std::string MfnText(const std::vector<int32_t>& mfns) {
  std::string text;
  for (const int32_t mfn : mfns) {
    if (!text.empty()) text += ", ";
    text += std::to_string(mfn);
  }
  return text;
}

// "1 record", "2 records".
std::string Records(size_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

// The closing lines; returns the exit status.
int Report(const ExportRequest& request, const ExportSummary& summary, CliStreams streams) {
  int status = kExitOk;
  streams.out << Records(static_cast<size_t>(summary.written)) << " written to " << request.file << '\n';
  if (!summary.cut.empty()) {
    streams.err << "talum export: " << Records(summary.cut.size())
                << " cut to the ISO 2709 limits (a field cut at 9,998 bytes or the fields past "
                   "99,999 bytes left out): MFN "
                << MfnText(summary.cut) << '\n';
  }
  if (!summary.refused.empty()) {
    streams.err << "talum export: " << Records(summary.refused.size())
                << " not written (--strict): the ISO 2709 limits would cut them: MFN "
                << MfnText(summary.refused) << '\n';
    status = kExitErrors;
  }
  if (summary.format_failures > 0) {
    // Names the FST when one was given, otherwise the mapping file, since one of these two tables
    // is what the failing format came from.
    streams.err << "talum export: a format of "
                << (request.fst.empty() ? std::string(kExportMappingFile) : request.fst + ".FST") << " failed on "
                << Records(static_cast<size_t>(summary.format_failures)) << " (first MFN "
                << summary.first_format_failure_mfn << ", code " << summary.first_format_failure_code
                << "); their fields hold what it wrote up to the failure\n";
    status = kExitErrors;
  }
  if (summary.source_failure) {
    const SourceFailure& failure = *summary.source_failure;
    streams.err << "talum export: the request for " << failure.request << " failed ";
    if (failure.exchange != kExchangeOk) {
      streams.err << "(no exchange with the server)";
      status = kExitConnection;
    } else {
      streams.err << "(the server answered " << DescribeReturnCode(std::to_string(failure.return_code)) << ")";
      if (status == kExitOk) status = kExitErrors;
    }
    streams.err << "; the file holds the records written before it\n";
  }
  if (summary.write_failed) {
    streams.err << "talum export: writing " << request.file << " failed\n";
    if (status == kExitOk) status = kExitErrors;
  }
  return status;
}

}  // namespace

// Runs in a fixed order: parse the request, connect, resolve the range, load the tables, build the
// run, and only then create the file. Every failure up to that point returns before an existing
// output file is touched.
int RunExportCommand(std::span<const std::string> args, CliStreams streams) {
  CommandLine line;
  const std::string parse_error = ParseCommandLine(
      args, {"--query", "--mfn", "--mfns", "--fst", "--coding", "--field-delimiter", "--record-delimiter", "-o"},
      {"--iso", "--text", "--marcxml", "--ris", "--bibtex", "--csv", "--strict"}, line);
  if (line.help) {
    streams.out << kHelp << kConnectionUsage;
    return kExitOk;
  }
  ExportRequest request;
  // A parse error takes precedence, and ReadRequest runs only on a command line that parsed.
  const std::string error = parse_error.empty() ? ReadRequest(line, request) : parse_error;
  if (!error.empty()) return UsageError(streams, "export", error);

  ClientConnection connection(line.connection, "export", streams);
  if (const int status = connection.Open(); status != kExitOk) return status;
  ExchangeEngine& engine = connection.Engine();

  MfnRange range;
  // The range is resolved before any table is fetched, so an empty range ends the command without
  // more requests.
  if (const int status = ResolveMfnRange(connection, streams, "export", request.database, request.records, range);
      status != kExitOk) {
    return status;
  }

  // The objects form a chain: the format engine asks the host, and the host answers from the
  // server through the exchange engine and the resource cache.
  ServerResources resources(engine, connection.prompt());
  ServerFormatHost host(engine, resources);
  FormatEngine formats(host);
  std::optional<FstTable> fst;
  if (!request.fst.empty()) {
    // The loader calls this for NAME.FST and for each table an include line names, fetching each
    // from the database's settings on the server.
    fst = LoadFstTable(request.fst, [&](std::string_view name) {
      return std::string(host.GetServerText(kDatabaseSettings, request.database, std::string(name) + ".FST"));
    });
    // Any failed exchange while loading, including one for an include, ends the command with
    // kExitConnection, not with a missing-table error.
    if (host.failed_exchanges() > 0) {
      connection.Report("the table " + request.fst + ".FST, or a table it includes, could not be fetched");
      return kExitConnection;
    }
    // An empty result stands for both a missing table and an empty one, and either is treated as a
    // usage error.
    if (fst->entries.empty()) {
      connection.Report("the table " + request.fst + ".FST of " + request.database +
                        " is missing or holds no lines");
      return kExitUsage;
    }
    // Includes that were not expanded and lines cut past the limit only produce warnings, and the
    // export goes on with what loaded.
    for (const std::string& include : fst->skipped_includes) {
      streams.err << "talum export: " << request.fst << ".FST: the include line \"" << include
                  << "\" was not expanded (a missing table, a cycle, or too many includes)\n";
    }
    if (fst->truncated) {
      streams.err << "talum export: " << request.fst << ".FST: lines past " << kMaxFstLines << " were left out\n";
    }
    const IniStore profile = IniStore::Parse(connection.ProfileText());
    // Whether the export is a MARC one depends on the profile's PRMARCFORMAT list of [MAIN],
    // matched against the FST name.
    request.settings.marc = IsMarcTable(request.fst, Read(profile, profile::kPrMarcFormat));
  }

  std::optional<ExportMapping> mapping;
  // Only forms that use the mapping table fetch EXPMAP.TAB.
  if (UsesExportMapping(request.settings.form)) {
    const std::string file_name(kExportMappingFile);
    mapping = ParseExportMapping(host.GetServerText(kDatabaseSettings, request.database, file_name));
    // The host's failure count is cumulative, but an FST fetch failure has already returned above,
    // so any count here comes from the mapping fetch.
    if (host.failed_exchanges() > 0) {
      connection.Report("the mapping table " + file_name + " could not be fetched");
      return kExitConnection;
    }
    if (mapping->entries.empty()) {
      connection.Report("the mapping table " + file_name + " of " + request.database +
                        " is missing or maps nothing");
      return kExitUsage;
    }
    for (const std::string& unknown : mapping->unknown_lines) {
      // The line is converted with AnsiToUtf8 before it is printed.
      streams.err << "talum export: " << file_name << ": the line \"" << AnsiToUtf8(unknown)
                  << "\" names no element and was passed over\n";
    }
    if (mapping->truncated) {
      streams.err << "talum export: " << file_name << ": lines past " << kMaxMappingLines << " were left out\n";
    }
  }

  std::unique_ptr<ExportRun> run;
  // A setting ExportRun rejects throws runtime_error and becomes exit status 2. Because this
  // happens before the output file is opened, an existing file survives.
  try {
    run = std::make_unique<ExportRun>(formats, request.database, request.settings, fst ? &*fst : nullptr,
                                      mapping ? &*mapping : nullptr);
  } catch (const std::runtime_error& failure) {
    streams.err << "talum export: " << failure.what() << '\n';
    return kExitUsage;
  }
  // Truncates any existing file. From here on, whatever is written stays even if the run fails
  // part way.
  std::ofstream file(request.file, std::ios::binary | std::ios::trunc);
  if (!file) {
    streams.err << "talum export: cannot create " << request.file << '\n';
    return kExitUsage;
  }
  const std::unique_ptr<ExportSource> source = MakeSelectionSource(engine, request.database, request.records, range);
  ProgressLine progress(streams.err, "export");
  ExportSummary summary =
      run->Run(*source, file, [&](int64_t fetched, int64_t expected) { return progress(fetched, expected); });
  // Closing flushes the stream, so a write error that only shows on the final flush is still
  // caught by the state check that follows.
  file.close();
  if (!file) summary.write_failed = true;
  // The progress line is cleared before Report writes to standard error, so the closing lines are
  // not mixed into it.
  progress.Clear();
  return Report(request, summary, streams);
}

}  // namespace talum
