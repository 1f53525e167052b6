#include "server/request_parser.h"

#include <algorithm>
#include <cctype>

#include "records/numbers.h"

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

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool ParseRequestBody(std::string_view body, Request& request, std::string& error) {
  std::string_view header[kHeaderLines];
  size_t pos = 0;
  // Missing trailing header lines read as empty; the workstation code and the
  // command letter must be there.
  for (int i = 0; i < kHeaderLines && pos < body.size(); ++i) header[i] = NextLine(body, pos);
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
  request.retried = header[8] == "1";
  request.params.clear();
  while (pos < body.size()) request.params.emplace_back(NextLine(body, pos));
  return true;
}

ParseState RequestParser::Fail(std::string why) {
  error_ = std::move(why);
  buffer_.clear();
  return state_ = ParseState::kError;
}

ParseState RequestParser::Feed(std::string_view bytes) {
  if (state_ != ParseState::kNeedMore) return state_;
  buffer_.append(bytes);
  if (buffer_.empty()) return state_;
  if (std::isdigit(static_cast<unsigned char>(buffer_[0]))) return ParsePlain();
  const size_t n = std::min(buffer_.size(), kPost.size());
  if (std::string_view(buffer_).substr(0, n) != kPost.substr(0, n)) {
    return Fail("neither a length line nor an HTTP POST");
  }
  return buffer_.size() < kPost.size() ? state_ : ParseGateway();
}

ParseState RequestParser::Finish() {
  if (state_ == ParseState::kNeedMore) return Fail("connection closed inside a request");
  return state_;
}

ParseState RequestParser::ParsePlain() {
  const size_t lf = buffer_.find('\n');
  if (lf == std::string::npos) {
    if (buffer_.size() > kMaxLengthLineBytes) return Fail("length line too long");
    return state_;
  }
  if (lf > kMaxLengthLineBytes) return Fail("length line too long");
  const auto length = ParseInt(Trim(std::string_view(buffer_).substr(0, lf)));
  if (!length || *length < 0) return Fail("length line is not a number");
  if (static_cast<size_t>(*length) > kMaxRequestBytes) return Fail("request too large");
  if (buffer_.size() - lf - 1 < static_cast<size_t>(*length)) return state_;
  std::string_view packet = std::string_view(buffer_).substr(lf + 1, *length);
  size_t pos = 0;
  NextLine(packet, pos);  // the command letter again; the body's line 1 is the one used
  return ParseBody(packet.substr(pos));
}

ParseState RequestParser::ParseGateway() {
  size_t end = buffer_.find("\r\n\r\n");
  size_t body_start = end == std::string::npos ? end : end + 4;
  if (end == std::string::npos) {
    end = buffer_.find("\n\n");
    body_start = end == std::string::npos ? end : end + 2;
  }
  if (end == std::string::npos) {
    if (buffer_.size() > kMaxHttpHeaderBytes) return Fail("HTTP header too long");
    return state_;
  }
  if (end > kMaxHttpHeaderBytes) return Fail("HTTP header too long");
  std::string_view head = std::string_view(buffer_).substr(0, end);
  size_t pos = 0;
  NextLine(head, pos);  // request line
  std::optional<int32_t> content_length;
  while (pos < head.size()) {
    const std::string_view line = NextLine(head, pos);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (EqualsNoCase(Trim(line.substr(0, colon)), "Content-length")) {
      content_length = ParseInt(Trim(line.substr(colon + 1)));
      if (!content_length || *content_length < 0) return Fail("bad Content-length");
    }
  }
  std::string_view body = std::string_view(buffer_).substr(body_start);
  if (content_length) {
    if (static_cast<size_t>(*content_length) > kMaxRequestBytes) return Fail("request too large");
    if (body.size() < static_cast<size_t>(*content_length)) return state_;
    body = body.substr(0, *content_length);
  } else {
    // Without a length the end marker closes the body.
    const size_t marker = body.find(kGatewayEndMarker);
    if (marker == std::string_view::npos) {
      if (body.size() > kMaxRequestBytes) return Fail("request too large");
      return state_;
    }
    body = body.substr(0, marker + kGatewayEndMarker.size());
  }
  const size_t marker = body.rfind(kGatewayEndMarker);
  if (marker != std::string_view::npos) {
    body = body.substr(0, marker);
    if (body.ends_with("\r\n")) body.remove_suffix(2);
  }
  request_.gateway = true;
  pos = 0;
  NextLine(body, pos);  // the command letter line
  return ParseBody(body.substr(pos));
}

ParseState RequestParser::ParseBody(std::string_view body) {
  const bool gateway = request_.gateway;
  if (!ParseRequestBody(body, request_, error_)) return Fail(error_);
  request_.gateway = gateway;
  buffer_.clear();
  buffer_.shrink_to_fit();
  return state_ = ParseState::kComplete;
}

}  // namespace talum
