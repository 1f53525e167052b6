// Keys on the copies described by field 910 (subfield a the status, b the
// inventory number, c the date, d the location, h the barcode, 1 and 2 counts):
// copies per location (O), available copies (Y), and the expansion of a group of
// copies into single ones (Z).

#include <algorithm>

#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr int kCopiesTag = 910;
// A group of copies larger than this is left as it is rather than flooding the
// record.
constexpr int64_t kMaxExpandedCopies = 10000;

// Locations in the order they first appear, with their counts.
class LocationCounts {
 public:
  void Add(const std::string& location, int64_t count) {
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == location; });
    if (it == counts_.end()) it = counts_.insert(counts_.end(), {location, 0});
    it->second += count;
  }
  // "location(count), ..."
  void Write(std::string& out) const {
    for (size_t i = 0; i < counts_.size(); ++i) {
      if (i > 0) out += ", ";
      out += counts_[i].first;
      out += '(';
      out += std::to_string(counts_[i].second);
      out += ')';
    }
  }

 private:
  std::vector<std::pair<std::string, int64_t>> counts_;
};

// An inventory number or barcode split into the text before its trailing digits
// and those digits.
struct NumberedText {
  std::string prefix;
  size_t width = 0;  // digits of the tail; 0 when it has none
  std::optional<int64_t> tail;
};

NumberedText SplitTail(std::string_view text) {
  size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  // A tail too long for a number counts as no tail.
  if (text.size() - start > 18) start = text.size();
  NumberedText n;
  n.prefix = text.substr(0, start);
  n.width = text.size() - start;
  if (n.width > 0) n.tail = std::stoll(std::string(text.substr(start)));
  return n;
}

std::string Padded(int64_t number, size_t width) {
  std::string digits = std::to_string(number);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// The subfields of a value other than a, b and h (either letter case).
std::string OtherSubfields(std::string_view value) {
  std::string out;
  for (size_t at = value.find('^'); at != std::string_view::npos;) {
    const size_t next = value.find('^', at + 1);
    const std::string_view part = value.substr(at, next == std::string_view::npos ? next : next - at);
    const char code = part.size() > 1 ? part[1] : '\0';
    if (std::string_view("aAbBhH").find(code) == std::string_view::npos || code == '\0') out += part;
    at = next;
  }
  return out;
}

}  // namespace

// "O": outside groups, the copies per location: every occurrence whose status is
// not 2, 6 or 7 and that has a date or a status other than U and C adds its count
// (subfield 1, else 1) to its location.
int CopiesPerLocation(KeyCall& k) {
  if (k.iteration() > 0) return 0;
  LocationCounts counts;
  const AnswerList& rec = k.record();
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    if (rec[i].tag != kCopiesTag) continue;
    const std::string& value = rec[i].text;
    const std::string status = SubfieldValue(value, 'a');
    if (status == "2" || status == "6" || status == "7") continue;
    if (SubfieldValue(value, 'c').empty() && (status == "U" || status == "C")) continue;
    counts.Add(SubfieldValue(value, 'd'), StrToIntDef(SubfieldValue(value, '1'), 1));
  }
  counts.Write(k.result);
  return 0;
}

// "Y": outside groups, the available copies per location: a copy with a date and
// status 0 counts 1; a group with status U counts subfield 1 minus subfield 2
// when that is at least 1.
int AvailableCopies(KeyCall& k) {
  if (k.iteration() > 0) return 0;
  LocationCounts counts;
  const AnswerList& rec = k.record();
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    if (rec[i].tag != kCopiesTag) continue;
    const std::string& value = rec[i].text;
    const std::string status = SubfieldValue(value, 'a');
    int64_t count = 0;
    if (status == "0" && !SubfieldValue(value, 'c').empty()) {
      count = 1;
    } else if (status == "U") {
      count = static_cast<int64_t>(StrToIntDef(SubfieldValue(value, '1'), 0)) -
              StrToIntDef(SubfieldValue(value, '2'), 0);
    }
    if (count >= 1) counts.Add(SubfieldValue(value, 'd'), count);
  }
  counts.Write(k.result);
  return 0;
}

// "Z": every field 910 with status R (a group of copies: subfield b "count/first
// number", subfield h the first barcode) is replaced by one field per copy,
// "^A0", the number, the barcode and the group's other subfields, numbers and
// barcodes counting up with their width kept. A number or barcode without
// trailing digits goes on from where the group before stopped (1 at first). No
// text.
int ExpandCopies(KeyCall& k) {
  AnswerList& rec = k.record();
  int64_t next_number = 1;
  int64_t next_barcode = 1;
  int rank = 0;  // of the current field among the fields 910
  for (int field = 1; field <= RecFieldCount(rec); ++field) {
    if (RecFieldTag(rec, field) != kCopiesTag) continue;
    ++rank;
    const std::string value = RecFieldValue(rec, field);
    if (Utf8UpperCase(SubfieldValue(value, 'a')) != "R") continue;
    const std::string group = SubfieldValue(value, 'b');
    const size_t slash = group.find('/');
    int64_t count = 1;
    std::string_view first_number = group;
    if (slash != std::string::npos) {
      count = StrToIntDef(std::string_view(group).substr(0, slash), 1);
      first_number = std::string_view(group).substr(slash + 1);
    }
    if (count > kMaxExpandedCopies) continue;
    const std::string barcode = SubfieldValue(value, 'h');
    const NumberedText number = SplitTail(first_number);
    const NumberedText code = SplitTail(barcode);
    int64_t current_number = number.tail.value_or(next_number);
    int64_t current_barcode = code.tail.value_or(next_barcode);
    const std::string others = OtherSubfields(value);
    const int first_copies_field = RecFindField(rec, kCopiesTag, 1);
    RecSetField(rec, field, {});
    int position = first_copies_field + rank - 1;
    for (int64_t copy = 0; copy < count; ++copy) {
      std::string single = "^A0";
      if (!first_number.empty() || barcode.empty()) {
        single += "^B" + number.prefix + Padded(current_number, number.width);
      }
      if (!barcode.empty()) single += "^H" + code.prefix + Padded(current_barcode, code.width);
      single += others;
      RecInsertField(rec, kCopiesTag, position++, single);
      ++current_number;
      ++current_barcode;
    }
    next_number = current_number;
    next_barcode = current_barcode;
    // Go on after the copies just inserted or, with none, at the field that took
    // the removed one's place.
    const int inserted = static_cast<int>(std::max<int64_t>(count, 0));
    rank += inserted - 1;
    field = inserted > 0 ? position - 1 : field - 1;
  }
  return 0;
}

}  // namespace talum
