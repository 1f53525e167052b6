// Answer checks and gateway unwrapping as pure functions of the received bytes.
#include "net/answer_check.h"

#include <gtest/gtest.h>

#include "print_tagged_line.h"

#include "net/answer_buffer.h"
#include "net/request_framing.h"

namespace talum {
namespace {

// Lines 0-9 of an answer for client 7, sequence 3, with `length` in line 3.
std::string Head(std::string_view length) {
  return "K\r\n7\r\n3\r\n" + std::string(length) + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
}
// Client "7" and sequence "3", the values Head writes, so only the cases that change them can come
// out kNotOurs.
constexpr AnswerExpectation kExpect{"7", "3", false};

// One row of the length table: a label for failure output, the received bytes and the verdict
// CheckAnswer must return.
struct LengthCase {
  const char* name;
  std::string received;
  AnswerVerdict verdict;
};

TEST(AnswerCheckTest, LengthRule) {
  // The head counts 23 bytes with line 3 empty; "0\r\n" adds 3.
  const LengthCase cases[] = {
      {"no length", Head("") + "0\r\n", AnswerVerdict::kAccepted},
      {"exact", Head("26") + "0\r\n", AnswerVerdict::kAccepted},
      {"line 3 counted as empty", Head("26000") + "0\r\n", AnswerVerdict::kWrongLength},
      {"short", Head("27") + "0\r\n", AnswerVerdict::kWrongLength},
      {"long", Head("25") + "0\r\n", AnswerVerdict::kWrongLength},
      {"lone LF counted as CR LF", "K\n7\n3\n26\n\n\n\n\n\n\n0", AnswerVerdict::kAccepted},
      {"not a number means 0", Head("x") + "0\r\n", AnswerVerdict::kWrongLength},
      {"binary counted with marker", Head("47") + "0\r\nTALUM_BINARY_DATA" + "abcd",
       AnswerVerdict::kAccepted},
      {"binary miscounted", Head("46") + "0\r\nTALUM_BINARY_DATA" + "abcd",
       AnswerVerdict::kWrongLength},
      {"other client", "K\r\n8\r\n3\r\n\r\n", AnswerVerdict::kNotOurs},
      {"other sequence", "K\r\n7\r\n4\r\n\r\n", AnswerVerdict::kNotOurs},
      {"empty", "", AnswerVerdict::kNotOurs},
      {"three lines", "K\r\n7\r\n3", AnswerVerdict::kAccepted},
  };
  // Results must start at the first line after the header ("0" here) or be empty. A rejected
  // answer must never pass on results.
  for (const LengthCase& c : cases) {
    const CheckedAnswer checked = CheckAnswer(c.received, kExpect);
    EXPECT_EQ(checked.verdict, c.verdict) << c.name;
    if (c.verdict == AnswerVerdict::kAccepted) {
      EXPECT_TRUE(checked.results.empty() || checked.results.starts_with("0")) << c.name;
    } else {
      EXPECT_TRUE(checked.results.empty()) << c.name;
    }
  }
}

// Result lines end where the first binary marker begins. A lone CR or lone LF inside them stays as
// received.
TEST(AnswerCheckTest, ResultLinesFollowTheHeaderAndBinaryIsAView) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL, so the binary part starts with bytes 0 and 1.
  const std::string received = Head("") + "0\r\nsecond\rthird\nTALUM_BINARY_DATA\0\1TALUM_BINARY_DATA"s;
  const CheckedAnswer checked = CheckAnswer(received, kExpect);
  ASSERT_EQ(checked.verdict, AnswerVerdict::kAccepted);
  EXPECT_EQ(checked.results, "0\r\nsecond\rthird\n");
  EXPECT_TRUE(checked.has_binary);
  EXPECT_EQ(checked.binary, "\0\1TALUM_BINARY_DATA"s);  // only the first marker splits
}

struct UnwrapCase {
  const char* name;
  std::string text;
  std::string answer;
};

// The answer is what follows the first whole line equal to TALUM_START_REQUEST (case ignored), up
// to the first TALUM_END_REQUEST anywhere. Without a start line only a first line that is exactly
// "HTTP/1.0" is removed.
TEST(GatewayTest, Unwrapping) {
  const UnwrapCase cases[] = {
      {"status line and headers before the marker",
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nTALUM_START_REQUEST\r\nA\r\nB\r\nTALUM_END_REQUEST",
       "A\r\nB\r\n"},
      {"marker in other case", "x\ntalum_start_request\nA", "A"},
      {"first marker line wins", "TALUM_START_REQUEST\nA\nTALUM_START_REQUEST\nB", "A\nTALUM_START_REQUEST\nB"},
      {"no marker keeps all but an exact HTTP/1.0 line", "HTTP/1.0\r\nA\r\n", "A\r\n"},
      {"no marker, HTTP/1.0 with status kept", "HTTP/1.0 200 OK\r\nA", "HTTP/1.0 200 OK\r\nA"},
      {"no marker, other case kept", "http/1.0\nA", "http/1.0\nA"},
      {"cut at the first end marker", "TALUM_START_REQUEST\nA TALUM_END_REQUEST B", "A "},
      {"marker must be a whole line", "x TALUM_START_REQUEST\nA", "x TALUM_START_REQUEST\nA"},
      {"empty", "", ""},
  };
  for (const UnwrapCase& c : cases) EXPECT_EQ(UnwrapGatewayText(c.text), c.answer) << c.name;
}

// The binary part starts at the first marker, whatever text comes before it:
// underscores (few, or more than the quick search tries before it hands over),
// pieces of the marker, a marker at the very start, a second marker in the data.
TEST(BinarySplitTest, SplitsAtTheFirstMarker) {
  // 200 underscores, more than the fast search tries before it hands over. Each '_' also matches a
  // character of the marker, which tests the search's restart.
  const std::string many(200, '_');
  struct Case {
    std::string received;
    size_t text_size;  // std::string::npos: no binary part
  };
  // In the third case, "a_b " (4) + "TALUM_BINARY " (13) + "TALUM_BINARY_DAT_A " (19) puts the
  // first whole marker at offset 36. The later "TALUM_BINARY_DATAy" stays inside the binary part.
  const Case cases[] = {
      {"L\r\n\r\nTALUM_BINARY_DATA\x01\x02", 5},
      {"TALUM_BINARY_DATAx", 0},
      {"a_b TALUM_BINARY TALUM_BINARY_DAT_A TALUM_BINARY_DATAxTALUM_BINARY_DATAy", 36},
      {"_TALUM_BINARY_DATA", 1},
      {many + "TALUM_BINARY_DATA" + many, many.size()},
      {many + "TALUM_" + many + "_BINARY_DATA", std::string::npos},
      {"TALUM_BINARY_DAT", std::string::npos},
      {"", std::string::npos},
  };
  for (const Case& c : cases) {
    const BinarySplit split = SplitBinaryPart(c.received, false);
    EXPECT_EQ(split.has_binary, c.text_size != std::string::npos) << c.received;
    if (!split.has_binary) continue;
    EXPECT_EQ(split.text.size(), c.text_size) << c.received;
    // 17 is the length of "TALUM_BINARY_DATA". The binary part is everything after it.
    EXPECT_EQ(split.binary, std::string_view(c.received).substr(c.text_size + 17)) << c.received;
  }
}

// With the flag set, the 17-byte TALUM_END_REQUEST is cut off the end of the binary part. Without
// it the marker stays in the data.
TEST(GatewayTest, BinaryPartLosesTheEndMarkerButNeverGoesNegative) {
  EXPECT_EQ(SplitBinaryPart("t TALUM_BINARY_DATAabcTALUM_END_REQUEST", true).binary, "abc");
  EXPECT_EQ(SplitBinaryPart("t TALUM_BINARY_DATAabcTALUM_END_REQUEST", false).binary,
            "abcTALUM_END_REQUEST");
  // "abc" is 3 bytes, 17 short of an end marker, so the cut gives an empty binary part rather than
  // a negative length. The text before the marker is unaffected.
  const BinarySplit cut = SplitBinaryPart("tTALUM_BINARY_DATAabc", true);
  EXPECT_TRUE(cut.has_binary);
  EXPECT_EQ(cut.binary, "");
  EXPECT_EQ(cut.text, "t");
}

// In gateway mode Append reports completion once the collected bytes end with the end marker and
// are longer than it. The check spans reads, so a marker split over two calls still completes.
// Outside gateway mode Append never reports completion here and View returns every byte received.
TEST(GatewayTest, BufferCompletesOnlyOnTheEndMarkerInGatewayMode) {
  AnswerBuffer buffer;
  buffer.Reset(true);
  EXPECT_FALSE(buffer.Append("TALUM_END_REQUEST"));  // must be longer than the marker
  EXPECT_TRUE(buffer.Append("xTALUM_END_REQUEST"));
  buffer.Reset(true);
  EXPECT_FALSE(buffer.Append("answer TALUM_END_"));
  EXPECT_TRUE(buffer.Append("REQUEST"));  // a marker split over two reads
  buffer.Reset(false);
  EXPECT_FALSE(buffer.Append("answer TALUM_END_REQUEST"));
  EXPECT_EQ(buffer.View(), "answer TALUM_END_REQUEST");
}

// The content is the letter, LF, the body, CR LF and the end marker. Here that is 2 + 4 + 2 + 17 =
// 25, which the Content-length header carries.
TEST(FramingTest, GatewayContentLengthCountsLetterBodyCrLfAndMarker) {
  const std::string packet = FrameGatewayPacket({"/p", "host", "8080"}, 'N', "body");
  const std::string content = "N\nbody\r\nTALUM_END_REQUEST";
  EXPECT_EQ(packet, "POST /p HTTP/1.1\r\nUser-Agent: DREMO/Talum64\r\nHost: host:8080\r\n"
                    "Accept: *.*\r\nContent-length: " + std::to_string(content.size()) +
                        "\r\n\r\n" + content);
}

TEST(FramingTest, RetryBodyRewritesSequenceAndLineEight) {
  const std::string body = "R\nC\n9\n4\npw\nme\n\n\n\nIBIS\n12\n0\n\n";
  EXPECT_EQ(RetryRequestBody(body, "5"),
            "R\r\nC\r\n9\r\n5\r\npw\r\nme\r\n\r\n\r\n1\r\nIBIS\r\n12\r\n0\r\n\r\n");
  // The count covers what follows the first LF: "C\nab" is 4 bytes.
  EXPECT_EQ(FramePlainPacket('C', "ab"), "4\nC\nab");
}

}  // namespace
}  // namespace talum
