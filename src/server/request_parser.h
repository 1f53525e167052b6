#pragma once
// Reads request packets from the bytes of a connection, with no I/O of its own:
// feed bytes as they arrive, get a request when one is complete.
//
// Plain framing:   decimal length n, LF, command letter, LF, body (n counts the bytes
//                  after the first LF). Bytes after the n bytes are ignored (the abort
//                  message carries one more line).
// Gateway framing: "POST <path> HTTP/1.x", header lines, an empty line, a body of
//                  Content-length bytes: command letter, LF, body, CR LF,
//                  "TALUM_END_REQUEST".

#include <cstddef>
#include <string>
#include <string_view>

#include "server/request.h"

namespace talum {

constexpr size_t kMaxRequestBytes = 64 * 1024 * 1024;   // a batch of records fits
constexpr size_t kMaxLengthLineBytes = 12;              // the decimal length line
constexpr size_t kMaxHttpHeaderBytes = 16 * 1024;       // request line and headers
constexpr std::string_view kGatewayEndMarker = "TALUM_END_REQUEST";

enum class ParseState {
  kNeedMore,   // feed more bytes
  kComplete,   // Take() gives the request
  kError,      // the packet is malformed; Error() says why; close the connection
};

class RequestParser {
 public:
  // Adds received bytes and parses as far as they allow.
  ParseState Feed(std::string_view bytes);
  // Call when the peer closed its side: a packet still incomplete becomes an error.
  ParseState Finish();
  ParseState State() const { return state_; }
  const std::string& Error() const { return error_; }
  // The complete request; valid once the state is kComplete.
  const Request& Get() const { return request_; }

 private:
  ParseState Fail(std::string why);
  ParseState ParsePlain();
  ParseState ParseGateway();
  ParseState ParseBody(std::string_view body);

  std::string buffer_;
  ParseState state_ = ParseState::kNeedMore;
  std::string error_;
  Request request_;
};

// Splits a body into request fields; false (with a reason) when it is too short to
// hold a header.
bool ParseRequestBody(std::string_view body, Request& request, std::string& error);

}  // namespace talum
