#pragma once
// Records in the text form as `talum` reads and prints them: an optional line
// "MFN: n", then the lines of the text export form ("#tag: value" per field,
// "*****" after the record). `talum read` prints it, `talum write` and
// `talum format` read it; CR LF or LF.

#include <istream>
#include <ostream>
#include <string>

#include "records/answer_list.h"

namespace talum {

class TextRecordReader {
 public:
  enum class Result { kRecord, kEnd, kMalformed, kUnreadable };

  explicit TextRecordReader(std::istream& in) : in_(in) {}

  // The next record: `record` becomes a new record holding the fields read and
  // `mfn` the number of its "MFN: n" line (0 without one). A record ends at
  // "*****", or at the end of the input when it has a line. kMalformed names the
  // line in LineNumber(); kUnreadable is a failure of the stream.
  Result Next(AnswerList& record, int& mfn);
  int LineNumber() const { return line_number_; }

 private:
  std::istream& in_;
  std::string line_;
  int line_number_ = 0;
};

// The complaint about a line that is not of the text form.
std::string MalformedTextLine(const std::string& source, int line_number);

// Prints a record: "MFN: n", its fields, "*****"; lines ended by LF.
void PrintTextRecord(std::ostream& out, const AnswerList& record, int mfn);

}  // namespace talum
