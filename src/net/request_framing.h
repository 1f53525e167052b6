#pragma once
// Request texts as they go on the wire: the request header, the plain and the
// gateway framing, the rewritten body of a retried request and the abort message.
// Pure functions of their arguments.

#include <string>
#include <string_view>

namespace talum {

// Who sends a request: the values every request header carries.
struct RequestIdentity {
  std::string_view workstation;  // one character, "R" for this client
  std::string_view client_id;
  std::string_view sequence;
  std::string_view password;
  std::string_view user;
};

// Header lines 0-8 (workstation, command, client id, sequence, password, user,
// three empty lines), each ended by a line feed; parameter lines follow.
std::string RequestHeaderText(const RequestIdentity& identity, char command);

// Direct TCP: the decimal length of what follows the first line feed, a line
// feed, the command letter, a line feed and the body.
std::string FramePlainPacket(char command, std::string_view body);

struct GatewayTarget {
  std::string_view path;  // "/cgi-bin/wwwtalum.exe" unless configured
  std::string_view host;
  std::string_view port;
};
// An HTTP POST to the gateway whose content is the command letter, a line feed,
// the body, CR LF and the end marker.
std::string FrameGatewayPacket(const GatewayTarget& target, char command, std::string_view body);

// The body of a retried request: line 3 holds the new sequence number, line 8
// "1", and every line ends with CR LF.
std::string RetryRequestBody(std::string_view body, std::string_view sequence);

// What the abort button sends: the framed header of command "4" for the request
// in flight, then a line feed and "1" after the first click ("0" on the first),
// which the length does not count.
std::string AbortMessage(const RequestIdentity& identity, char command, int abort_clicks);

}  // namespace talum
