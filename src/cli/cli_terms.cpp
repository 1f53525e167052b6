// talum terms DB START [--count N] [--back]
#include <iostream>

#include "cli/cli_connection.h"
#include "cli/cli_net_commands.h"
#include "net/commands.h"

namespace talum {

int RunTermsCommand(int argc, char** argv) {
  CommandLine line;
  const std::string error = ParseCommandLine(argc, argv, {"--count"}, {"--back"}, line);
  if (line.help) {
    std::cout << "usage: talum terms DB START [--count N] [--back]\n"
                 "Prints posting count<tab>term for the dictionary terms from START on\n"
                 "(backwards with --back; an empty START with --back reads the last terms).\n"
              << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty() || line.positional.size() != 2) {
    std::cerr << "talum terms: " << (error.empty() ? "needs DB and START" : error) << '\n';
    return kExitUsage;
  }
  int count = 20;
  if (!OptionNumber(line, "--count", 20, count, "terms")) return kExitUsage;
  const bool back = line.flags.contains("--back");
  const std::string& start = line.positional[1];

  ClientConnection connection(line.connection, "terms");
  if (const int status = connection.Open(); status != kExitOk) return status;
  AnswerList answer;
  const int result =
      back ? ReadTermsBackward(connection.Engine(), line.positional[0],
                               start.empty() ? LastTermMark() : start, count, answer)
           : ReadTerms(connection.Engine(), line.positional[0], start, count, answer);
  if (const int status = connection.Check(result, answer); status != kExitOk) return status;
  for (size_t i = 1; i < answer.size(); ++i) std::cout << answer[i].tag << '\t' << answer[i].text << '\n';
  return kExitOk;
}

}  // namespace talum
