// talum write DB [RECORDS]
#include <fstream>
#include <iostream>
#include <vector>

#include "cli/cli_connection.h"
#include "cli/cli_net_commands.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

struct TextRecord {
  int mfn = 0;
  AnswerList fields;  // text: value, tag: field tag
};

// Reads records in the text form: an optional "MFN: n" line, "#tag: value" lines,
// "*****" after each record. Returns an empty text or the error.
std::string ReadTextRecords(std::istream& in, std::vector<TextRecord>& records) {
  TextRecord current;
  bool started = false;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.ends_with('\r')) text.pop_back();
    if (text == "*****") {
      records.push_back(std::move(current));
      current = {};
      started = false;
      continue;
    }
    if (text.empty()) continue;
    const size_t colon = text.find(": ");
    const auto number_part = colon == std::string::npos ? std::nullopt
                             : text.starts_with("MFN: ") ? ParseInt(text.substr(5))
                             : text.starts_with('#')     ? ParseInt(text.substr(1, colon - 1))
                                                         : std::nullopt;
    if (!number_part || *number_part < 0) {
      return "line " + std::to_string(number) + " is neither \"MFN: n\" nor \"#tag: value\"";
    }
    if (text.starts_with("MFN: ")) {
      current.mfn = *number_part;
    } else {
      current.fields.push_back({text.substr(colon + 2), *number_part});
    }
    started = true;
  }
  if (started) records.push_back(std::move(current));
  return {};
}

}  // namespace

int RunWriteCommand(int argc, char** argv) {
  CommandLine line;
  const std::string error = ParseCommandLine(argc, argv, {}, {}, line);
  if (line.help) {
    std::cout << "usage: talum write DB [RECORDS]\n"
                 "Writes the records of the file RECORDS (standard input when absent or \"-\")\n"
                 "in the text form of talum read; a record without \"MFN: n\" or with MFN 0\n"
                 "becomes a new record, another replaces the fields of that record. Prints\n"
                 "each MFN written.\n"
              << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty() || line.positional.empty() || line.positional.size() > 2) {
    std::cerr << "talum write: " << (error.empty() ? "needs DB and at most one RECORDS file" : error)
              << '\n';
    return kExitUsage;
  }
  std::vector<TextRecord> records;
  std::string read_error;
  if (line.positional.size() == 2 && line.positional[1] != "-") {
    std::ifstream file(line.positional[1]);
    if (!file) {
      std::cerr << "talum write: cannot read " << line.positional[1] << '\n';
      return kExitUsage;
    }
    read_error = ReadTextRecords(file, records);
  } else {
    read_error = ReadTextRecords(std::cin, records);
  }
  if (!read_error.empty()) {
    std::cerr << "talum write: " << read_error << "; nothing written\n";
    return kExitUsage;
  }

  ClientConnection connection(line.connection, "write");
  if (const int status = connection.Open(); status != kExitOk) return status;
  const std::string& database = line.positional[0];
  int exit_status = kExitOk;
  AnswerList record, answer;
  for (const TextRecord& text : records) {
    if (text.mfn > 0) {
      // Keep the stored status and version; the fields are replaced.
      const int result = ReadRecord(connection.Engine(), database, text.mfn, false, record);
      if (result != kExchangeOk) return connection.Check(result, record);
      if (record.size() < kRecordHeaderLines || StrToIntDef(record[0].text, -1) != 0) {
        connection.Report("record " + std::to_string(text.mfn) + ": the server answered " +
                          (record.empty() ? std::string("nothing") : record[0].text));
        exit_status = kExitServerError;
        continue;
      }
      RecClearFields(record);
    } else {
      RecNew(record);
    }
    for (const TaggedLine& field : text.fields) RecInsertField(record, field.tag, 0, field.text);

    const int result = WriteRecord(connection.Engine(), database, 0, 1, answer, record);
    if (result != kExchangeOk) return connection.Check(result, answer);
    const int code = std::min(StrToIntDef(answer.empty() ? "0" : answer[0].text, 0),
                              StrToIntDef(record[0].text, 0));
    if (code < 0) {
      connection.Report("the server answered " + std::to_string(code));
      exit_status = kExitServerError;
      continue;
    }
    std::cout << RecMfn(record) << '\n';
  }
  return exit_status;
}

}  // namespace talum
