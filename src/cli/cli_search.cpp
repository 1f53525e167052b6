// talum search DB EXPRESSION [--format F] [--first N] [--count N]
#include <ostream>

#include "cli/cli_command.h"
#include "cli/cli_connection.h"
#include "cli/server_answers.h"
#include "net/commands.h"
#include "station/ini_store.h"
#include "station/profile_keys.h"

namespace talum {

// Runs one search under one registration and prints the hit count, then one line per hit returned.
// Every option is checked before connecting. The default format comes from the profile, so it can
// be chosen only after Open.
int RunSearchCommand(std::span<const std::string> args, CliStreams streams) {
  CommandLine line;
  const std::string error = ParseCommandLine(args, {"--format", "--first", "--count"}, {}, line);
  if (line.help) {
    streams.out << "Usage: talum search DB EXPRESSION [--format F] [--first N] [--count N]\n"
                   "Prints the hit count, then MFN<tab>formatted text for each hit returned\n"
                   "(--count hits from hit --first on; 0, the default, for all the server gives).\n"
                   "An expression beginning with \"?\" runs a sequential search (four lines: a\n"
                   "format giving 1 for the records to keep, e.g. !if v920='J' then '1' else\n"
                   "'0' fi, first MFN, last MFN, expression), one beginning with \"!\" a\n"
                   "full-text search. F is a format text, or @name for a format file of the\n"
                   "database; without --format the profile's brief format (BriefPft) is used.\n"
                   "Line breaks of the formatted text are printed as line breaks.\n"
                << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty()) return UsageError(streams, "search", error);
  // Exactly two positional arguments, so an expression with spaces must be quoted as one argument.
  if (line.positional.size() != 2) return UsageError(streams, "search", "needs DB and EXPRESSION");
  int first = 1, count = 0;
  std::string complaint;
  // The || stops at the first bad option, so complaint holds only that one; --count is not checked
  // when --first is bad.
  if (!OptionNumber(line, "--first", 1, 1, first, complaint) ||
      !OptionNumber(line, "--count", 0, 0, count, complaint)) {
    return UsageError(streams, "search", complaint);
  }
  std::string format = ServerFormatOption(line);

  ClientConnection connection(line.connection, "search", streams);
  if (const int status = connection.Open(); status != kExitOk) return status;
  // Uses the profile's BriefPft value with "@" in front, that is, as the name of a format file.
  if (format.empty()) format = "@" + Read(IniStore::Parse(connection.ProfileText()), profile::kBriefPft);
  AnswerList answer;
  // RunSearchQuery takes count before first.
  const int result = RunSearchQuery(connection.Engine(), line.positional[0], line.positional[1], count, first,
                                    format, answer);
  if (const int status = connection.Check(result, answer); status != kExitOk) return status;
  streams.out << (answer.size() > 1 ? answer[1].text : "0") << '\n';
  for (size_t i = 2; i < answer.size(); ++i)
    streams.out << answer[i].tag << '\t' << FormattedText(answer[i].text) << '\n';
  return kExitOk;
}

}  // namespace talum
