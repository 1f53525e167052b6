// Keys on the record as a whole: its RTF view (0) and text form (+0), sorting
// occurrences (M), fields one per group pass (+4), the deleted flag (+6), field
// positions (+E), replacing field 991 (+M) and counting occurrences (+N).

#include <algorithm>

#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr int kInternalResourceTag = 953;
constexpr int kReplacedTag = 991;

// "tag#rest": the tag and what follows the '#'.
std::optional<int32_t> TagBeforeHash(std::string_view arg, std::string_view& rest) {
  const size_t hash = arg.find('#');
  if (hash == std::string_view::npos) return std::nullopt;
  rest = arg.substr(hash + 1);
  return ReadIndex(arg.substr(0, hash));
}

}  // namespace

// "0": one RTF line per field: "\b #tag/occurrence:_\b0 text\par ".
int RecordRtf(KeyCall& k) {
  const AnswerList& rec = k.record();
  std::vector<std::pair<int32_t, int>> seen;  // tag, occurrences so far
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    const int32_t tag = rec[i].tag;
    auto it = std::find_if(seen.begin(), seen.end(), [tag](const auto& s) { return s.first == tag; });
    if (it == seen.end()) it = seen.insert(seen.end(), {tag, 0});
    ++it->second;
    k.result += "\\b #";
    k.result += std::to_string(tag);
    k.result += '/';
    k.result += std::to_string(it->second);
    k.result += ":_\\b0 ";
    k.result += tag == kInternalResourceTag ? std::string_view("[Internal Resource]") : std::string_view(rec[i].text);
    k.result += "\\par ";
  }
  return 0;
}

// "M" I|D tag "^" codes: the field's occurrences sorted in place by the listed
// subfields joined, letter case aside; no text.
int SortOccurrences(KeyCall& k) {
  if (k.arg.size() < 2) return 0;
  const char order = k.tables().Upper(k.arg.front());
  const size_t caret = k.arg.find('^');
  if ((order != 'I' && order != 'D') || caret == std::string_view::npos) return 0;
  const std::optional<int32_t> tag = ReadIndex(k.arg.substr(1, caret - 1));
  if (!tag) return 0;
  const std::string codes(k.arg.substr(caret + 1));
  AnswerList& rec = k.record();
  std::vector<size_t> lines;
  std::vector<std::pair<std::string, std::string>> entries;  // key, value
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    if (rec[i].tag != *tag) continue;
    lines.push_back(i);
    std::string key;
    for (char code : codes) key += SubfieldValue(rec[i].text, code);
    entries.emplace_back(Utf8UpperCase(key), std::move(rec[i].text));
  }
  std::stable_sort(entries.begin(), entries.end(), [order](const auto& a, const auto& b) {
    return order == 'I' ? a.first < b.first : b.first < a.first;
  });
  for (size_t j = 0; j < lines.size(); ++j) rec[lines[j]].text = std::move(entries[j].second);
  return 0;
}

// "+0": the record as text: line 0 as stored, MFN#status, 0#version, then
// tag#value per field, joined by CR LF.
int RecordText(KeyCall& k) {
  const AnswerList& rec = k.record();
  for (size_t i = 0; i < rec.size(); ++i) {
    if (i > 0) {
      k.result += "\r\n";
      k.result += std::to_string(rec[i].tag);
      k.result += '#';
    }
    k.result += rec[i].text;
  }
  return 0;
}

// "+4" T|F|N, sort flag: the field of the group pass (the first outside groups),
// in record order or, with flag "1", in tag order: its tag (T), text (F) or
// position in the record (N).
int FieldPerPass(KeyCall& k) {
  if (k.arg.empty()) return 0;
  const char mode = k.tables().Upper(k.arg.front());
  const bool by_tag = k.arg.size() > 1 && k.arg[1] == '1';
  const AnswerList& rec = k.record();
  const size_t fields = rec.size() > kRecordHeaderLines ? rec.size() - kRecordHeaderLines : 0;
  const size_t pass = static_cast<size_t>(std::max(1, k.iteration()));
  if (pass > fields) return 0;
  size_t line = kRecordHeaderLines + pass - 1;
  if (by_tag) {
    std::vector<size_t> order(fields);
    for (size_t i = 0; i < fields; ++i) order[i] = kRecordHeaderLines + i;
    std::stable_sort(order.begin(), order.end(), [&rec](size_t a, size_t b) { return rec[a].tag < rec[b].tag; });
    line = order[pass - 1];
  }
  switch (mode) {
    case 'T': k.result += std::to_string(rec[line].tag); break;
    case 'F': k.result += rec[line].text; break;
    case 'N': k.result += std::to_string(line - kRecordHeaderLines + 1); break;
    default: break;
  }
  return 0;
}

// "+6": "0" for a logically deleted record, else "1".
int DeletedFlag(KeyCall& k) {
  k.result += RecIsDeleted(k.record()) ? '0' : '1';
  return 0;
}

// "+E" tag "#" n: the position in the record of the n-th occurrence ("*" the
// group pass; 0 or absent the first).
int FieldPosition(KeyCall& k) {
  std::string_view rest;
  const size_t hash = k.arg.find('#');
  const std::optional<int32_t> tag =
      hash == std::string_view::npos ? ReadIndex(k.arg) : TagBeforeHash(k.arg, rest);
  if (!tag) return 0;
  int occurrence = 1;
  if (rest == "*") {
    occurrence = k.iteration();
  } else if (!rest.empty()) {
    const std::optional<int32_t> n = ReadIndex(rest);
    if (!n) return 0;
    occurrence = std::max(1, *n);
  }
  const int field = RecFindField(k.record(), *tag, occurrence);
  if (field > 0) k.result += std::to_string(field);
  return 0;
}

// "+M" text: every field 991 removed and one with the text put first; no text.
int ReplaceField991(KeyCall& k) {
  AnswerList& rec = k.record();
  if (rec.size() < kRecordHeaderLines) return 0;
  rec.erase(std::remove_if(rec.begin() + kRecordHeaderLines, rec.end(),
                           [](const TaggedLine& line) { return line.tag == kReplacedTag; }),
            rec.end());
  RecInsertField(rec, kReplacedTag, 1, k.arg);
  return 0;
}

// "+N" tag "#" text: how many occurrences of the field hold the text, both
// upper-cased.
int CountOccurrences(KeyCall& k) {
  std::string_view rest;
  const std::optional<int32_t> tag = TagBeforeHash(k.arg, rest);
  if (!tag) return 0;
  const std::string wanted = Utf8UpperCase(rest);
  int count = 0;
  const AnswerList& rec = k.record();
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    if (rec[i].tag == *tag && Utf8UpperCase(rec[i].text).find(wanted) != std::string::npos) ++count;
  }
  k.result += std::to_string(count);
  return 0;
}

}  // namespace talum
