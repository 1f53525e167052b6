/*
 * Turns an import file's bytes into record lists, appending one AnswerList per record read to out
 * and returning how many records were skipped. ReadImportFile picks the reader. ReadIso2709 cuts
 * the bytes at record delimiters and ReadOneIso walks each record's directory, while ReadTextForm
 * gathers "#tag: value" lines until "*****". Both readers pass every field through AddField, which
 * applies the same rewriting and limits.
 */
#include "server/record_import.h"

#include <cctype>

#include "records/iso2709.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

// Only a non-empty run of ASCII digits is parsed, so a sign, a space or an empty view gives
// nullopt.
std::optional<int32_t> Digits(std::string_view text) {
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return text.empty() ? std::nullopt : ParseInt(text);
}

void AddField(AnswerList& rec, int tag, std::string value) {
  // Example: tag kIsoLongTag with "1001: Title" becomes tag 1001 with "Title"; a prefix that is
  // not digits, or is 0, leaves tag and value as they were.
  if (tag == kIsoLongTag) {
    // "tag: text" written for a tag that does not fit three digits.
    const size_t colon = value.find(": ");
    const auto real = colon == std::string::npos ? std::nullopt : Digits(value.substr(0, colon));
    if (real && *real > 0) {
      tag = *real;
      value.erase(0, colon + 2);
    }
  }
  for (char& c : value) {
    if (c == kIsoSubfieldDelimiter) c = '^';
  }
  if (value.size() > kMaxImportFieldBytes) value.resize(kMaxImportFieldBytes);
  // The size cap counts the text after the prefix is removed; fields with a tag of 0 or less, or
  // with no text, are dropped.
  if (tag > 0 && !value.empty()) rec.push_back({std::move(value), tag});
}

// One ISO 2709 record; false when its leader or directory cannot be read.
bool ReadOneIso(std::string_view record, AnswerList& rec) {
  if (record.size() < kIsoLeaderLength) return false;
  // The base address of the data sits in leader bytes 12 to 16 and must lie between the leader's
  // end and the record's end.
  const auto base = Digits(record.substr(12, 5));
  if (!base || *base < static_cast<int32_t>(kIsoLeaderLength) ||
      static_cast<size_t>(*base) > record.size()) {
    return false;
  }
  const std::string_view data = record.substr(*base);
  RecNew(rec);
  for (size_t at = kIsoLeaderLength; at + kIsoDirectoryEntryLength <= static_cast<size_t>(*base);
       at += kIsoDirectoryEntryLength) {
    if (record[at] == kIsoFieldDelimiter) break;
    // Each directory entry is read as tag (3 digits), field length (4) and start within the data
    // (5).
    const auto tag = Digits(record.substr(at, 3));
    const auto length = Digits(record.substr(at + 3, 4));
    const auto start = Digits(record.substr(at + 7, 5));
    if (!tag || !length || !start) return false;
    // A start past the data rejects the whole record, while a length running past the end is cut
    // short by substr.
    if (static_cast<size_t>(*start) > data.size()) return false;
    std::string_view value = data.substr(*start, *length);
    if (!value.empty() && value.back() == kIsoFieldDelimiter) value.remove_suffix(1);
    AddField(rec, *tag, std::string(value));
  }
  return true;
}

}  // namespace

int ReadIso2709(std::string_view bytes, std::vector<AnswerList>& out) {
  int skipped = 0;
  size_t pos = 0;
  AnswerList rec;
  while (pos < bytes.size()) {
    // Line breaks between records are tolerated.
    while (pos < bytes.size() && (bytes[pos] == '\r' || bytes[pos] == '\n')) ++pos;
    if (pos >= bytes.size()) break;
    size_t end = bytes.find(kIsoRecordDelimiter, pos);
    if (end == std::string_view::npos) end = bytes.size();
    // rec is reused for every record; ReadOneIso calls RecNew on it before adding fields.
    if (ReadOneIso(bytes.substr(pos, end - pos), rec)) {
      out.push_back(std::move(rec));
    } else {
      ++skipped;
    }
    // With no delimiter found, end equals the size, so pos passes the end and the loop stops.
    pos = end + 1;
  }
  return skipped;
}

int ReadTextForm(std::string_view text, std::vector<AnswerList>& out) {
  int skipped = 0;
  AnswerList rec;
  RecNew(rec);
  bool bad = false;
  // A record with any unreadable line is counted as skipped and none of its fields kept; one with
  // no fields is neither kept nor counted. rec is copied out because it is refilled.
  const auto finish = [&] {
    if (bad) ++skipped;
    else if (RecFieldCount(rec) > 0) out.push_back(rec);
    RecNew(rec);
    bad = false;
  };
  for (const TaggedLine& line : SplitLines(text)) {
    const std::string& s = line.text;
    if (s == "*****") {
      finish();
      continue;
    }
    if (s.empty()) continue;
    const size_t colon = s.find(':');
    // Example: "#245: Title" gives tag 245 and value "Title"; a line without '#' or a colon, or
    // "#:" with no digits, marks the record bad.
    const auto tag = s.front() == '#' && colon != std::string::npos
                         ? Digits(std::string_view(s).substr(1, colon - 1))
                         : std::nullopt;
    if (!tag) {
      bad = true;
      continue;
    }
    std::string value = s.substr(colon + 1);
    if (value.starts_with(' ')) value.erase(0, 1);
    AddField(rec, *tag, std::move(value));
  }
  // The last record needs no closing "*****".
  finish();
  return skipped;
}

int ReadImportFile(std::string_view bytes, std::vector<AnswerList>& out) {
  // Fewer than five bytes always go to the text form.
  const bool iso = bytes.size() >= 5 && Digits(bytes.substr(0, 5)).has_value();
  return iso ? ReadIso2709(bytes, out) : ReadTextForm(bytes, out);
}

}  // namespace talum
