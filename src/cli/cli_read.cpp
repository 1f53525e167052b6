// talum read DB MFN...
#include <iostream>
#include <optional>
#include <vector>

#include "cli/cli_connection.h"
#include "cli/cli_net_commands.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {

int RunReadCommand(int argc, char** argv) {
  CommandLine line;
  const std::string error = ParseCommandLine(argc, argv, {}, {}, line);
  if (line.help) {
    std::cout << "usage: talum read DB MFN...\n"
                 "Prints each record in the text form: a line \"MFN: n\", one line\n"
                 "\"#tag: value\" per field, and \"*****\" after the record (talum write\n"
                 "reads this form back).\n"
              << kConnectionUsage;
    return kExitOk;
  }
  std::vector<int> mfns;
  for (size_t i = 1; i < line.positional.size(); ++i) {
    const auto mfn = ParseInt(line.positional[i]);
    if (!mfn || *mfn < 1) {
      std::cerr << "talum read: \"" << line.positional[i] << "\" is not an MFN\n";
      return kExitUsage;
    }
    mfns.push_back(*mfn);
  }
  if (!error.empty() || mfns.empty()) {
    std::cerr << "talum read: " << (error.empty() ? "needs DB and at least one MFN" : error) << '\n';
    return kExitUsage;
  }

  ClientConnection connection(line.connection, "read");
  if (const int status = connection.Open(); status != kExitOk) return status;
  int exit_status = kExitOk;
  AnswerList record;
  for (const int mfn : mfns) {
    const int result = ReadRecord(connection.Engine(), line.positional[0], mfn, false, record);
    if (result != kExchangeOk) return connection.Check(result, record);
    if (record.empty() || StrToIntDef(record[0].text, -1) != 0) {
      connection.Report("record " + std::to_string(mfn) + ": the server answered " +
                        (record.empty() ? std::string("nothing") : record[0].text));
      exit_status = kExitServerError;
      continue;
    }
    std::cout << "MFN: " << mfn << '\n';
    for (int field = 1; field <= RecFieldCount(record); ++field) {
      std::cout << '#' << RecFieldTag(record, field) << ": " << RecFieldValue(record, field) << '\n';
    }
    std::cout << "*****\n";
  }
  return exit_status;
}

}  // namespace talum
