/*
 * Reads and edits catalogue records held as answer lists, and turns them into and out of the
 * one-line text forms. A field number from a caller maps to a list line by adding 2, after
 * IsFieldNumber or RecFieldCount confirms that the three header lines exist. The status line's
 * text is parsed again on every deletion query rather than cached. Both one-line writers build
 * each line through AppendTag and AppendLineEnd as tag, '#', text and the bytes 31 and 30, which
 * StoredLineToRec splits apart again. Subfield reads and removals both find their code through
 * FindSubfield.
 */
#include "records/record.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "records/line_cursor.h"
#include "records/numbers.h"

namespace talum {
namespace {

// A status that is not a number counts as 0, so such a record reads as not deleted.
int32_t StatusOf(const AnswerList& rec) { return StrToIntDef(rec[1].text, 0); }

bool IsFieldNumber(const AnswerList& rec, int field) {
  return field >= 1 && field <= RecFieldCount(rec);
}

// Offset of "^code" in the value (upper case first, then lower case), or npos.
size_t FindSubfield(std::string_view value, char code) {
  // Each case is searched over the whole value, upper case first: in "^ax^Ay" the code 'a' finds
  // the "^A" at offset 3, not the "^a" at offset 0.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(code)));
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(code)));
  for (char c : {upper, lower}) {
    for (size_t at = value.find('^'); at != std::string_view::npos; at = value.find('^', at + 1)) {
      if (at + 1 < value.size() && value[at + 1] == c) return at;
    }
  }
  return std::string_view::npos;
}

bool IsLineBreakByte(char c) {
  return c == '\r' || c == '\n' || c == kOneLineCr || c == kOneLineLf;
}

// Appends `text` in the one-line form (CR and LF as bytes 31 and 30).
void AppendEncoded(std::string& out, std::string_view text) {
  // Only the bytes appended by this call are rewritten, so the line-end bytes already in `out` are
  // left alone.
  const size_t from = out.size();
  out += text;
  for (size_t i = from; i < out.size(); ++i) {
    if (out[i] == '\r') out[i] = kOneLineCr;
    else if (out[i] == '\n') out[i] = kOneLineLf;
  }
}

// Appends tag "#" in decimal.
void AppendTag(std::string& out, int32_t tag) {
  char digits[16];
  // Sixteen bytes hold any int32_t in decimal; the longest is 11 characters including the minus
  // sign.
  const auto end = std::to_chars(digits, digits + sizeof digits, tag).ptr;
  out.append(digits, end);
  out += '#';
}

void AppendLineEnd(std::string& out) {
  out += kOneLineCr;
  out += kOneLineLf;
}

// Room for the lines of `rec` from `first` on in a one-line form.
size_t OneLineSize(const AnswerList& rec, size_t first) {
  size_t size = 0;
  // Fourteen bytes per line cover the longest tag (11 characters with its sign), its '#' and the
  // two line-end bytes, so the appends that follow stay within the reserved room.
  for (size_t i = first; i < rec.size(); ++i) size += rec[i].text.size() + 14;
  return size;
}

}  // namespace

void RecNew(AnswerList& rec) {
  rec.assign({{"0", 0}, {"0", 0}, {"0", 0}});
}

int RecMfn(const AnswerList& rec) {
  // A missing header gives -1, which callers can tell apart from the 0 that reports an unreadable
  // or negative status.
  if (rec.size() < kRecordHeaderLines) return -1;
  const auto status = ParseInt(rec[1].text);
  if (!status || *status < 0 || rec[1].tag < 0) return 0;
  // The MFN is the tag of the status line, not its text.
  return rec[1].tag;
}

bool RecIsDeleted(const AnswerList& rec) {
  return rec.size() >= 2 && (StatusOf(rec) & kStatusDeleted) != 0;
}

int RecMarkDeleted(AnswerList& rec) {
  // The size check comes first because rec[1] is read both here and in StatusOf.
  if (rec.size() < 2 || RecIsDeleted(rec)) return -1;
  rec[1].text = std::to_string(StatusOf(rec) | kStatusDeleted);
  return 0;
}

