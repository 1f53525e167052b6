#pragma once
// Builds the bytes of an answer: the ten header lines, the result lines, CR LF after
// every line, an optional binary part behind "TALUM_BINARY_DATA", and the gateway
// wrapping for requests that came as HTTP POST.

#include <string>
#include <string_view>
#include <vector>

#include "server/request.h"

namespace talum {

constexpr std::string_view kBinaryMarker = "TALUM_BINARY_DATA";
constexpr std::string_view kGatewayStartMarker = "TALUM_START_REQUEST";

struct Answer {
  std::vector<std::string> lines;  // result lines (answer lines 10 on)
  std::string binary;              // binary part, sent only when has_binary
  bool has_binary = false;

  void Add(std::string line) { lines.push_back(std::move(line)); }
  void AddCode(int code) { lines.push_back(std::to_string(code)); }
};

// The complete bytes to send for the request's answer. Line 3 holds the length the
// client checks: the text with line 3 empty and CR LF after every line, plus the
// marker and the binary part when there is one.
std::string WriteAnswer(const Request& request, const Answer& answer);

}  // namespace talum
