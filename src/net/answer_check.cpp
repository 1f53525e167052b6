#include "net/answer_check.h"

#include <cstdint>
#include <cstring>

#include "records/line_cursor.h"
#include "net/protocol.h"
#include "records/numbers.h"

namespace talum {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Offset of the first marker in the answer, or npos. Text answers are full of the
// marker's first letter but seldom hold its '_', so memchr goes from one '_' to the
// next and each is tried as the marker's first '_'; the first marker's is met before
// any later one's. Text crowded with '_' is left to memmem.
size_t FindBinaryMarker(std::string_view received) {
  constexpr size_t kUnderscore = 5;
  static_assert(kBinaryMarker[kUnderscore] == '_' &&
                kBinaryMarker.find('_') == kUnderscore);
  constexpr size_t kTriesBeforeMemmem = 64;
  size_t from = kUnderscore;
  for (size_t tries = 0; from < received.size(); ++tries) {
    if (tries == kTriesBeforeMemmem) {
      const size_t start = from - kUnderscore;
      const void* found = ::memmem(received.data() + start, received.size() - start,
                                   kBinaryMarker.data(), kBinaryMarker.size());
      return found ? static_cast<const char*>(found) - received.data() : std::string_view::npos;
    }
    const void* hit = std::memchr(received.data() + from, '_', received.size() - from);
    if (!hit) break;
    const size_t start = static_cast<const char*>(hit) - received.data() - kUnderscore;
    if (received.substr(start, kBinaryMarker.size()) == kBinaryMarker) return start;
    from = start + kUnderscore + 1;
  }
  return std::string_view::npos;
}

}  // namespace

BinarySplit SplitBinaryPart(std::string_view received, bool gateway) {
  BinarySplit split;
  const size_t at = FindBinaryMarker(received);
  if (at == std::string_view::npos) {
    split.text = received;
    return split;
  }
  split.has_binary = true;
  split.text = received.substr(0, at);
  split.binary = received.substr(at + kBinaryMarker.size());
  if (gateway && !split.binary.empty()) {
    // A binary part shorter than the end marker is a cut answer: nothing of it is
    // kept, and the length check rejects the answer.
    const size_t keep = split.binary.size() > kGatewayEndMarker.size()
                            ? split.binary.size() - kGatewayEndMarker.size()
                            : 0;
    split.binary = split.binary.substr(0, keep);
  }
  return split;
}

std::string_view UnwrapGatewayText(std::string_view text) {
  text = text.substr(0, text.find(kGatewayEndMarker));
  LineCursor cursor(text);
  std::string_view line;
  size_t after_first_line = 0;
  bool first = true;
  bool http_first_line = false;
  while (cursor.Next(line)) {
    if (first) {
      after_first_line = cursor.Offset();
      http_first_line = line == "HTTP/1.0";
      first = false;
    }
    if (EqualsIgnoringAsciiCase(line, kGatewayStartMarker)) return text.substr(cursor.Offset());
  }
  return http_first_line ? text.substr(after_first_line) : text;
}

CheckedAnswer CheckAnswer(std::string_view received, const AnswerExpectation& expected) {
  const BinarySplit split = SplitBinaryPart(received, expected.gateway);
  const std::string_view text = expected.gateway ? UnwrapGatewayText(split.text) : split.text;

  CheckedAnswer checked;
  checked.binary = split.binary;
  checked.has_binary = split.has_binary;

  // Header lines first: a foreign answer is rejected before any result line is copied.
  LineCursor cursor(text);
  std::string_view line;
  std::string_view header[kAnswerHeaderLines];
  size_t header_count = 0;
  uint64_t rebuilt_length = 0;
  while (header_count < kAnswerHeaderLines && cursor.Next(line)) {
    header[header_count] = line;
    rebuilt_length += (header_count == 3 ? 0 : line.size()) + 2;
    ++header_count;
  }
  if (header_count < 3 || header[1] != expected.client_id || header[2] != expected.sequence) {
    return checked;
  }
  const size_t results_start = cursor.Offset();
  std::string_view first_result;
  if (cursor.Next(line)) {
    first_result = line;
    rebuilt_length += line.size() + 2;
  }
  while (cursor.Next(line)) rebuilt_length += line.size() + 2;

  if (header_count > 3 && !header[3].empty()) {
    int64_t expected_length = ParseInt(header[3]).value_or(0);
    if (split.has_binary) {
      expected_length -= static_cast<int64_t>(split.binary.size() + kBinaryMarker.size());
    }
    if (expected_length < 0 || static_cast<uint64_t>(expected_length) != rebuilt_length) {
      checked.verdict = AnswerVerdict::kWrongLength;
      return checked;
    }
  }

  checked.verdict = AnswerVerdict::kAccepted;
  checked.results = text.substr(results_start);
  checked.first_result = first_result;
  return checked;
}

}  // namespace talum
