/*
 * Tests the request parser and the answer writer against the two framings a client uses: a plain
 * packet prefixed with its byte count, and an HTTP POST through a gateway that ends with
 * Content-length or an end marker. Packets are fed whole, byte by byte or in pieces, and the
 * parsed header lines and parameters are checked. Other cases check that malformed input ends in
 * an error with a message and that the header is usable before a large body arrives. The answer
 * tests rebuild the length line the way the client checks it, and look at how a gateway answer is
 * wrapped.
 */
#include "server/request_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "server/answer_writer.h"

namespace talum {
namespace {

// After the workstation and the repeated command come client id 123456, sequence 7, the password
// and the user, then three empty lines before the parameters; ExpectSearchRequest checks these
// values, so the two must change together.
std::string Body(char command, const std::string& params) {
  std::string body = std::string("R\n") + command + "\n123456\n7\npass\nreader\n\n\n\n" + params;
  return body;
}

// The command line goes before the body, and the decimal byte count of that rest comes first on
// its own line: a 40-byte rest gets the prefix "40\n".
std::string Plain(char command, const std::string& params) {
  const std::string rest = std::string(1, command) + "\n" + Body(command, params);
  return std::to_string(rest.size()) + "\n" + rest;
}

// Content-length counts the command line, the body and the CRLF plus end marker, so the request is
// delimited both ways.
std::string Gateway(char command, const std::string& params) {
  const std::string body =
      std::string(1, command) + "\n" + Body(command, params) + "\r\nTALUM_END_REQUEST";
  return "POST /cgi-bin/wwwtalum.exe HTTP/1.1\r\nUser-Agent: DREMO/Talum64\r\n"
         "Host: h:80\r\nAccept: *.*\r\nContent-length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The parameters end with "\n\n", and the last newline closes an empty fifth line rather than
// opening a sixth, hence 5 entries; Param past the end gives an empty string.
void ExpectSearchRequest(const Request& r, bool gateway) {
  EXPECT_EQ(r.gateway, gateway);
  EXPECT_EQ(r.workstation, "R");
  EXPECT_EQ(r.command, 'K');
  EXPECT_EQ(r.client_id, "123456");
  EXPECT_EQ(r.sequence, "7");
  EXPECT_EQ(r.password, "pass");
  EXPECT_EQ(r.user, "reader");
  ASSERT_EQ(r.params.size(), 5u);
  EXPECT_EQ(r.params[0], "IBIS");
  EXPECT_EQ(r.params[1], "\"K=WORD$\"");
  EXPECT_EQ(r.params[4], "");
  EXPECT_EQ(r.Param(9), "");
}

TEST(RequestParserTest, WholeAndByteByByte) {
  const std::string params = "IBIS\n\"K=WORD$\"\n10\n1\n\n";
  for (const bool gateway : {false, true}) {
    const std::string packet = gateway ? Gateway('K', params) : Plain('K', params);
    RequestParser whole;
    ASSERT_EQ(whole.Feed(packet), ParseState::kComplete) << whole.Error();
    ExpectSearchRequest(whole.Get(), gateway);

    RequestParser split;
    ParseState state = ParseState::kNeedMore;
    // Each one-byte prefix must leave the parser wanting more; only the final byte may complete
    // it.
    for (size_t i = 0; i < packet.size(); ++i) {
      ASSERT_EQ(state, ParseState::kNeedMore) << "complete early at byte " << i;
      state = split.Feed(std::string_view(&packet[i], 1));
    }
    ASSERT_EQ(state, ParseState::kComplete) << split.Error();
    ExpectSearchRequest(split.Get(), gateway);
  }
}

TEST(RequestParserTest, RetriedRequestWithCrLfLines) {
  // The third line after the user holds "1" where Body leaves it empty, which marks a retried
  // request; the CR before each LF is dropped from every value, while the length prefix counts
  // those CR bytes.
  std::string body = "R\r\nC\r\n1\r\n9\r\npw\r\nu\r\n\r\n\r\n1\r\nIBIS\r\n5\r\n0\r\n\r\n";
  const std::string rest = "C\n" + body;
  RequestParser parser;
  ASSERT_EQ(parser.Feed(std::to_string(rest.size()) + "\n" + rest), ParseState::kComplete);
  const Request& r = parser.Get();
  EXPECT_TRUE(r.retried);
  EXPECT_EQ(r.command, 'C');
  EXPECT_EQ(r.params, (std::vector<std::string>{"IBIS", "5", "0", ""}));
}

TEST(RequestParserTest, AbortMessageTrailerIsIgnored) {
  RequestParser parser;
  // The "\n1" after the announced length does not turn the result into an error.
  ASSERT_EQ(parser.Feed(Plain('4', "") + "\n1"), ParseState::kComplete);
  EXPECT_EQ(parser.Get().command, '4');
}

TEST(RequestParserTest, MalformedPackets) {
  const struct {
    std::string bytes;
    bool finish;  // the peer closes after sending these bytes
  } cases[] = {
      {"GET / HTTP/1.1\r\n\r\n", false},
      {"x12\nK\n", false},
      {"-5\nK\n", false},
      {"99999999999999999\n", false},
      {std::to_string(kMaxRequestBytes + 1) + "\nK\n", false},
      {"1234567890123456", false},
      {"20\nK\nR\nK\n", true},                       // closed before the length is reached
      {"4\nK\nR\n", false},                         // header without a command line
      {"3\nK\nRK", false},                          // command line of two characters
      {"POST / HTTP/1.1\r\nContent-length: x\r\n\r\n", false},
      {"POST / HTTP/1.1\r\n" + std::string(kMaxHttpHeaderBytes + 10, 'a'), false},
      {"POST / HTTP/1.1\r\n\r\nK\nR\nK\n", true},     // no length, no end marker, closed
  };
  // Finish is called only for cases where the peer closes, so running out of bytes is then an
  // error rather than a wait for more.
  for (const auto& c : cases) {
    RequestParser parser;
    ParseState state = parser.Feed(c.bytes);
    if (c.finish) state = parser.Finish();
    EXPECT_EQ(state, ParseState::kError) << c.bytes.substr(0, 60);
    EXPECT_FALSE(parser.Error().empty());
  }
}

TEST(AnswerWriterTest, LengthLineMatchesTheClientsCheck) {
  Request request;
  request.command = 'L';
  request.client_id = "42";
  request.sequence = "3";
  Answer answer;
  answer.Add("first");
  answer.Add("line\r\nbreak");  // travels in the one-line form
  const std::string text = WriteAnswer(request, answer);
  // Rebuild as the client does: line 3 emptied, CR LF after every line.
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find("\r\n", pos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  // Twelve lines: command, client id, sequence and the length line come first; the two added
  // values are the last lines.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "L");
  EXPECT_EQ(lines[1], "42");
  EXPECT_EQ(lines[2], "3");
  // The CR LF inside a value is sent as bytes 31 and 30, so the value stays on one line.
  EXPECT_EQ(lines[11], "line\x1F\x1E" "break");
  const std::string announced = lines[3];
  lines[3].clear();
  size_t rebuilt = 0;
  for (const auto& line : lines) rebuilt += line.size() + 2;
  EXPECT_EQ(std::to_string(rebuilt), announced);

  answer.SetBinary(std::string("\0\1\2TALUM", 8));
  const std::string with_binary = WriteAnswer(request, answer);
  const size_t marker = with_binary.find(kBinaryMarker);
  ASSERT_NE(marker, std::string::npos);
  EXPECT_EQ(with_binary.substr(marker + kBinaryMarker.size()), answer.Binary());
  // Searching for the sequence line "3" between CR LFs and skipping its 5 bytes lands on the start
  // of the length line.
  const size_t line3 = with_binary.find("\r\n3\r\n") + 5;
  EXPECT_EQ(with_binary.substr(line3, with_binary.find("\r\n", line3) - line3),
            std::to_string(rebuilt + kBinaryMarker.size() + answer.Binary().size()));
}

// The header lines can be checked before the parameters arrive; until they are in,
// only a small part of a request is held.
TEST(RequestParserTest, HeaderIsReadyBeforeTheParameters) {
  const std::string params = "IBIS\n" + std::string(200000, 'x');
  for (const bool gateway : {false, true}) {
    const std::string packet = gateway ? Gateway('K', params) : Plain('K', params);
    // Adding 10 skips "reader" and the four newlines, so header_end is just past the last empty
    // header line.
    const size_t header_end = packet.find("reader\n\n\n\n") + 10;
    RequestParser parser;
    EXPECT_EQ(parser.Feed(std::string_view(packet).substr(0, header_end - 1)), ParseState::kNeedMore);
    EXPECT_FALSE(parser.HeaderReady());
    // Only the final newline of the header makes it ready, while the 200000-byte parameter is
    // still missing.
    EXPECT_EQ(parser.Feed(std::string_view(packet).substr(header_end - 1, 1)), ParseState::kNeedMore);
    ASSERT_TRUE(parser.HeaderReady());
    EXPECT_EQ(parser.Get().user, "reader");
    EXPECT_EQ(parser.Get().password, "pass");
    EXPECT_EQ(parser.Get().command, 'K');
    EXPECT_EQ(parser.Feed(std::string_view(packet).substr(header_end)), ParseState::kComplete);
    EXPECT_EQ(parser.Get().Param(1).size(), 200000u);
  }
  // A packet that announces a large body but holds no header is refused early.
  RequestParser parser(kMaxRequestBytes, 1024);
  EXPECT_EQ(parser.Feed("5000000\nK\n" + std::string(1000, 'R')), ParseState::kNeedMore);
  EXPECT_EQ(parser.Feed(std::string(100, 'R')), ParseState::kError);
}

// Without Content-length the end marker ends a gateway request: found however the
// bytes are split, each byte scanned once (a large body fed in small pieces
// would otherwise take hours).
TEST(RequestParserTest, GatewayEndMarkerInSmallPieces) {
  const std::string params = "IBIS\n" + std::string(size_t{32} << 20, 'T');
  const std::string packet = "POST /cgi-bin/wwwtalum.exe HTTP/1.1\r\nHost: h\r\n\r\nK\n" +
                             Body('K', params) + "\r\nTALUM_END_REQUEST";
  RequestParser parser;
  ParseState state = ParseState::kNeedMore;
  constexpr size_t kPiece = 1000;  // no divisor of the marker's place: it is split
  // The loop stops as soon as the parser leaves kNeedMore, so no bytes are fed after completion.
  for (size_t at = 0; at < packet.size() && state == ParseState::kNeedMore; at += kPiece) {
    state = parser.Feed(std::string_view(packet).substr(at, kPiece));
  }
  ASSERT_EQ(state, ParseState::kComplete) << parser.Error();
  EXPECT_EQ(parser.Get().Param(1).size(), size_t{32} << 20);
  EXPECT_TRUE(parser.Get().gateway);
}

TEST(AnswerWriterTest, GatewayWrapping) {
  Request request;
  request.command = 'N';
  request.client_id = "1";
  request.sequence = "2";
  request.gateway = true;
  Answer answer;
  answer.AddCode(0);
  const std::string text = WriteAnswer(request, answer);
  // The answer opens with an HTTP/1.0 status line; the start marker precedes the command, client
  // id and sequence lines, and the answer code 0 comes just before the end marker.
  EXPECT_TRUE(text.starts_with("HTTP/1.0 200 OK\r\n"));
  const size_t start = text.find("\r\nTALUM_START_REQUEST\r\nN\r\n1\r\n2\r\n");
  EXPECT_NE(start, std::string::npos);
  EXPECT_TRUE(text.ends_with("0\r\nTALUM_END_REQUEST"));
}

}  // namespace
}  // namespace talum
