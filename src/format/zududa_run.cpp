// Keys that act on the run itself: clean-up requests for its final output, the
// output written so far, a nested run, the database and the group pass.

#include "format/format_errors.h"
#include "format/zududa_keys.h"
#include "records/record.h"

namespace talum {

// "!": tidy the punctuation of the final output.
int TidyRequest(KeyCall& k) {
  k.call.run.tidy_punctuation = true;
  return 0;
}

// "[": drop every [[...]] from the final output.
int MarkupRemovalRequest(KeyCall& k) {
  k.call.run.remove_markup = true;
  return 0;
}

// "+F": strip RTF control words from the final output.
int RtfStripRequest(KeyCall& k) {
  k.call.run.strip_rtf = true;
  return 0;
}

// ".": in the output written so far, two points standing alone become one;
// three or more stay.
int SinglePoints(KeyCall& k) {
  FormatOutput& out = k.call.run.output;
  char* data = out.MutableData();
  const size_t end = out.position();
  size_t to = 0;
  for (size_t i = 0; i < end;) {
    if (data[i] != '.') {
      data[to++] = data[i++];
      continue;
    }
    size_t run = i;
    while (run < end && data[run] == '.') ++run;
    const size_t points = run - i == 2 ? 1 : run - i;
    for (size_t p = 0; p < points; ++p) data[to++] = '.';
    i = run;
  }
  out.Restore(to, out.column());
  return 0;
}

// "6name": the record formatted with the database's format `name`, markup left
// alone, its lines joined by CR LF. The counter is the nested run's to use and is
// put back afterwards. An error that stops the nested run stops this one too.
int NestedFormat(KeyCall& k) {
  const int64_t counter = k.state.counter;
  std::string output;
  const int code = k.call.engine.FormatNamed(k.record(), k.database(), k.arg, output, true);
  k.state.counter = counter;
  const AnswerList lines = SplitLines(output);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) k.result += "\r\n";
    k.result += lines[i].text;
  }
  return code;
}

// "+D": the database name.
int DatabaseName(KeyCall& k) {
  k.result += k.database();
  return 0;
}

// "+90": the group pass, 0 outside groups.
int IterationNumber(KeyCall& k) {
  k.result += std::to_string(k.iteration());
  return 0;
}

}  // namespace talum
