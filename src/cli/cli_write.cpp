// talum write DB [RECORDS]
#include <algorithm>
#include <fstream>
#include <ostream>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_connection.h"
#include "cli/server_answers.h"
#include "cli/text_records.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

// Writes records given in the text form of talum read to a database on the server. ReadAll gathers
// every TextRecord from the input first, so a malformed or unreadable input stops the command
// before any connection is opened. RunWriteCommand then writes the records in input order. A
// positive MFN makes it fetch the stored record, keep its header and put the new fields after it;
// any other MFN sends the record as read. A record the server refuses is reported and skipped,
// while a failed exchange ends the whole run at once.
struct TextRecord {
  int mfn = 0;
  AnswerList record;
};

// Reads every record before anything is written; the complaint, or "".
std::string ReadAll(std::istream& in, const std::string& source, std::vector<TextRecord>& records) {
  TextRecordReader reader(in);
  // One TextRecord is reused for every pass, and each complete record is moved into `records`. On
  // a malformed line the records gathered so far stay in the vector, but the caller drops them
  // because it returns as soon as a complaint comes back.
  for (TextRecord text;;) {
    switch (reader.Next(text.record, text.mfn)) {
      case TextRecordReader::Result::kRecord:
        records.push_back(std::move(text));
        break;
      case TextRecordReader::Result::kEnd:
        return {};
      case TextRecordReader::Result::kMalformed:
        return MalformedTextLine(source, reader.LineNumber());
      case TextRecordReader::Result::kUnreadable:
        return "cannot read " + source;
    }
  }
}

}  // namespace

// Returns kExitOk, kExitUsage for bad arguments or bad input, kExitErrors when the server refused
// some record, or whatever status the connection gives for a failed exchange.
int RunWriteCommand(std::span<const std::string> args, CliStreams streams) {
  CommandLine line;
  const std::string error = ParseCommandLine(args, {}, {}, line);
  // Help is checked before the parse error, so "--help" prints the usage even when other arguments
  // are wrong.
  if (line.help) {
    streams.out << "Usage: talum write DB [RECORDS]\n"
                   "Writes the records of the file RECORDS (standard input when absent or \"-\")\n"
                   "in the text form of talum read; a record without \"MFN: n\" or with MFN 0\n"
                   "becomes a new record, another replaces the fields of that record. Prints\n"
                   "each MFN written. Nothing is written when a line of the input is malformed.\n"
                << kConnectionUsage;
    return kExitOk;
  }
  if (!error.empty()) return UsageError(streams, "write", error);
  if (line.positional.empty() || line.positional.size() > 2) {
    return UsageError(streams, "write", "needs DB and at most one RECORDS file");
  }
  std::vector<TextRecord> records;
  std::string read_error;
  // A second positional argument of "-" reads standard input, the same as leaving it out.
  if (line.positional.size() == 2 && line.positional[1] != "-") {
    // Binary mode hands CR LF line ends to the reader unchanged.
    std::ifstream file(line.positional[1], std::ios::binary);
    if (!file) return UsageError(streams, "write", "cannot read " + line.positional[1]);
    read_error = ReadAll(file, line.positional[1], records);
  } else {
    read_error = ReadAll(streams.in, "standard input", records);
  }
  if (!read_error.empty()) {
    streams.err << "talum write: " << read_error << "; nothing written\n";
    return kExitUsage;
  }

  // The connection is opened only after the whole input has parsed, which is what keeps a bad
  // input from writing anything.
  ClientConnection connection(line.connection, "write", streams);
  if (const int status = connection.Open(); status != kExitOk) return status;
  const std::string& database = line.positional[0];
  int exit_status = kExitOk;
  AnswerList record, answer;
  for (const TextRecord& text : records) {
    if (text.mfn > 0) {
      // Keep the stored status and version; the fields are replaced.
      const int result = ReadRecord(connection.Engine(), database, text.mfn, false, record);
      // A failed exchange stops the loop. Records already written stay written, and the rest are
      // not tried.
      if (result != kExchangeOk) return connection.Check(result, record);
      // A short answer, or a first line that is not the number 0, counts as a refusal. StrToIntDef
      // gives -1 for text that is no number, so that counts as a refusal too. The record is
      // skipped and the run goes on.
      if (record.size() < kRecordHeaderLines || StrToIntDef(record[0].text, -1) != 0) {
        connection.Report("record " + std::to_string(text.mfn) + ": the server answered " +
                          (record.empty() ? std::string("nothing") : DescribeReturnCode(record[0].text)));
        exit_status = kExitErrors;
        continue;
      }
      RecClearFields(record);
      // The new fields are the text record's lines after its own header lines.
      record.insert(record.end(), text.record.begin() + kRecordHeaderLines, text.record.end());
    } else {
      record = text.record;
    }

    const int result = WriteRecord(connection.Engine(), database, 0, 1, answer, record);
    if (result != kExchangeOk) return connection.Check(result, answer);
    // Takes the lower of the two return codes, so a negative code in either one fails the record.
    // For example, an answer of 0 with a record code of -603 gives -603. An empty answer counts as
    // 0.
    const int code =
        std::min(StrToIntDef(answer.empty() ? "0" : answer[0].text, 0), StrToIntDef(record[0].text, 0));
    if (code < 0) {
      connection.Report("the server answered " + DescribeReturnCode(std::to_string(code)));
      exit_status = kExitErrors;
      continue;
    }
    // The MFN printed is read from `record` after the write call.
    streams.out << RecMfn(record) << '\n';
  }
  return exit_status;
}

}  // namespace talum
