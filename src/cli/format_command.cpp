// talum format: runs a format on records given in the text form, offline.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "cli/cli_command.h"
#include "format/folder_format_host.h"
#include "format/format_engine.h"
#include "format/format_loader.h"
#include "format/zududa.h"
#include "records/numbers.h"
#include "records/record.h"
#include "records/text_export_form.h"

namespace talum {
namespace {

constexpr int kExitNeedsServer = 3;

constexpr std::string_view kHelp =
    "Usage: talum format [--db NAME] [--files DIR] [--mfn N] [--workdir DIR]\n"
    "                    [--allow-programs [--libraries DIR]] (-e FORMAT | -f FILE) [RECORDS]\n"
    "\n"
    "Runs a format on each record and prints what it gives, for format authors and\n"
    "for checking formats without a server.\n"
    "\n"
    "  -e FORMAT    the format text, UTF-8; \"@name\" runs the format file name.pft\n"
    "  -f FILE      a format file, read as on the server: single-byte code page\n"
    "               (Windows-1251) unless it begins with \"!\", comments \"/*\" cut,\n"
    "               lines joined\n"
    "  --files DIR  the database's folder on the server: named formats and\n"
    "               inclusions are read from it (file names in any letter case)\n"
    "  --db NAME    the database name the format sees (default: none)\n"
    "  --mfn N      the MFN of the first record; the k-th gets N+k-1 (default 1)\n"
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
    "format error the partial text, then the line \"***Format error \" and the code.\n"
    "\n"
    "Format errors of the external functions: 110 an impossible date (3B, 3C, 3J),\n"
    "111 a number a key cannot work with (a day count or divisor that is no number,\n"
    "a division by zero, counter digits past 32 bits).\n"
    "\n"
    "Exit status: 0 done; 1 a format error in some record; 2 bad arguments or an\n"
    "unreadable file; 3 the format needs the server (REF, L, an external function\n"
    "that asks for it, or an inclusion that could not be expanded).\n";

struct Options {
  std::string database;
  std::string files;
  ExternalSettings external;
  int32_t first_mfn = 1;
  std::optional<std::string> expression;
  std::optional<std::string> format_file;
  std::optional<std::string> records;
};

// Fills the options; returns the complaint about the arguments, or "".
std::string ParseOptions(std::span<const std::string> args, Options& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takes_value = arg == "--db" || arg == "--files" || arg == "--mfn" || arg == "--workdir" ||
                             arg == "--libraries" || arg == "-e" || arg == "-f";
    if (takes_value && i + 1 >= args.size()) return arg + " needs a value";
    if (arg == "--db") {
      options.database = args[++i];
    } else if (arg == "--files") {
      options.files = args[++i];
    } else if (arg == "--workdir") {
      options.external.work_folder = args[++i];
    } else if (arg == "--libraries") {
      options.external.library_folder = args[++i];
    } else if (arg == "--allow-programs") {
      options.external.allow_programs = true;
    } else if (arg == "--mfn") {
      const auto mfn = ParseInt(args[++i]);
      if (!mfn || *mfn < 0) return "--mfn needs a number of 0 or more, not \"" + args[i] + "\"";
      options.first_mfn = *mfn;
    } else if (arg == "-e" || arg == "-f") {
      if (options.expression || options.format_file) return "give one format: -e FORMAT or -f FILE";
      (arg == "-e" ? options.expression : options.format_file) = args[++i];
    } else if (arg.size() > 1 && arg.front() == '-') {
      return "unknown option " + arg;
    } else if (options.records) {
      return "one RECORDS file at most";
    } else {
      options.records = arg;
    }
  }
  if (!options.expression && !options.format_file) return "give a format: -e FORMAT or -f FILE";
  return {};
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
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

class FormatJob {
 public:
  FormatJob(const Options& options, CliStreams streams)
      : options_(options), streams_(streams), host_(options.files), engine_(host_), functions_(options.external) {
    engine_.SetExternalFunctions(&functions_);
  }

