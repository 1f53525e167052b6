/*
 * Parses one request incrementally from the bytes of a connection. Feed appends to buffer_ and
 * reruns Parse. Parse fixes the framing from the first bytes, then finds where the packet starts,
 * from the plain length line or the HTTP head. It reads the header lines as soon as they are in,
 * and parses the whole packet once its length or end marker is reached. Resume offsets (scanned_,
 * header_scanned_) let each run continue where the last stopped. Once the state leaves kNeedMore
 * it never changes, and the buffer is freed on both completion and failure.
 */
#include "server/request_parser.h"

#include <algorithm>
#include <cctype>

#include "records/numbers.h"
#include "records/text_functions.h"

namespace talum {
namespace {

constexpr std::string_view kPost = "POST ";
constexpr int kHeaderLines = 9;

// Next line of text from pos: ends at LF, CR LF or CR; pos moves past the break.
std::string_view NextLine(std::string_view text, size_t& pos) {
  const size_t start = pos;
  const size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) {
    pos = text.size();
    return text.substr(start);
  }
  pos = end + 1;
  if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  return text.substr(start, end - start);
}

}  // namespace

bool ParseRequestBody(std::string_view body, Request& request, std::string& error) {
  std::string_view header[kHeaderLines];
  size_t pos = 0;
  // Missing trailing header lines read as empty; the workstation code and the
  // command letter must be there.
  for (int i = 0; i < kHeaderLines && pos < body.size(); ++i) header[i] = NextLine(body, pos);
  // Exactly one character is required, so an empty or longer command line is rejected.
  if (header[1].size() != 1) {  // also when the body has fewer than two lines
    error = "command line is not one character";
    return false;
  }
  request.workstation = header[0];
  request.command = header[1][0];
  request.client_id = header[2];
  request.sequence = header[3];
  request.password = header[4];
  request.user = header[5];
  // Only the exact text "1" sets the flag.
  request.retried = header[8] == "1";
  request.params.clear();
  while (pos < body.size()) request.params.emplace_back(NextLine(body, pos));
  return true;
}

// Releasing the buffer's memory keeps a failed connection from holding it; Feed and Finish then
// only return kError.
ParseState RequestParser::Fail(std::string why) {
  error_ = std::move(why);
  buffer_.clear();
  buffer_.shrink_to_fit();
  return state_ = ParseState::kError;
}

ParseState RequestParser::Feed(std::string_view bytes) {
  // Bytes fed after completion or failure are ignored.
  if (state_ != ParseState::kNeedMore) return state_;
  buffer_.append(bytes);
  // Parse reads buffer_[0], so it must not run on an empty buffer.
  if (buffer_.empty()) return state_;
  return Parse();
}

ParseState RequestParser::Finish() {
  if (state_ == ParseState::kNeedMore) return Fail("connection closed inside a request");
  return state_;
}

ParseState RequestParser::Parse() {
  if (framing_ == Framing::kUnknown) {
    if (std::isdigit(static_cast<unsigned char>(buffer_[0]))) {
      framing_ = Framing::kPlain;
    } else {
      // Only the bytes present are compared, so "PO" waits for more while "GET " fails at once.
      const size_t n = std::min(buffer_.size(), kPost.size());
      if (std::string_view(buffer_).substr(0, n) != kPost.substr(0, n)) {
        return Fail("neither a length line nor an HTTP POST");
      }
      if (buffer_.size() < kPost.size()) return state_;
      framing_ = Framing::kGateway;
    }
  }
  if (!packet_found_) {
    const ParseState found =
        framing_ == Framing::kPlain ? ParsePlainLength() : ParseGatewayHead();
    if (found == ParseState::kError) return found;
  }
  // After a failed header scan state_ is already kError. A scan still short of its line feeds
  // falls through, so a packet shorter than the header is parsed whole once complete.
  if (packet_found_ && !header_ready_ && ScanHeader() == ParseState::kError) return state_;
  // The cap holds from the very first byte, including while the packet's start is still being
  // sought.
  if (!header_ready_ && buffer_.size() > max_unchecked_bytes_) {
    return Fail("no request header in the first " + std::to_string(max_unchecked_bytes_) +
                " bytes");
  }
  return packet_found_ ? ParsePacket() : state_;
}

ParseState RequestParser::ParsePlainLength() {
  const size_t lf = buffer_.find('\n');
  if (lf == std::string::npos) {
    // The length line may be at most kMaxLengthLineBytes long; surrounding spaces are trimmed
    // before parsing.
    if (buffer_.size() > kMaxLengthLineBytes) return Fail("length line too long");
    return state_;
  }
  if (lf > kMaxLengthLineBytes) return Fail("length line too long");
  const auto length = ParseInt(Trim(std::string_view(buffer_).substr(0, lf)));
  if (!length || *length < 0) return Fail("length line is not a number");
  // Example: "120\n" sets length_ to 120 and packet_start_ to 4; a length above the maximum fails
  // before any body arrives.
  if (static_cast<size_t>(*length) > max_request_bytes_) return Fail("request too large");
  packet_found_ = true;
  packet_start_ = lf + 1;
  has_length_ = true;
  length_ = static_cast<size_t>(*length);
  return state_;
}

