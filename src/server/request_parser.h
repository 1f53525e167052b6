#pragma once
// Reads request packets from the bytes of a connection, with no I/O of its own:
// feed bytes as they arrive, get a request when one is complete. Every byte is
// scanned once, however the packet is split.
//
// Plain framing:   decimal length n, LF, command letter, LF, body (n counts the bytes
//                  after the first LF). Bytes after the n bytes are ignored (the abort
//                  message carries one more line).
// Gateway framing: "POST <path> HTTP/1.x", header lines, an empty line, a body of
//                  Content-length bytes: command letter, LF, body, CR LF,
//                  "TALUM_END_REQUEST". Without Content-length the end marker ends it.
//
// The request's header lines (workstation, command, client, sequence, password,
// user ...) come first; once they are in, the caller may check them before the
// rest arrives. Until then at most `max_unchecked_bytes` are held.

#include <cstddef>
#include <string>
#include <string_view>

#include "server/request.h"

namespace talum {

constexpr size_t kMaxRequestBytes = 64 * 1024 * 1024;   // a batch of records fits
constexpr size_t kMaxUncheckedRequestBytes = 64 * 1024; // before the header is in
constexpr size_t kMaxLengthLineBytes = 12;              // the decimal length line
constexpr size_t kMaxHttpHeaderBytes = 16 * 1024;       // request line and headers
constexpr std::string_view kGatewayEndMarker = "TALUM_END_REQUEST";

enum class ParseState {
  kNeedMore,   // feed more bytes
  kComplete,   // Get() gives the request
  kError,      // the packet is malformed; Error() says why; close the connection
};

class RequestParser {
 public:
  explicit RequestParser(size_t max_request_bytes = kMaxRequestBytes,
                         size_t max_unchecked_bytes = kMaxUncheckedRequestBytes)
      : max_request_bytes_(max_request_bytes), max_unchecked_bytes_(max_unchecked_bytes) {}

  // Adds received bytes and parses as far as they allow.
  ParseState Feed(std::string_view bytes);
  // Call when the peer closed its side: a packet still incomplete becomes an error.
  ParseState Finish();
  ParseState State() const { return state_; }
  const std::string& Error() const { return error_; }
  // Whether the header lines are in: Get() then holds them (its parameters only
  // once the state is kComplete).
  bool HeaderReady() const { return header_ready_; }
  // Bytes of memory held for the request: its bytes under way, then its parameters.
  size_t Buffered() const { return buffer_.capacity() + parameter_bytes_; }
  // The request; complete once the state is kComplete.
  const Request& Get() const { return request_; }
  // Sets the address the request comes from (Request::peer).
  void SetPeer(std::string peer) { request_.peer = std::move(peer); }

 private:
  enum class Framing { kUnknown, kPlain, kGateway };

  ParseState Fail(std::string why);
  ParseState Parse();
  // Find where the packet (command letter line, body) starts; kNeedMore until then.
  ParseState ParsePlainLength();
  ParseState ParseGatewayHead();
  // Counts the packet's line feeds up to the end of the header lines and reads them.
  ParseState ScanHeader();
  // Reads the packet once all of it is in.
  ParseState ParsePacket();
  ParseState ParseBody(std::string_view body);

  const size_t max_request_bytes_;
  const size_t max_unchecked_bytes_;
  std::string buffer_;
  ParseState state_ = ParseState::kNeedMore;
  std::string error_;
  Request request_;

  Framing framing_ = Framing::kUnknown;
  size_t scanned_ = 0;            // bytes of the buffer already searched (head, marker)
  size_t packet_start_ = 0;       // where the command letter line begins, once known
  bool packet_found_ = false;
  bool has_length_ = false;       // the packet's length is announced
  size_t length_ = 0;
  size_t header_scanned_ = 0;     // bytes of the packet counted for the header
  int header_breaks_ = 0;
  bool header_ready_ = false;
  size_t parameter_bytes_ = 0;    // of the complete request
};

// Splits a body into request fields; false (with a reason) when it is too short to
// hold a header.
bool ParseRequestBody(std::string_view body, Request& request, std::string& error);

}  // namespace talum
