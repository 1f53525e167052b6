#include "output/iso2709_writer.h"

#include <algorithm>
#include <charconv>

#include "records/record.h"

namespace talum {
namespace {

// Leader, directory delimiter and record delimiter around directory and data.
constexpr size_t kIsoFrameBytes = kIsoLeaderLength + 2;

// One field as it goes into the data part: for a long tag the tag and ": " come
// before the value; the whole is cut to kIsoMaxFieldText bytes.
struct IsoField {
  int directory_tag = 0;
  char prefix[16] = {};
  size_t prefix_length = 0;
  size_t value_length = 0;  // of the value, after the cut
  bool cut = false;

  size_t Length() const { return prefix_length + value_length; }
};

IsoField MeasureField(const TaggedLine& line, bool utf8) {
  IsoField field;
  field.directory_tag = line.tag;
  if (line.tag < 0 || line.tag > 999) {
    field.directory_tag = kIsoLongTag;
    const auto end = std::to_chars(field.prefix, field.prefix + sizeof field.prefix - 2, line.tag).ptr;
    end[0] = ':';
    end[1] = ' ';
    field.prefix_length = static_cast<size_t>(end - field.prefix) + 2;
  }
  field.value_length = line.text.size();
  if (field.Length() > kIsoMaxFieldText) {
    field.cut = true;
    size_t keep = kIsoMaxFieldText - field.prefix_length;
    // Do not leave half a character at the end of a UTF-8 text.
    if (utf8) {
      while (keep > 0 && (static_cast<unsigned char>(line.text[keep]) & 0xC0) == 0x80) --keep;
    }
    field.value_length = keep;
  }
  return field;
}

// Writes `value` as `width` decimal digits with leading zeros.
void PutDigits(char* at, size_t width, size_t value) {
  for (size_t i = width; i-- > 0;) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

IsoCuts AppendIso2709Record(const AnswerList& record, std::string_view leader_data,
                            const IsoWriteOptions& options, std::string& out) {
  IsoCuts cuts;
  const size_t first = kRecordHeaderLines;
  const size_t total_fields = record.size() > first ? record.size() - first : 0;

  // Which fields fit, and how long the directory and the data part become.
  size_t fields = 0, directory = 0, data = 0;
  for (; fields < total_fields; ++fields) {
    const IsoField field = MeasureField(record[first + fields], options.utf8);
    const size_t entry = field.Length() + 1;
    if (directory + kIsoDirectoryEntryLength + data + entry + kIsoFrameBytes > kIsoMaxRecordLength) break;
    directory += kIsoDirectoryEntryLength;
    data += entry;
    if (field.cut) ++cuts.fields_cut;
  }
  cuts.fields_left_out = static_cast<int>(total_fields - fields);

  const size_t base = kIsoLeaderLength + directory + 1;
  const size_t total = base + data + 1;
  const size_t start = out.size();
  out.resize(start + total);
  char* leader = out.data() + start;
  kIsoLeaderTemplate.copy(leader, kIsoLeaderLength);
  PutDigits(leader, 5, total);
  PutDigits(leader + 12, 5, base);
  leader_data.substr(0, 5).copy(leader + 5, 5);
  if (leader_data.size() > 5) leader_data.substr(5, 3).copy(leader + 17, 3);

  char* entry = leader + kIsoLeaderLength;
  char* text = leader + base;
  size_t offset = 0;
  for (size_t i = 0; i < fields; ++i) {
    const TaggedLine& line = record[first + i];
    const IsoField field = MeasureField(line, options.utf8);
    PutDigits(entry, 3, static_cast<size_t>(field.directory_tag));
    PutDigits(entry + 3, 4, field.Length() + 1);
    PutDigits(entry + 7, 5, offset);
    entry += kIsoDirectoryEntryLength;
    text = std::copy_n(field.prefix, field.prefix_length, text);
    text = std::copy_n(line.text.data(), field.value_length, text);
    *text++ = options.field_delimiter;
    offset += field.Length() + 1;
  }
  *entry = options.field_delimiter;
  *text = options.record_delimiter;
  return cuts;
}

}  // namespace talum
