// Drives StoredLineToRec with arbitrary bytes and checks what must hold for any
// record read that way: writing it back and reading again gives the same record,
// the wire form is the stored form without line 0, and the record operations keep
// their promises on it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/record.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  AnswerList rec;
  StoredLineToRec(text, rec);
  for (const TaggedLine& line : rec) {
    Check(line.text.find_first_of(std::string_view("\r\n\x1E\x1F", 4)) == std::string::npos);
  }
  if (!rec.empty()) Check(rec[0].tag == 0);

  // Round trip: the stored line of a record read back is the same record.
  const std::string stored = RecToStoredLine(rec);
  AnswerList again;
  StoredLineToRec(stored, again);
  Check(again == rec);
  Check(RecToStoredLine(again) == stored);

  // The wire form is the stored form without line 0 (and needs the three header lines).
  const std::string wire = RecToWireLine(rec);
  if (rec.size() < kRecordHeaderLines) {
    Check(wire.empty());
  } else {
    const size_t line0_end = stored.find(kOneLineLf);
    Check(line0_end != std::string::npos && stored.substr(line0_end + 1) == wire);
  }

  // Record operations on whatever was read.
  const int count = RecFieldCount(rec);
  Check(count == (rec.size() < kRecordHeaderLines ? -1 : static_cast<int>(rec.size()) - kRecordHeaderLines));
  RecMfn(rec);
  RecIsDeleted(rec);
  for (int field = 0; field <= count && field < 8; ++field) {
    const std::string value = RecFieldValue(rec, field);
    Check(RecFieldValue(rec, field, "*") == value.substr(0, value.find('^')));
    // Distinct codes select distinct parts of the value.
    const std::string selected = RecFieldValue(rec, field, "aB9");
    Check(selected.size() <= value.size());
    Check(RemoveSubfield(value, 'a').size() <= value.size());
    if (field >= 1) {
      const int tag = RecFieldTag(rec, field);
      if (tag >= 0) Check(RecFindField(rec, tag, 1) >= 1 && RecTagCount(rec, tag) >= 1);
    }
  }
  AnswerList cleaned = rec;
  const int deleted = RecSanitize(cleaned, '?');
  Check(deleted >= 0 && cleaned.size() + deleted == rec.size());
  for (size_t i = kRecordHeaderLines; i < cleaned.size(); ++i) {
    const std::string& value = cleaned[i].text;
    Check(!value.empty() && value.find("&&&&&") == std::string::npos);
    for (char c : value) Check(static_cast<unsigned char>(c) >= 32);
  }
  return 0;
}
