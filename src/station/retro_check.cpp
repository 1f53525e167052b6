/*
 * Reads the check format's output into findings, then joins their texts with single blanks for
 * display.
 */
#include "station/retro_check.h"

namespace talum {

std::string CheckFindings::Joined() const {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : " ") + text;
  return joined;
}

CheckFindings ReadCheckFindings(const AnswerList& output) {
  CheckFindings findings;
  for (const TaggedLine& line : output) {
    if (line.text.empty() || line.text.front() == '0') continue;
    findings.texts.push_back(line.text.substr(1));
    // Only a leading '1' sets the error flag; any other first character adds text alone.
    if (line.text.front() == '1') findings.error = true;
  }
  return findings;
}

}  // namespace talum
