// talum search DB EXPRESSION [--format F] [--first N] [--count N]
#include <iostream>

#include "cli/cli_connection.h"
#include "cli/cli_net_commands.h"
#include "net/commands.h"

namespace talum {

int RunSearchCommand(int argc, char** argv) {
  CommandLine line;
  const std::string error =
      ParseCommandLine(argc, argv, {"--format", "--first", "--count"}, {}, line);
  if (line.help) {
    std::cout << "usage: talum search DB EXPRESSION [--format F] [--first N] [--count N]\n"
                 "Prints the hit count, then MFN<tab>formatted text for each hit returned.\n"
                 "An expression beginning with \"?\" runs a sequential search (four lines:\n"
                 "condition, first MFN, last MFN, expression), one beginning with \"!\" a\n"
                 "full-text search.\n"
              << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty() || line.positional.size() != 2) {
    std::cerr << "talum search: " << (error.empty() ? "needs DB and EXPRESSION" : error) << '\n';
    return kExitUsage;
  }
  int first = 1, count = 0;
  if (!OptionNumber(line, "--first", 1, first, "search") ||
      !OptionNumber(line, "--count", 0, count, "search")) {
    return kExitUsage;
  }
  const std::string format = line.values.contains("--format") ? line.values["--format"] : "";

  ClientConnection connection(line.connection, "search");
  if (const int status = connection.Open(); status != kExitOk) return status;
  AnswerList answer;
  const int result = RunSearchQuery(connection.Engine(), line.positional[0], line.positional[1],
                                    count, first, format, answer);
  if (const int status = connection.Check(result, answer); status != kExitOk) return status;
  std::cout << (answer.size() > 1 ? answer[1].text : "0") << '\n';
  for (size_t i = 2; i < answer.size(); ++i) std::cout << answer[i].tag << '\t' << answer[i].text << '\n';
  return kExitOk;
}

}  // namespace talum