int RecUndelete(AnswerList& rec) {
  // RecIsDeleted checks the size, so a list that is too short returns -1 before rec[1] is touched.
  if (!RecIsDeleted(rec)) return -1;
  rec[1].text = std::to_string(StatusOf(rec) & ~kStatusDeleted);
  return 0;
}

int RecFieldCount(const AnswerList& rec) {
  if (rec.size() < kRecordHeaderLines) return -1;
  // Three header lines give 0 fields; a list of 5 lines has fields 1 and 2.
  return static_cast<int>(rec.size()) - kRecordHeaderLines;
}

int RecTagCount(const AnswerList& rec, int tag) {
  if (tag < 0 || rec.size() <= kRecordHeaderLines) return 0;
  return static_cast<int>(std::count_if(rec.begin() + kRecordHeaderLines, rec.end(),
                                        [tag](const TaggedLine& l) { return l.tag == tag; }));
}

int RecFindField(const AnswerList& rec, int tag, int occurrence) {
  if (tag < 0 || occurrence < 1) return -1;
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    if (rec[i].tag == tag && --occurrence == 0) return static_cast<int>(i) - 2;
  }
  return -1;
}

int RecFieldTag(const AnswerList& rec, int field) {
  return IsFieldNumber(rec, field) ? rec[field + 2].tag : -1;
}

std::string RecFieldValue(const AnswerList& rec, int field, std::string_view selection) {
  if (field < 0 || field > RecFieldCount(rec)) return {};
  const std::string& value = rec[field + 2].text;
  if (selection.empty()) return value;
  // When there is no '^', find gives npos and substr returns the whole value.
  if (selection.front() == '*') return value.substr(0, value.find('^'));
  std::string result;
  // Each character picks one subfield, so "ba" gives subfield b's text and then a's, with nothing
  // between them; a code that is absent adds nothing.
  for (char code : selection) result += SubfieldValue(value, code);
  return result;
}

int RecInsertField(AnswerList& rec, int tag, int position, std::string_view value) {
  const int count = RecFieldCount(rec);
  if (count < 0) return -1;
  const size_t at = (position < 1 || position > count) ? rec.size() : position + 2;
  rec.insert(rec.begin() + at, TaggedLine{std::string(value), tag});
  return 0;
}

int RecSetField(AnswerList& rec, int field, std::string_view value) {
  if (!IsFieldNumber(rec, field)) return -1;
  if (value.empty()) {
    rec.erase(rec.begin() + field + 2);
  } else {
    rec[field + 2].text = value;
  }
  return 0;
}

int RecPutField(AnswerList& rec, int field, std::string_view value) {
  if (!IsFieldNumber(rec, field)) return -1;
  rec[field + 2].text = value;
  return 0;
}

int RecClearFields(AnswerList& rec) {
  if (rec.size() < kRecordHeaderLines) return -1;
  rec.resize(kRecordHeaderLines);
  return 0;
}

int RecSanitize(AnswerList& rec, char replacement) {
  int deleted = 0;
  // Walking from the last field down keeps the numbers of the fields not yet visited valid when a
  // line is erased.
  for (int field = RecFieldCount(rec); field >= 1; --field) {
    std::string& value = rec[field + 2].text;
    if (value.empty()) {
      rec.erase(rec.begin() + field + 2);
      ++deleted;
      continue;
    }
    for (char& c : value) {
      if (static_cast<unsigned char>(c) < 32) c = replacement;
    }
    // The search restarts at the same offset after an erase, so a run of ten '&' loses both groups
    // of five.
    for (size_t at = value.find("&&&&&"); at != std::string::npos; at = value.find("&&&&&", at)) {
      value.erase(at, 5);
    }
    // A value that was nothing but separators is as empty as one that came empty.
    if (value.empty()) {
      rec.erase(rec.begin() + field + 2);
      ++deleted;
    }
  }
  return deleted;
}

std::string RecToWireLine(const AnswerList& rec) {
  if (rec.size() < kRecordHeaderLines) return {};
  std::string out;
  out.reserve(OneLineSize(rec, 1));
  for (size_t i = 1; i < rec.size(); ++i) {
    // A line break inside a value would reach the server as a line of its own, that
    // is as another field, so such a record cannot be encoded.
    const std::string& text = rec[i].text;
    if (std::any_of(text.begin(), text.end(), IsLineBreakByte)) return {};
    AppendTag(out, rec[i].tag);
    out += text;
    AppendLineEnd(out);
  }
  return out;
}

