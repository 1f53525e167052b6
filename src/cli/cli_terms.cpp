// talum terms DB START [--count N] [--back]
#include <ostream>

#include "cli/cli_command.h"
#include "cli/cli_connection.h"
#include "net/commands.h"

namespace talum {

int RunTermsCommand(std::span<const std::string> args, CliStreams streams) {
  CommandLine line;
  const std::string error = ParseCommandLine(args, {"--count"}, {"--back"}, line);
  if (line.help) {
    streams.out << "Usage: talum terms DB START [--count N] [--back]\n"
                   "Prints posting count<tab>term for --count dictionary terms (20) from START on\n"
                   "(backwards with --back; an empty START with --back reads the last terms).\n"
                << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty()) return UsageError(streams, "terms", error);
  if (line.positional.size() != 2) return UsageError(streams, "terms", "needs DB and START");
  int count = 20;
  std::string complaint;
  if (!OptionNumber(line, "--count", 20, 1, count, complaint)) return UsageError(streams, "terms", complaint);
  const bool back = line.flags.contains("--back");
  const std::string& start = line.positional[1];

  ClientConnection connection(line.connection, "terms", streams);
  if (const int status = connection.Open(); status != kExitOk) return status;
  AnswerList answer;
  const int result = back ? ReadTermsBackward(connection.Engine(), line.positional[0],
                                              start.empty() ? LastTermMark() : start, count, answer)
                          : ReadTerms(connection.Engine(), line.positional[0], start, count, answer);
  if (const int status = connection.Check(result, answer); status != kExitOk) return status;
  for (size_t i = 1; i < answer.size(); ++i) streams.out << answer[i].tag << '\t' << answer[i].text << '\n';
  return kExitOk;
}

}  // namespace talum
