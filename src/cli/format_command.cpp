// talum format: runs a format on records given in the text form, offline with
// files from a folder, or with --server against a server.

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/cli_command.h"
#include "cli/cli_connection.h"
#include "cli/text_records.h"
#include "format/folder_format_host.h"
#include "format/format_engine.h"
#include "format/format_loader.h"
#include "format/zududa.h"
#include "net/server_format_host.h"
#include "net/server_resources.h"
#include "records/record.h"

namespace talum {
namespace {

// Runs a format over records read in the text form and prints each result, either offline from a
// folder of database files or against a server. CheckOptions validates the command line into
// Options, and PrepareFormat turns -e or -f into a PreparedFormat that is either a format name or
// a format text. FormatJob reads the records, gives each an MFN, formats it through a FormatEngine
// backed by a FormatHost, and prints the output. After each record, a StopCheck supplied by
// RunWithServer or RunOffline asks the host whether the run must end: for a failed exchange, or
// for a server request when none is available.
constexpr std::string_view kHelp =
    "Usage: talum format [--db NAME] [--files DIR] [--mfn N] (-e FORMAT | -f FILE) [RECORDS]\n"
    "       talum format --server --db NAME [connection options] [--mfn N]\n"
    "                    (-e FORMAT | -f FILE) [RECORDS]\n"
    "  both with [--workdir DIR] [--allow-programs [--libraries DIR]]\n"
    "\n"
    "Runs a format on each record and prints what it gives, for format authors and\n"
    "for checking formats without a server, or with one.\n"
    "\n"
    "  -e FORMAT    the format text, UTF-8; \"@name\" runs the format file name.pft\n"
    "  -f FILE      a format file, read as on the server: single-byte code page\n"
    "               (Windows-1251) unless it begins with \"!\", comments \"/*\" cut,\n"
    "               lines joined\n"
    "  --files DIR  the database's folder on the server: named formats and\n"
    "               inclusions are read from it (file names in any letter case)\n"
    "  --server     named formats and inclusions come from the server, and a format\n"
    "               that needs the server (REF, L, ...) runs there; needs --db and\n"
    "               the connection options below (not --files)\n"
    "  --db NAME    the database name the format sees (default: none)\n"
    "  --mfn N      the MFN of the first record; the k-th gets N+k-1 (default 1);\n"
    "               a record with a line \"MFN: n\" (as talum read prints) gets n\n"
    "  --workdir DIR  the work folder: &uf('+9D...') writes files there, '+9J'\n"
    "               reads and '+9K' deletes them (files directly in it only);\n"
    "               without it those keys do nothing\n"
    "  --allow-programs  lets &uf('+2...') start programs and, with --libraries,\n"
    "               &uf('+8...') call library entry points; off by default, as a\n"
    "               format must not take over the machine\n"
    "  --libraries DIR  the only folder '+8' loads libraries from\n"
    "  RECORDS      a file of records in the text form (default: standard input):\n"
    "               a line \"#tag: value\" per field, \"*****\" after each record;\n"
    "               CR LF or LF\n"
    "\n"
    "Output: each record's text, its line ends written as LF, then a LF. After a\n"
    "format error the partial text, then the line \"***Format error \" and the code\n"
    "(with --server also a negative code the server answered). Format errors of\n"
    "the external functions: 110 an impossible date (3B, 3C, 3J), 111 a number a\n"
    "key cannot work with (a day count or divisor that is no number, a division by\n"
    "zero, counter digits past 32 bits).\n"
    "\n"
    "Exit status: 0 done; 1 a format error in some record, or the server refused\n"
    "the registration; 2 bad arguments or an unreadable file; 3 the format needs\n"
    "the server (REF, L, an external function that asks for it, or an inclusion\n"
    "that could not be expanded) and --server was not given; 4 no exchange with the\n"
    "server.\n"
    "\n";

// `expression` and `format_file` point into the CommandLine's values, so an Options must not
// outlive the CommandLine it was filled from. An empty `records` means standard input.
struct Options {
  std::string database;
  std::string files;
  int first_mfn = 1;
  bool server = false;
  ExternalSettings external;
  const std::string* expression = nullptr;
  const std::string* format_file = nullptr;
  std::optional<std::string> records;
};

// Fills the options from the command line; the complaint, or "".
std::string CheckOptions(const CommandLine& line, Options& options) {
  auto value = [&line](std::string_view name) -> const std::string* {
    const auto it = line.values.find(name);
    return it == line.values.end() ? nullptr : &it->second;
  };
  options.expression = value("-e");
  options.format_file = value("-f");
  // Exactly one of -e and -f is allowed: both or neither is refused.
  if (options.expression && options.format_file) return "give one format: -e FORMAT or -f FILE";
  if (!options.expression && !options.format_file) return "give a format: -e FORMAT or -f FILE";
  if (line.positional.size() > 1) return "one RECORDS file at most";
  if (!line.positional.empty()) options.records = line.positional[0];
  std::string complaint;
  if (!OptionNumber(line, "--mfn", 1, 0, options.first_mfn, complaint)) return complaint;
  if (const std::string* db = value("--db")) options.database = *db;
  if (const std::string* files = value("--files")) options.files = *files;
  if (const std::string* work = value("--workdir")) options.external.work_folder = *work;
  if (const std::string* libraries = value("--libraries")) options.external.library_folder = *libraries;
  options.external.allow_programs = line.flags.contains("--allow-programs");
  options.server = line.flags.contains("--server");
  // --server rules out --files and needs --db, and connection options without --server are
  // refused.
  if (options.server) {
    if (!options.files.empty()) return "--files and --server exclude each other";
    if (options.database.empty()) return "--server needs --db NAME";
  } else if (line.connection_given) {
    return "the connection options go with --server";
  }
  // Only folders that were given are checked. The error_code overload of is_directory does not
  // throw, and a path that does not exist fails the check as well.
  const std::pair<const char*, std::string> folders[] = {{"--files", options.files},
                                                         {"--workdir", options.external.work_folder.string()},
                                                         {"--libraries", options.external.library_folder.string()}};
  for (const auto& [option, folder] : folders) {
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      return std::string(option) + " " + folder + " is not a folder";
    }
  }
  return {};
}

// The format as the engine takes it: a name, or a text.
struct PreparedFormat {
  std::optional<std::string> name;
  std::string text;
};

// The complaint when the format file is unreadable, or "".
std::string PrepareFormat(const Options& options, PreparedFormat& format) {
  if (options.expression) {
    const std::string& text = *options.expression;
    // "-e @brief" becomes the name "brief", and a bare "@" gives an empty name. Any other text
    // gets a leading "!", the mark the help gives for a format text that is not in the single-byte
    // code page, since -e text is UTF-8. An empty -e becomes just "!".
    if (!text.empty() && text.front() == '@') {
      format.name = text.substr(1);
    } else {
      format.text = "!" + text;
    }
    return {};
  }
  const std::string& path = *options.format_file;
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  // A folder can open as a stream on some systems, so it is refused explicitly.
  if (!in || std::filesystem::is_directory(path, ec)) return "cannot read the format file " + path;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return "cannot read the format file " + path;
  AnswerList lines = SplitLines(buffer.str());
  StripFormatComments(lines);
  format.text = JoinLines(lines);
  return {};
}

// The text with its line ends (CR LF, CR or LF) written as LF.
void WriteLines(std::string_view text, std::ostream& out) {
  for (size_t start = 0; start < text.size();) {
    const size_t cr = std::min(text.find('\r', start), text.size());
    out.write(text.data() + start, static_cast<std::streamsize>(cr - start));
    if (cr == text.size()) break;
    out.put('\n');
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
}

// Why a run stops after a record: the exit status and the reason, or nothing.
struct Stop {
  int status = kExitOk;
  std::string_view reason;
};
using StopCheck = std::function<Stop()>;

// Keeps references to the Options and PreparedFormat, so both must outlive the job. The
// constructor registers `functions_` with the engine once both members are built. `next_mfn_` is
// initialized from `options_`, which works only because `options_` is declared before it.
class FormatJob {
 public:
  FormatJob(const Options& options, const PreparedFormat& format, CliStreams streams, FormatHost& host,
            StopCheck stop)
      : options_(options),
        format_(format),
        streams_(streams),
        engine_(host),
        functions_(options.external),
        stop_(std::move(stop)) {
    engine_.SetExternalFunctions(&functions_);
  }

  // Reads the records and formats each; returns the exit status.
  int Run(std::istream& in, const std::string& source) {
    TextRecordReader reader(in);
    AnswerList record;
    for (int mfn;;) {
      switch (reader.Next(record, mfn)) {
        case TextRecordReader::Result::kRecord:
          if (const int status = Format(record, mfn); status != kExitOk) return status;
          break;
        case TextRecordReader::Result::kEnd:
          return errors_ ? kExitErrors : kExitOk;
        case TextRecordReader::Result::kMalformed:
          streams_.err << "talum format: " << MalformedTextLine(source, reader.LineNumber()) << "\n";
          return kExitUsage;
        case TextRecordReader::Result::kUnreadable:
          streams_.err << "talum format: cannot read " << source << "\n";
          return kExitUsage;
      }
    }
  }

 private:
  // Formats one record and prints it; kExitOk, or why the run stops.
  int Format(AnswerList& record, int given_mfn) {
    // A record's own MFN wins over the counter, but the counter advances either way. With --mfn
    // 10, records without an MFN, with "MFN: 50", and without an MFN get 10, 50 and 12.
    record[1].tag = given_mfn > 0 ? given_mfn : next_mfn_;
    ++next_mfn_;
    ++count_;
    std::string output;
    const int code = format_.name ? engine_.FormatNamed(record, options_.database, *format_.name, output)
                                  : engine_.FormatText(record, options_.database, format_.text, output);
    // The stop check runs after formatting and before printing, so the record that triggered the
    // stop produces no output.
    if (const Stop stop = stop_(); stop.status != kExitOk) {
      streams_.err << "talum format: record " << count_ << " (MFN " << record[1].tag << "): " << stop.reason
                   << "\n";
      return stop.status;
    }
    WriteLines(output, streams_.out);
    streams_.out << '\n';
    // A format error does not stop the run. The partial output comes first, then the error line,
    // and the exit status becomes kExitErrors at the end.
    if (code != 0) {
      streams_.out << "***Format error " << code << '\n';
      errors_ = true;
    }
    return kExitOk;
  }

  const Options& options_;
  const PreparedFormat& format_;
  CliStreams streams_;
  FormatEngine engine_;
  Zududa functions_;
  StopCheck stop_;
  int next_mfn_ = options_.first_mfn;
  int count_ = 0;
  bool errors_ = false;
};

// Registers, runs the job with the server's files and the server fallback, and
// unregisters.
int RunWithServer(const CommandLine& line, const Options& options, const PreparedFormat& format,
                  CliStreams streams, std::istream& in, const std::string& source) {
  ClientConnection connection(line.connection, "format", streams);
  if (const int status = connection.Open(); status != kExitOk) return status;
  ServerResources resources(connection.Engine(), connection.prompt());
  ServerFormatHost host(connection.Engine(), resources);
  // The check fires on the first failed exchange, ending the run with kExitConnection.
  FormatJob job(options, format, streams, host, [&host] {
    return host.failed_exchanges() > 0 ? Stop{kExitConnection, "the exchange with the server failed"} : Stop{};
  });
  return job.Run(in, source);
}

int RunOffline(const Options& options, const PreparedFormat& format, CliStreams streams, std::istream& in,
               const std::string& source) {
  FolderFormatHost host(options.files);
  // Any request the folder host could not serve without a server ends the run with
  // kExitNeedsServer.
  FormatJob job(options, format, streams, host, [&host] {
    return host.server_requests() > 0
               ? Stop{kExitNeedsServer, "the format needs the server, and there is none here (see --server)"}
               : Stop{};
  });
  return job.Run(in, source);
}

}  // namespace

int RunFormatCommand(std::span<const std::string> args, CliStreams streams) {
  CommandLine line;
  const std::string error =
      ParseCommandLine(args, {"--db", "--files", "--mfn", "--workdir", "--libraries", "-e", "-f"},
                       {"--server", "--allow-programs"}, line);
  if (line.help) {
    streams.out << kHelp << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty()) return UsageError(streams, "format", error);
  Options options;
  if (const std::string complaint = CheckOptions(line, options); !complaint.empty()) {
    return UsageError(streams, "format", complaint);
  }
  PreparedFormat format;
  if (const std::string complaint = PrepareFormat(options, format); !complaint.empty()) {
    streams.err << "talum format: " << complaint << "\n";
    return kExitUsage;
  }
  std::ifstream file;
  // A RECORDS argument of "-" reads standard input.
  const bool from_file = options.records && *options.records != "-";
  if (from_file) {
    file.open(*options.records, std::ios::binary);
    if (!file) {
      streams.err << "talum format: cannot read the records file " << *options.records << "\n";
      return kExitUsage;
    }
  }
  // `in` refers either to the local ifstream or to standard input. The file stays open until the
  // run returns.
  std::istream& in = from_file ? file : streams.in;
  const std::string source = from_file ? *options.records : "standard input";
  return options.server ? RunWithServer(line, options, format, streams, in, source)
                        : RunOffline(options, format, streams, in, source);
}

}  // namespace talum
