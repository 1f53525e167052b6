/*
 * Builds the wire form of an answer in two steps. Answer collects the result lines, each already
 * ending in CR LF, and an optional binary part, all within one byte budget. FrameAnswer then
 * derives the header and the length from the finished Answer, so it must run only after every line
 * is added. WriteAnswer joins the frame and the answer into one string.
 */
#include "server/answer_writer.h"

#include "records/record.h"
#include "server/request_parser.h"

namespace talum {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kGatewayPreamble =
    "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

bool Answer::Add(std::string_view line) {
  // A line break inside a result line would shift every later line and fail the
  // client's length check, so it travels in the one-line form (one byte for one).
  if (!Fits(line.size() + kCrLf.size())) return Refuse();
  if (HasLineBreak(line)) {
    text_.append(EncodeLineBreaks(line));
  } else {
    text_.append(line);
  }
  text_.append(kCrLf);
  return true;
}

bool Answer::AddTagged(int64_t number, std::string_view text) {
  // For number 42 the tag is "42#", and the budget check counts it with the text and the line end.
  const std::string tag = std::to_string(number) + "#";
  if (!Fits(tag.size() + text.size() + kCrLf.size())) return Refuse();
  text_.append(tag);
  if (HasLineBreak(text)) {
    text_.append(EncodeLineBreaks(text));
  } else {
    text_.append(text);
  }
  text_.append(kCrLf);
  return true;
}

bool Answer::SetBinary(std::string bytes) {
  // The marker is counted here as well, so a binary part that fits leaves room for its marker in
  // the frame.
  if (!Fits(bytes.size() + kBinaryMarker.size())) return Refuse();
  binary_ = std::move(bytes);
  has_binary_ = true;
  return true;
}

std::vector<std::string> Answer::Lines() const {
  std::vector<std::string> lines;
  // Add and AddTagged are the only writers of text_, and both end each line with CR LF, so find
  // never returns npos here. For example, "ab\r\ncd\r\n" gives {"ab", "cd"}.
  for (size_t pos = 0; pos < text_.size();) {
    const size_t end = text_.find(kCrLf, pos);
    lines.push_back(text_.substr(pos, end - pos));
    pos = end + kCrLf.size();
  }
  return lines;
}

AnswerFrame FrameAnswer(const Request& request, const Answer& answer) {
  // Header lines 4 to 9 are empty; line 3 is filled in below.
  std::string head;
  head.push_back(request.command);
  head.append(kCrLf);
  head.append(request.client_id);
  head.append(kCrLf);
  head.append(request.sequence);
  head.append(kCrLf);
  constexpr size_t kEmptyLines = 6;
  // The length counts the three head lines, the CR LF of the length line without its digits, the
  // six empty lines and the text. With command 'A', client "123" and sequence "1", head is 11
  // bytes, so an empty answer gives 11 + 2 + 12 = 25.
  size_t length = head.size() + kCrLf.size() + kEmptyLines * kCrLf.size() + answer.Text().size();
  if (answer.HasBinary()) length += kBinaryMarker.size() + answer.Binary().size();

  AnswerFrame frame;
  // The gateway preamble and start marker come before the header and are not part of the length.
  if (request.gateway) {
    frame.before.append(kGatewayPreamble);
    frame.before.append(kGatewayStartMarker);
    frame.before.append(kCrLf);
  }
  frame.before.append(head);
  frame.before.append(std::to_string(length));
  frame.before.append(kCrLf);
  for (size_t i = 0; i < kEmptyLines; ++i) frame.before.append(kCrLf);
  if (answer.HasBinary()) frame.binary_marker = kBinaryMarker;
  if (request.gateway) frame.after = kGatewayEndMarker;
  return frame;
}

std::string WriteAnswer(const Request& request, const Answer& answer) {
  const AnswerFrame frame = FrameAnswer(request, answer);
  std::string out;
  out.reserve(frame.before.size() + answer.Size() + frame.binary_marker.size() +
              frame.after.size());
  out.append(frame.before);
  out.append(answer.Text());
  out.append(frame.binary_marker);
  out.append(answer.Binary());
  out.append(frame.after);
  return out;
}

}  // namespace talum
