#pragma once
// Reading a received answer: the binary part split off, the gateway wrapping
// removed, the checks that the answer belongs to the request and is complete,
// and the result lines after the answer header. Pure functions of bytes.
//
// Answer layout: line 1 the client identifier, line 2 the sequence number, line 3
// the total length or empty, lines 4-9 not read, lines 10 on the command's result.
// The length in line 3 counts CR LF after every line with line 3 itself counted
// as empty, plus the binary part and its 17-byte marker when there is one.

#include <string_view>

namespace talum {

struct BinarySplit {
  std::string_view text;    // the answer text before the marker (or all of it)
  std::string_view binary;  // the bytes after the marker (gateway: less the end marker)
  bool has_binary = false;
};
// Splits at the first "TALUM_BINARY_DATA". In gateway mode the binary part loses
// the 17 bytes of the trailing end marker.
BinarySplit SplitBinaryPart(std::string_view received, bool gateway);

// The answer inside a gateway answer text: cut before the first
// "TALUM_END_REQUEST", then everything up to and including the first line
// "TALUM_START_REQUEST" (letter case ignored) removed; without that line only an
// exact first line "HTTP/1.0" is removed.
std::string_view UnwrapGatewayText(std::string_view text);

struct AnswerExpectation {
  std::string_view client_id;
  std::string_view sequence;
  bool gateway = false;
};

enum class AnswerVerdict {
  kAccepted,
  kNotOurs,      // another client identifier or sequence number, or no answer at all
  kWrongLength,  // shorter or longer than line 3 announces
};

struct CheckedAnswer {
  AnswerVerdict verdict = AnswerVerdict::kNotOurs;
  std::string_view results;  // an accepted answer's text from line 10 on
  std::string_view first_result;  // its first line, without the line break
  std::string_view binary;   // the binary part
  bool has_binary = false;
};

// Checks the received bytes; the views point into them.
CheckedAnswer CheckAnswer(std::string_view received, const AnswerExpectation& expected);

}  // namespace talum
