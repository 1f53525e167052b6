// Helpers the key families share.

#include <ctime>

#include "format/format_text.h"
#include "format/zududa_keys.h"
#include "records/record.h"

namespace talum {

std::string FieldText(const AnswerList& record, int tag, int occurrence) {
  const int field = RecFindField(record, tag, occurrence);
  // A find result below 1 means there is no such occurrence, and it gives empty text.
  return field < 1 ? std::string() : RecFieldValue(record, field);
}

std::optional<int32_t> ReadIndex(std::string_view text) {
  // At most nine digits keeps the value below 10^9, inside int32_t; empty text, signs and blanks
  // give nullopt.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // CR, LF or CRLF each end a line, and a CRLF pair counts as one break: "a\r\nb" gives "a" and
    // "b". A trailing break adds no empty last line, but "a\n\nb" keeps its empty middle line.
    const size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    const size_t next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    text.remove_prefix(next);
  }
  return lines;
}

size_t CharEnd(std::string_view text, size_t at) {
  // An offset at or past the end gives the size; otherwise the result is the offset just past the
  // character that starts there.
  if (at >= text.size()) return text.size();
  return at + Utf8Advance(text.substr(at), 1);
}

std::tm LocalTime(const ExternalSettings& settings) {
  // A local_time hook in the settings takes the place of the clock; without one, the current local
  // time comes from localtime_r.
  if (settings.local_time) return settings.local_time();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace talum
