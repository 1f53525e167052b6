// talum file PATHCODE DB NAME [--raw]
#include <ostream>

#include "cli/cli_command.h"
#include "cli/cli_connection.h"
#include "net/commands.h"
#include "records/code_page.h"
#include "records/numbers.h"

namespace talum {

// Needs exactly three positional arguments, with a number first; anything else is a usage error
// before any connection is opened.
int RunFileCommand(std::span<const std::string> args, CliStreams streams) {
  CommandLine line;
  const std::string error = ParseCommandLine(args, {}, {"--raw"}, line);
  if (line.help) {
    streams.out << "Usage: talum file PATHCODE DB NAME [--raw]\n"
                   "Prints a text file of the server (path code 0: common files, DB empty;\n"
                   "10: the files of database DB) in UTF-8; --raw prints its bytes as served,\n"
                   "in the server's single-byte code page.\n"
                << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty()) return UsageError(streams, "file", error);
  // The size is tested first so that positional[0] is read only when all three exist. For example,
  // "talum file 10 IBIS" gets a usage error.
  const auto path_code = line.positional.size() == 3 ? ParseInt(line.positional[0]) : std::nullopt;
  if (!path_code) return UsageError(streams, "file", "needs PATHCODE (a number), DB and NAME");

  ClientConnection connection(line.connection, "file", streams);
  if (const int status = connection.Open(); status != kExitOk) return status;
  AnswerList lines;
  const int result = ReadServerFile(connection.Engine(), *path_code, line.positional[1], line.positional[2], lines);
  // A file's first line is text, not a return code.
  if (const int status = connection.Check(result, {}); status != kExitOk) return status;
  const bool raw = line.flags.contains("--raw");
  // Each line is converted from the server's single-byte code page to UTF-8 unless --raw is given,
  // and each ends with '\n'.
  for (const TaggedLine& text : lines) streams.out << (raw ? text.text : AnsiToUtf8(text.text)) << '\n';
  return kExitOk;
}

}  // namespace talum
