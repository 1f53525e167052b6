// talum read DB MFN...
#include <ostream>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_connection.h"
#include "cli/server_answers.h"
#include "cli/text_records.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "records/numbers.h"

namespace talum {

// Reads the records one by one under a single registration. A record the server refuses is
// reported and skipped, and the exit status becomes 1 at the end. A failed exchange stops the
// command at once, and the records already printed stay on the output.
int RunReadCommand(std::span<const std::string> args, CliStreams streams) {
  CommandLine line;
  const std::string error = ParseCommandLine(args, {}, {}, line);
  if (line.help) {
    streams.out << "Usage: talum read DB MFN...\n"
                   "Prints each record in the text form: a line \"MFN: n\", one line\n"
                   "\"#tag: value\" per field, and \"*****\" after the record (talum write\n"
                   "and talum format read this form).\n"
                << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty()) return UsageError(streams, "read", error);
  std::vector<int> mfns;
  // Starts at 1 because positional[0] is the database.
  for (size_t i = 1; i < line.positional.size(); ++i) {
    const auto mfn = ParseInt(line.positional[i]);
    if (!mfn || *mfn < 1) return UsageError(streams, "read", "\"" + line.positional[i] + "\" is not an MFN");
    mfns.push_back(*mfn);
  }
  if (mfns.empty()) return UsageError(streams, "read", "needs DB and at least one MFN");

  ClientConnection connection(line.connection, "read", streams);
  if (const int status = connection.Open(); status != kExitOk) return status;
  int exit_status = kExitOk;
  AnswerList record;
  for (const int mfn : mfns) {
    const int result = ReadRecord(connection.Engine(), line.positional[0], mfn, false, record);
    // Check returns 4 here because the result is not kExchangeOk; no later MFN is tried.
    if (result != kExchangeOk) return connection.Check(result, record);
    if (record.empty() || StrToIntDef(record[0].text, -1) != 0) {
      connection.Report("record " + std::to_string(mfn) + ": the server answered " +
                        (record.empty() ? std::string("nothing") : DescribeReturnCode(record[0].text)));
      exit_status = kExitErrors;
      continue;
    }
    // The MFN is passed on for the record's "MFN: n" line.
    PrintTextRecord(streams.out, record, mfn);
  }
  return exit_status;
}

}  // namespace talum
