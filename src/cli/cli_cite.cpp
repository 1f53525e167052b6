// talum cite DB MFN...
#include <ostream>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_connection.h"
#include "cli/server_answers.h"
#include "records/numbers.h"
#include "station/record_references.h"

namespace talum {

// Every argument is checked before anything touches the network, so a usage error never opens a
// connection. Help is tested before the parse error, so a line holding --help prints usage even if
// it also holds a bad option that was read earlier.
int RunCiteCommand(std::span<const std::string> args, CliStreams streams) {
  CommandLine line;
  const std::string error = ParseCommandLine(args, {"--format"}, {}, line);
  if (line.help) {
    streams.out << "Usage: talum cite DB MFN... [--format F]\n"
                   "Prints a reference to each record in the form of GOST R 7.0.100-2018, one\n"
                   "a line, UTF-8, as the database's format GOSTREF writes it (--format: another\n"
                   "format text, or @name for a format file of the database). A record that\n"
                   "is missing or deleted is named on standard error (exit status 1).\n"
                << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty()) return UsageError(streams, "cite", error);
  std::vector<int32_t> mfns;
  // Starts at 1 because positional[0] is the database. For example, "talum cite IBIS 5 x" stops at
  // "x" with exit status 2.
  for (size_t i = 1; i < line.positional.size(); ++i) {
    const auto mfn = ParseInt(line.positional[i]);
    if (!mfn || *mfn < 1) return UsageError(streams, "cite", "\"" + line.positional[i] + "\" is not an MFN");
    mfns.push_back(*mfn);
  }
  if (mfns.empty()) return UsageError(streams, "cite", "needs DB and at least one MFN");
  std::string format = ServerFormatOption(line);
  if (format.empty()) format = kReferenceFormat;

  ClientConnection connection(line.connection, "cite", streams);
  if (const int status = connection.Open(); status != kExitOk) return status;
  int answer_code = 0;
  std::vector<RecordReference> references;
  // One call fetches the references for every MFN, rather than one exchange per record as talum
  // read makes.
  const int result = FetchReferences(connection.Engine(), line.positional[0], mfns, format, answer_code, references);
  AnswerList answer{{std::to_string(answer_code), 0}};
  if (const int status = connection.Check(result, answer); status != kExitOk) return status;
  int exit_status = kExitOk;
  for (const RecordReference& reference : references) {
    // An empty reference is reported on standard error and the loop goes on, so the other
    // references still print. The exit status becomes 1 if any one is empty.
    if (reference.text.empty()) {
      connection.Report("record " + std::to_string(reference.mfn) + " is missing or deleted, or its reference is empty");
      exit_status = kExitErrors;
      continue;
    }
    streams.out << reference.text << '\n';
  }
  return exit_status;
}

}  // namespace talum
