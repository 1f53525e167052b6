// talum terms DB START [--count N] [--back] [--format F]
#include <ostream>

#include "cli/cli_command.h"
#include "cli/cli_connection.h"
#include "net/commands.h"

namespace talum {

int RunTermsCommand(std::span<const std::string> args, CliStreams streams) {
  CommandLine line;
  const std::string error = ParseCommandLine(args, {"--count", "--format"}, {"--back"}, line);
  if (line.help) {
    streams.out << "Usage: talum terms DB START [--count N] [--back] [--format F]\n"
                   "Prints posting count<tab>term for --count dictionary terms (20) from START on\n"
                   "(backwards with --back; an empty START with --back reads the last terms).\n"
                   "With --format, each line goes on with a tab and the text the format F gives\n"
                   "for the first record holding the term (its line breaks as bytes 31 and 30).\n"
                   "F is a format text, or @name for a format file of the database.\n"
                << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty()) return UsageError(streams, "terms", error);
  if (line.positional.size() != 2) return UsageError(streams, "terms", "needs DB and START");
  int count = 20;
  std::string complaint;
  // The fallback and the initial value are both 20; the minimum of 1 refuses "--count 0".
  if (!OptionNumber(line, "--count", 20, 1, count, complaint)) return UsageError(streams, "terms", complaint);
  const bool back = line.flags.contains("--back");
  const std::string& database = line.positional[0];
  // Only with --back is an empty START replaced by LastTermMark, so that the server reads backward
  // from the end; a forward read keeps START as given.
  const std::string start = back && line.positional[1].empty() ? LastTermMark() : line.positional[1];
  const std::string format = ServerFormatOption(line);

  ClientConnection connection(line.connection, "terms", streams);
  if (const int status = connection.Open(); status != kExitOk) return status;
  AnswerList answer;
  ExchangeEngine& engine = connection.Engine();
  int result = 0;
  if (format.empty()) {
    result = back ? ReadTermsBackward(engine, database, start, count, answer)
                  : ReadTerms(engine, database, start, count, answer);
  } else {
    result = back ? ReadTermsBackwardFormatted(engine, database, start, count, format, answer)
                  : ReadTermsFormatted(engine, database, start, count, format, answer);
  }
  if (const int status = connection.Check(result, answer); status != kExitOk) return status;
  for (size_t i = 1; i < answer.size(); ++i) {
    std::string_view text = answer[i].text;
    // Each line's tag is printed as the posting count.
    streams.out << answer[i].tag << '\t';
    if (!format.empty()) {
      // term#text: a term that holds "#" itself cannot be told from its text there,
      // and is shown cut at its first "#".
      const size_t hash = text.find('#');
      streams.out << text.substr(0, hash) << '\t';
      // "ABC#Title" prints "ABC", a tab, then "Title". "ABC" with no "#" prints "ABC", a tab, and
      // then nothing, so the line still has three columns.
      text = hash == std::string_view::npos ? std::string_view() : text.substr(hash + 1);
    }
    streams.out << text << '\n';
  }
  return kExitOk;
}

}  // namespace talum
