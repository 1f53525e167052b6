#pragma once
// The commands of the `talum` program. Each takes its arguments (after the
// command name) and the three standard streams, and returns the exit status.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace talum {

struct CliStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Standard input is a terminal: questions of the server link may be asked on it.
  bool interactive = false;
};

using CliCommand = int (*)(std::span<const std::string> args, CliStreams streams);

// Exit statuses of every command.
constexpr int kExitOk = 0;
constexpr int kExitErrors = 1;       // the work found errors, or the server answered an error code
constexpr int kExitUsage = 2;        // bad arguments or unreadable input
constexpr int kExitNeedsServer = 3;  // talum format: the format needs a server and there is none
constexpr int kExitConnection = 4;   // no exchange with the server was possible

// `talum <command> ...`, `talum --help`.
int RunTalum(std::span<const std::string> args, CliStreams streams);

// talum format [options] (-e FORMAT | -f FILE) [RECORDS]  (format_command.cpp)
int RunFormatCommand(std::span<const std::string> args, CliStreams streams);
// talum search DB EXPRESSION [--format F] [--first N] [--count N]
int RunSearchCommand(std::span<const std::string> args, CliStreams streams);
// talum terms DB START [--count N] [--back]
int RunTermsCommand(std::span<const std::string> args, CliStreams streams);
// talum read DB MFN...
int RunReadCommand(std::span<const std::string> args, CliStreams streams);
// talum write DB [RECORDS]
int RunWriteCommand(std::span<const std::string> args, CliStreams streams);
// talum file PATHCODE DB NAME
int RunFileCommand(std::span<const std::string> args, CliStreams streams);

// talum cite DB MFN... [--format F]  (cli_cite.cpp)
int RunCiteCommand(std::span<const std::string> args, CliStreams streams);

// talum export DB (--query E | --mfn FROM-TO | --mfns LIST) (--iso | --text | ...) ... -o FILE
// (export_command.cpp)
int RunExportCommand(std::span<const std::string> args, CliStreams streams);
// talum print DB (--query E | --mfn FROM-TO | --mfns LIST) [--format NAME] ... -o FILE
// (print_command.cpp)
int RunPrintCommand(std::span<const std::string> args, CliStreams streams);
// talum mail DB (--query E | --mfn FROM-TO | --mfns LIST) ... --to ADDRESS --subject TEXT
// (mail_command.cpp)
int RunMailCommand(std::span<const std::string> args, CliStreams streams);

}  // namespace talum
