/*
 * Builds the exact bytes of requests. The header helper writes the identity lines that both a
 * normal request and the abort message carry. A request body is then framed either with a plain
 * length prefix or as an HTTP POST. A retried body is re-split into lines, renumbered and
 * rejoined.
 */
#include "net/request_framing.h"

#include "net/protocol.h"
#include "records/record.h"

namespace talum {
namespace {

void AddLine(std::string& out, std::string_view line) {
  out += line;
  out += '\n';
}

std::string HeaderWithCommandLine(const RequestIdentity& identity, std::string_view command_line) {
  std::string out;
  out.reserve(64 + identity.password.size() + identity.user.size());
  AddLine(out, identity.workstation);
  AddLine(out, command_line);
  AddLine(out, identity.client_id);
  AddLine(out, identity.sequence);
  AddLine(out, identity.password);
  AddLine(out, identity.user);
  out += "\n\n\n";
  return out;
}

}  // namespace

std::string RequestHeaderText(const RequestIdentity& identity, char command) {
  return HeaderWithCommandLine(identity, std::string_view(&command, 1));
}

std::string FramePlainPacket(char command, std::string_view body) {
  // The length counts the command letter and its line feed as well: body "abc" with command X
  // gives "5\nX\nabc".
  const std::string length = std::to_string(body.size() + 2);
  std::string out;
  out.reserve(length.size() + 3 + body.size());
  out += length;
  out += '\n';
  out += command;
  out += '\n';
  out += body;
  return out;
}

std::string FrameGatewayPacket(const GatewayTarget& target, char command, std::string_view body) {
  // Content is the letter and LF (2), the body, CR LF (2) and the end marker.
  const size_t content_length = 2 + body.size() + 2 + kGatewayEndMarker.size();
  std::string out;
  out.reserve(160 + target.path.size() + target.host.size() + content_length);
  out += "POST ";
  out += target.path;
  out += " HTTP/1.1\r\nUser-Agent: DREMO/Talum64\r\nHost: ";
  out += target.host;
  out += ':';
  out += target.port;
  out += "\r\nAccept: *.*\r\nContent-length: ";
  out += std::to_string(content_length);
  out += "\r\n\r\n";
  out += command;
  out += '\n';
  out += body;
  out += "\r\n";
  out += kGatewayEndMarker;
  return out;
}

std::string RetryRequestBody(std::string_view body, std::string_view sequence) {
  AnswerList lines = SplitLines(body);
  // A short body is padded with empty lines so that indexes 3 and 8 exist.
  if (lines.size() < kRequestHeaderLines) lines.resize(kRequestHeaderLines);
  lines[3].text = sequence;
  lines[8].text.assign(1, '1');  // (not = "1": GCC 12 warns falsely on it)
  std::string out;
  out.reserve(body.size() + lines.size() + 8);
  for (const TaggedLine& line : lines) {
    out += line.text;
    out += "\r\n";
  }
  return out;
}

std::string AbortMessage(const RequestIdentity& identity, char command, int abort_clicks) {
  std::string counted(1, command);
  counted += '\n';
  counted += HeaderWithCommandLine(identity, "4");
  // The length covers the command letter, its line feed and the header with command line "4".
  std::string out = std::to_string(counted.size());
  out += '\n';
  out += counted;
  // A count of 1 sends "0"; any higher count sends "1".
  out += abort_clicks > 1 ? "\n1" : "\n0";
  return out;
}

}  // namespace talum
