/*
 * Picks the command by the first argument, hands it the remaining arguments and returns its exit
 * status; otherwise prints the command list. The one table kCommands drives both the lookup and
 * the listing, in the same order. With no arguments the list goes to standard error with status 2;
 * with --help, -h or help it goes to standard output with status 0. An unknown command gets one
 * line on standard error and status 2.
 */
#include <ostream>

#include "cli/cli_command.h"

namespace talum {
namespace {

struct CommandEntry {
  std::string_view name;
  CliCommand run;
  std::string_view summary;
};

// A new command needs an entry here to be callable at all. Its name must be at most 8 characters
// to fit the padding below.
constexpr CommandEntry kCommands[] = {
    {"format", RunFormatCommand, "run a format on records in the text form (offline, or with --server)"},
    {"search", RunSearchCommand, "search a database; hit count, then MFN and formatted text per hit"},
    {"terms", RunTermsCommand, "list dictionary terms with their posting counts"},
    {"read", RunReadCommand, "print records in the text form"},
    {"write", RunWriteCommand, "write records given in the text form"},
    {"file", RunFileCommand, "print a text file of the server"},
    {"export", RunExportCommand, "write records to a file: ISO 2709, text, MARCXML, RIS, BibTeX, CSV"},
    {"cite", RunCiteCommand, "print references to records in the form of GOST R 7.0.100-2018"},
    {"print", RunPrintCommand, "write formatted records as one RTF, HTML or PDF document"},
    {"mail", RunMailCommand, "send formatted records as one document by e-mail"},
};

void PrintUsage(std::ostream& out) {
  out << "Usage: talum <command> [arguments]\n"
         "       talum <command> --help\n\nCommands:\n";
  for (const CommandEntry& command : kCommands) {
    // Names are padded to 8 columns: "read" gets 4 spaces and "format" 2.
    out << "  " << command.name << std::string(8 - command.name.size(), ' ') << command.summary << "\n";
  }
  out << "\nExit status: 0 done; 1 errors in the work or an error code from the server;\n"
         "2 bad arguments or unreadable input; 3 the format needs a server and there\n"
         "is none (talum format without --server); 4 no exchange with the server.\n";
}

}  // namespace

int RunTalum(std::span<const std::string> args, CliStreams streams) {
  if (args.empty()) {
    PrintUsage(streams.err);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintUsage(streams.out);
    return kExitOk;
  }
  for (const CommandEntry& command : kCommands) {
    // The match is exact and case-sensitive. subspan(1) drops the command name, so each command's
    // ParseCommandLine sees only its own arguments.
    if (args[0] == command.name) return command.run(args.subspan(1), streams);
  }
  streams.err << "talum: unknown command \"" << args[0] << "\" (talum --help lists the commands)\n";
  return kExitUsage;
}

}  // namespace talum
