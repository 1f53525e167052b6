// talum file PATHCODE DB NAME
#include <iostream>

#include "cli/cli_connection.h"
#include "cli/cli_net_commands.h"
#include "net/commands.h"
#include "records/numbers.h"

namespace talum {

int RunFileCommand(int argc, char** argv) {
  CommandLine line;
  const std::string error = ParseCommandLine(argc, argv, {}, {}, line);
  if (line.help) {
    std::cout << "usage: talum file PATHCODE DB NAME\n"
                 "Prints a text file of the server (path code 0: common files, DB empty;\n"
                 "10: the files of database DB).\n"
              << kConnectionUsage;
    return kExitOk;
  }
  const auto path_code = line.positional.size() == 3 ? ParseInt(line.positional[0]) : std::nullopt;
  if (!error.empty() || !path_code) {
    std::cerr << "talum file: " << (error.empty() ? "needs PATHCODE (a number), DB and NAME" : error)
              << '\n';
    return kExitUsage;
  }

  ClientConnection connection(line.connection, "file");
  if (const int status = connection.Open(); status != kExitOk) return status;
  AnswerList lines;
  const int result =
      ReadServerFile(connection.Engine(), *path_code, line.positional[1], line.positional[2], lines);
  // A file's first line is text, not a return code.
  if (const int status = connection.Check(result, {}); status != kExitOk) return status;
  for (const TaggedLine& text : lines) std::cout << text.text << '\n';
  return kExitOk;
}

}  // namespace talum
