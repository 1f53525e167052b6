#pragma once
// Builds the bytes of an answer: the ten header lines, the result lines, CR LF after
// every line, an optional binary part behind "TALUM_BINARY_DATA", and the gateway
// wrapping for requests that came as HTTP POST.
//
// The result lines are kept as the bytes that travel, within the request's answer
// budget: a line that would pass it is not added and marks the answer too large,
// so that a handler stops before it spends memory on an answer that cannot go.

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "server/request.h"

namespace talum {

constexpr std::string_view kBinaryMarker = "TALUM_BINARY_DATA";
constexpr std::string_view kGatewayStartMarker = "TALUM_START_REQUEST";

class Answer {
 public:
  explicit Answer(size_t budget = std::numeric_limits<size_t>::max()) : budget_(budget) {}

  // Adds a result line (a line break inside it travels in the one-line form).
  // False, with nothing added, when the line would pass the budget: the answer is
  // then too large.
  bool Add(std::string_view line);
  bool AddCode(int code) { return Add(std::to_string(code)); }
  // Adds "number#text" (the text's line breaks in the one-line form); false as Add.
  bool AddTagged(int64_t number, std::string_view text);
  // Sets the binary part; false, with none set, when it would pass the budget.
  bool SetBinary(std::string bytes);
  // Whether `bytes` more would still fit the budget.
  bool Fits(size_t bytes) const { return !too_large_ && bytes <= budget_ - Size(); }

  bool TooLarge() const { return too_large_; }
  // The result lines as they travel, each followed by CR LF.
  const std::string& Text() const { return text_; }
  // The result lines, without their line ends.
  std::vector<std::string> Lines() const;
  bool HasBinary() const { return has_binary_; }
  const std::string& Binary() const { return binary_; }
  // Bytes the answer holds: the result lines with their ends and the binary part.
  size_t Size() const { return text_.size() + binary_.size(); }

  // How long the server holds the answer back before sending it (a failed log-in).
  std::chrono::milliseconds delay{0};

 private:
  bool Refuse() {
    too_large_ = true;
    return false;
  }

  size_t budget_;
  bool too_large_ = false;
  std::string text_;
  std::string binary_;
  bool has_binary_ = false;
};

// The bytes around an answer's result lines: what goes before them (gateway
// preamble, header lines with the length) and after them (the binary marker, when
// the answer has a binary part, which follows; the gateway end marker last).
struct AnswerFrame {
  std::string before;
  std::string binary_marker;  // empty without a binary part
  std::string after;
};
// Line 3 of `before` holds the length the client checks: the text with line 3
// empty and CR LF after every line, plus the marker and the binary part when there
// is one.
AnswerFrame FrameAnswer(const Request& request, const Answer& answer);

// The complete bytes to send for the request's answer, in one string:
// before + Text() + binary_marker + Binary() + after.
std::string WriteAnswer(const Request& request, const Answer& answer);

}  // namespace talum