std::string RecToStoredLine(const AnswerList& rec) {
  if (rec.empty()) return {};
  std::string out;
  out.reserve(OneLineSize(rec, 0));
  AppendEncoded(out, rec[0].text);
  AppendLineEnd(out);
  for (size_t i = 1; i < rec.size(); ++i) {
    AppendTag(out, rec[i].tag);
    AppendEncoded(out, rec[i].text);
    AppendLineEnd(out);
  }
  return out;
}

void StoredLineToRec(std::string_view text, AnswerList& rec) {
  // The lines are read straight from the one-line text into the list, reusing the
  // strings a list passed in again already holds.
  size_t count = 0;
  AnyBreakCursor cursor(text);
  for (std::string_view line; cursor.Next(line); ++count) {
    // The list grows only when the text has more lines than the list already holds. The resize at
    // the end drops lines left over from an earlier, longer record.
    if (count == rec.size()) rec.emplace_back();
    TaggedLine& out = rec[count];
    out.tag = 0;
    if (count > 0) {
      // A line without '#' is read whole as the tag and gets an empty text. A tag that is not a
      // number becomes 0.
      const size_t hash = line.find('#');
      out.tag = StrToIntDef(line.substr(0, hash), 0);
      line = hash == std::string_view::npos ? std::string_view() : line.substr(hash + 1);
    }
    out.text.assign(line);
  }
  rec.resize(count);
}

std::string SubfieldValue(std::string_view value, char code) {
  const size_t at = FindSubfield(value, code);
  if (at == std::string_view::npos) return {};
  // Skips the '^' and the code, and the text runs to the next '^' or to the end: in "x^Aab^Bc" the
  // code 'a' gives "ab".
  const size_t start = at + 2;
  const size_t end = value.find('^', start);
  return std::string(value.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string RemoveSubfield(std::string_view value, char code) {
  const size_t at = FindSubfield(value, code);
  if (at == std::string_view::npos) return std::string(value);
  // Only the first such subfield is removed, and the text from the next '^' on is kept, so
  // "x^Aab^Bc" without 'a' gives "x^Bc".
  const size_t end = value.find('^', at + 2);
  std::string result(value.substr(0, at));
  if (end != std::string_view::npos) result += value.substr(end);
  return result;
}

int HashField(std::string_view line, int n) {
  std::string_view part = line;
  // Takes n + 1 parts: for "12#34#56", n 1 gives 34, and n 5 stops at the last part, 56, once no
  // '#' is left.
  for (int i = 0; i <= n; ++i) {
    const size_t hash = line.find('#');
    part = line.substr(0, hash);
    if (hash == std::string_view::npos) break;
    line.remove_prefix(hash + 1);
  }
  return StrToIntDef(part, 0);
}

std::string EncodeLineBreaks(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r') c = kOneLineCr;
    else if (c == '\n') c = kOneLineLf;
  }
  return out;
}

std::string DecodeLineBreaks(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == kOneLineCr) c = '\r';
    else if (c == kOneLineLf) c = '\n';
  }
  return out;
}

std::string GroupSepToCr(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), kGroupSeparator, '\r');
  return out;
}

AnswerList SplitLines(std::string_view text) {
  AnswerList lines;
  SplitLinesInto(text, lines);
  return lines;
}

void SplitLinesInto(std::string_view text, AnswerList& lines, char cr, char lf) {
  LineCursor cursor(text, cr, lf);
  std::string_view line;
  size_t count = 0;
  while (cursor.Next(line)) {
    // Reassigning an existing string can reuse its buffer; the tag is reset to 0 so no tag from an
    // earlier fill is left behind.
    if (count < lines.size()) {
      lines[count].text.assign(line);
      lines[count].tag = 0;
    } else {
      lines.push_back({std::string(line), 0});
    }
    ++count;
  }
  lines.resize(count);
}

void SortByTag(AnswerList& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const TaggedLine& a, const TaggedLine& b) { return a.tag < b.tag; });
}

}  // namespace talum