ParseState RequestParser::ParseGatewayHead() {
  // The head ends at the first empty line; the search goes on where it stopped.
  size_t end = std::string::npos;
  size_t body_start = 0;
  // Only new bytes are examined, but the look-back may reach already scanned bytes, so a blank
  // line split across feeds is still found.
  for (size_t i = scanned_; i < buffer_.size(); ++i) {
    if (buffer_[i] != '\n') continue;
    if (i >= 1 && buffer_[i - 1] == '\n') {
      end = i - 1;
      body_start = i + 1;
      break;
    }
    // Example: for "POST / HTTP/1.1\r\nContent-length: 5\r\n\r\nhello", end is the index of the
    // first CR of the blank line and body_start the index of "h".
    if (i >= 3 && buffer_.compare(i - 3, 4, "\r\n\r\n") == 0) {
      end = i - 3;
      body_start = i + 1;
      break;
    }
  }
  if (end == std::string::npos) {
    scanned_ = buffer_.size();
    if (buffer_.size() > kMaxHttpHeaderBytes) return Fail("HTTP header too long");
    return state_;
  }
  if (end > kMaxHttpHeaderBytes) return Fail("HTTP header too long");
  std::string_view head = std::string_view(buffer_).substr(0, end);
  size_t pos = 0;
  // The request line is skipped without checks.
  NextLine(head, pos);  // request line
  while (pos < head.size()) {
    const std::string_view line = NextLine(head, pos);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // Header names match without regard to case; a later Content-length line overrides an earlier
    // one.
    if (EqualsNoCase(Trim(line.substr(0, colon)), "Content-length")) {
      const auto content_length = ParseInt(Trim(line.substr(colon + 1)));
      if (!content_length || *content_length < 0) return Fail("bad Content-length");
      if (static_cast<size_t>(*content_length) > max_request_bytes_) return Fail("request too large");
      has_length_ = true;
      length_ = static_cast<size_t>(*content_length);
    }
  }
  request_.gateway = true;
  packet_found_ = true;
  packet_start_ = body_start;
  // Moving scanned_ to the body makes the end-marker search in ParsePacket start there.
  scanned_ = body_start;
  return state_;
}

ParseState RequestParser::ScanHeader() {
  // The command letter line and the nine header lines, each ended by a line feed.
  constexpr int kHeaderBreaks = 1 + kHeaderLines;
  // Counting stops at the announced end of the packet, so bytes after it are never taken as header
  // lines.
  const size_t end = has_length_ ? std::min(buffer_.size(), packet_start_ + length_) : buffer_.size();
  size_t i = packet_start_ + header_scanned_;
  for (; i < end && header_breaks_ < kHeaderBreaks; ++i) {
    if (buffer_[i] == '\n') ++header_breaks_;
  }
  header_scanned_ = i - packet_start_;
  if (header_breaks_ < kHeaderBreaks) return state_;
  // Only the command letter line and nine header lines are parsed here, so params stay empty until
  // the whole packet is read.
  std::string_view packet = std::string_view(buffer_).substr(packet_start_, header_scanned_);
  size_t pos = 0;
  NextLine(packet, pos);  // the command letter again; the body's line 1 is the one used
  const bool gateway = request_.gateway;
  if (!ParseRequestBody(packet.substr(pos), request_, error_)) return Fail(error_);
  request_.gateway = gateway;
  header_ready_ = true;
  return state_;
}

ParseState RequestParser::ParsePacket() {
  std::string_view packet;
  if (has_length_) {
    // Bytes beyond length_ are never looked at.
    if (buffer_.size() - packet_start_ < length_) return state_;
    packet = std::string_view(buffer_).substr(packet_start_, length_);
  } else {
    // Without a length the end marker closes the body; the search goes on where
    // it stopped, a marker's length back.
    const size_t from = std::max(packet_start_, scanned_ >= kGatewayEndMarker.size()
                                                    ? scanned_ - kGatewayEndMarker.size() + 1
                                                    : size_t{0});
    const size_t marker = buffer_.find(kGatewayEndMarker, from);
    if (marker == std::string::npos) {
      scanned_ = buffer_.size();
      // Without a length, the body alone is held to max_request_bytes_.
      if (buffer_.size() - packet_start_ > max_request_bytes_) return Fail("request too large");
      return state_;
    }
    packet = std::string_view(buffer_).substr(packet_start_,
                                              marker + kGatewayEndMarker.size() - packet_start_);
  }
  // For gateway requests the last end marker and one CR LF before it are cut, with or without a
  // Content-length.
  if (request_.gateway) {
    const size_t marker = packet.rfind(kGatewayEndMarker);
    if (marker != std::string_view::npos) {
      packet = packet.substr(0, marker);
      if (packet.ends_with("\r\n")) packet.remove_suffix(2);
    }
  }
  size_t pos = 0;
  NextLine(packet, pos);  // the command letter again; the body's line 1 is the one used
  return ParseBody(packet.substr(pos));
}

ParseState RequestParser::ParseBody(std::string_view body) {
  const bool gateway = request_.gateway;
  // The whole body is parsed again, header lines included, now with every parameter line.
  if (!ParseRequestBody(body, request_, error_)) return Fail(error_);
  request_.gateway = gateway;
  header_ready_ = true;
  buffer_.clear();
  buffer_.shrink_to_fit();
  // parameter_bytes_ keeps Buffered() counting the request's memory after the buffer is freed.
  for (const std::string& param : request_.params) parameter_bytes_ += param.capacity();
  return state_ = ParseState::kComplete;
}

}  // namespace talum