  // Prepares the format; the complaint when its file is unreadable, or "".
  std::string Prepare() {
    if (options_.expression) {
      const std::string& text = *options_.expression;
      if (!text.empty() && text.front() == '@') {
        name_ = text.substr(1);
      } else {
        format_ = "!" + text;
      }
      return {};
    }
    std::string file_text;
    if (!ReadWholeFile(*options_.format_file, file_text)) return "cannot read the format file " + *options_.format_file;
    AnswerList lines = SplitLines(file_text);
    StripFormatComments(lines);
    format_ = JoinLines(lines);
    return {};
  }

  // Formats one record; false when the run must stop (the server was needed).
  bool Format(AnswerList& record) {
    record[1].tag = mfn_++;
    ++count_;
    std::string output;
    const int code = name_ ? engine_.FormatNamed(record, options_.database, *name_, output)
                           : engine_.FormatText(record, options_.database, format_, output);
    if (host_.server_requests() > 0) {
      streams_.err << "talum format: record " << count_ << " (MFN " << record[1].tag
                   << "): the format needs the server, and there is none here\n";
      return false;
    }
    WriteLines(output, streams_.out);
    streams_.out << '\n';
    if (code != 0) {
      streams_.out << "***Format error " << code << '\n';
      errors_ = true;
    }
    return true;
  }

  // Reads the records and formats each; returns the exit status.
  int Run(std::istream& in, const std::string& source) {
    AnswerList record;
    RecNew(record);
    bool pending = false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      switch (ReadTextFormLine(line, record)) {
        case TextFormLine::kField:
          pending = true;
          break;
        case TextFormLine::kRecordEnd:
          if (!Format(record)) return kExitNeedsServer;
          RecNew(record);
          pending = false;
          break;
        case TextFormLine::kBlank:
          break;
        case TextFormLine::kMalformed:
          streams_.err << "talum format: " << source << ":" << number
                       << ": not a line of the text form (\"#tag: value\" or \"*****\")\n";
          return kExitUsage;
      }
    }
    if (in.bad()) {
      streams_.err << "talum format: cannot read " << source << "\n";
      return kExitUsage;
    }
    if (pending && !Format(record)) return kExitNeedsServer;
    return errors_ ? kExitErrors : kExitOk;
  }

 private:
  const Options& options_;
  CliStreams streams_;
  FolderFormatHost host_;
  FormatEngine engine_;
  Zududa functions_;
  std::optional<std::string> name_;
  std::string format_;
  int32_t mfn_ = options_.first_mfn;
  int count_ = 0;
  bool errors_ = false;
};

}  // namespace

int RunFormatCommand(std::span<const std::string> args, CliStreams streams) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      streams.out << kHelp;
      return kExitOk;
    }
  }
  Options options;
  if (const std::string complaint = ParseOptions(args, options); !complaint.empty()) {
    streams.err << "talum format: " << complaint << " (talum format --help)\n";
    return kExitUsage;
  }
  const std::pair<const char*, std::string> folders[] = {{"--files", options.files},
                                                         {"--workdir", options.external.work_folder.string()},
                                                         {"--libraries", options.external.library_folder.string()}};
  for (const auto& [option, folder] : folders) {
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      streams.err << "talum format: " << option << " " << folder << " is not a folder\n";
      return kExitUsage;
    }
  }
  FormatJob job(options, streams);
  if (const std::string complaint = job.Prepare(); !complaint.empty()) {
    streams.err << "talum format: " << complaint << "\n";
    return kExitUsage;
  }
  if (!options.records || *options.records == "-") return job.Run(streams.in, "standard input");
  std::ifstream records(*options.records, std::ios::binary);
  if (!records) {
    streams.err << "talum format: cannot read the records file " << *options.records << "\n";
    return kExitUsage;
  }
  return job.Run(records, *options.records);
}

}  // namespace talum
