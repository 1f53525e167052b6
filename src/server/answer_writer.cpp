#include "server/answer_writer.h"

#include "records/record.h"
#include "server/request_parser.h"

namespace talum {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kGatewayPreamble =
    "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

}  // namespace

std::string WriteAnswer(const Request& request, const Answer& answer) {
  // Header lines 4 to 9 are empty; line 3 is filled in below.
  std::string tail;
  for (int i = 4; i <= 9; ++i) tail.append(kCrLf);
  for (const std::string& line : answer.lines) {
    // A line break inside a result line would shift every later line and fail the
    // client's length check, so it travels in the one-line form.
    if (line.find_first_of("\r\n") == std::string::npos) {
      tail.append(line);
    } else {
      tail.append(EncodeLineBreaks(line));
    }
    tail.append(kCrLf);
  }
  std::string head;
  head.push_back(request.command);
  head.append(kCrLf);
  head.append(request.client_id);
  head.append(kCrLf);
  head.append(request.sequence);
  head.append(kCrLf);
  size_t length = head.size() + kCrLf.size() + tail.size();
  if (answer.has_binary) length += kBinaryMarker.size() + answer.binary.size();

  std::string out;
  out.reserve(length + 32 + (request.gateway ? 96 : 0));
  if (request.gateway) {
    out.append(kGatewayPreamble);
    out.append(kGatewayStartMarker);
    out.append(kCrLf);
  }
  out.append(head);
  out.append(std::to_string(length));
  out.append(kCrLf);
  out.append(tail);
  if (answer.has_binary) {
    out.append(kBinaryMarker);
    out.append(answer.binary);
  }
  if (request.gateway) out.append(kGatewayEndMarker);
  return out;
}

}  // namespace talum
