/*
 * Reads and prints records in the text form, one record per call. The reader keeps the stream, the
 * current line and a running line count across calls, so the line number points at the line that
 * stopped the last call. The printer writes the same form back, always with an MFN line.
 */
#include "cli/text_records.h"

#include "records/numbers.h"
#include "records/record.h"
#include "records/text_export_form.h"

namespace talum {
namespace {

constexpr std::string_view kMfnLine = "MFN: ";

}  // namespace

TextRecordReader::Result TextRecordReader::Next(AnswerList& record, int& mfn) {
  // Each call starts a fresh record with mfn 0, so a record without an MFN line reports 0.
  RecNew(record);
  mfn = 0;
  bool started = false;
  while (std::getline(in_, line_)) {
    ++line_number_;
    // MFN lines are recognised before the text-form lines and may come anywhere in a record; a
    // later one overwrites an earlier one.
    if (std::string_view(line_).starts_with(kMfnLine)) {
      std::string_view digits = std::string_view(line_).substr(kMfnLine.size());
      // A CR left by CR LF input is dropped before the number is read.
      if (digits.ends_with('\r')) digits.remove_suffix(1);
      const auto number = ParseInt(digits);
      // 0 is accepted, while a negative or unreadable number is malformed.
      if (!number || *number < 0) return Result::kMalformed;
      mfn = *number;
      started = true;
      continue;
    }
    switch (ReadTextFormLine(line_, record)) {
      case TextFormLine::kField:
        started = true;
        break;
      case TextFormLine::kRecordEnd:
        return Result::kRecord;
      // Blank lines do not start a record, so blank lines at the end of the input give kEnd.
      case TextFormLine::kBlank:
        break;
      case TextFormLine::kMalformed:
        return Result::kMalformed;
    }
  }
  // bad() tells a failed read apart from the ordinary end of the input.
  if (in_.bad()) return Result::kUnreadable;
  // A record cut off by the end of the input without "*****" is still returned as a record.
  return started ? Result::kRecord : Result::kEnd;
}

std::string MalformedTextLine(const std::string& source, int line_number) {
  return source + ":" + std::to_string(line_number) +
         ": not a line of the text form (\"MFN: n\", \"#tag: value\" or \"*****\")";
}

void PrintTextRecord(std::ostream& out, const AnswerList& record, int mfn) {
  // The MFN line is written even when mfn is 0.
  out << kMfnLine << mfn << '\n';
  for (int field = 1; field <= RecFieldCount(record); ++field) {
    out << '#' << RecFieldTag(record, field) << ": " << RecFieldValue(record, field) << '\n';
  }
  out << kTextFormRecordEnd << '\n';
}

}  // namespace talum
