// Keys 1, A and P: values picked by a selector (a field or a global
// variable, a subfield, an offset and a length in characters, an occurrence), and
// fragments of a value between delimiters.

#include <algorithm>
#include <unordered_set>

#include "format/format_text.h"
#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/record.h"

namespace talum {
namespace {

// V (field), G (global variable) or, in key A, I and D (the field's values
// sorted ascending or descending); a tag or variable number; then in any order
// "^" and a subfield code, "*" and an offset, "." and a length, "#" and an
// occurrence ("#*": the last one, where allowed).
struct Selector {
  char kind = 0;
  int32_t number = 0;
  char code = 0;
  int32_t offset = 0;
  int32_t length = 0;
  bool has_occurrence = false;
  bool last = false;
  int32_t occurrence = 0;
};

// Digits from `at`, moving past them; nullopt when there are none.
std::optional<int32_t> Digits(std::string_view text, size_t& at) {
  const size_t start = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return ReadIndex(text.substr(start, at - start));
}

std::optional<Selector> ReadSelector(const KeyCall& k, std::string_view text, std::string_view kinds,
                                     bool star_last) {
  Selector sel;
  if (text.empty()) return std::nullopt;
  sel.kind = k.tables().Upper(text.front());
  if (kinds.find(sel.kind) == std::string_view::npos) return std::nullopt;
  size_t at = 1;
  const std::optional<int32_t> number = Digits(text, at);
  if (!number) return std::nullopt;
  sel.number = *number;
  while (at < text.size()) {
    const char c = text[at++];
    if (c == '^') {
      if (at >= text.size()) return std::nullopt;
      sel.code = text[at++];
      continue;
    }
    if (c == '#' && star_last && at < text.size() && text[at] == '*') {
      ++at;
      sel.has_occurrence = sel.last = true;
      continue;
    }
    if (c != '*' && c != '.' && c != '#') return std::nullopt;
    const std::optional<int32_t> value = Digits(text, at);
    if (!value) return std::nullopt;
    if (c == '*') sel.offset = *value;
    if (c == '.') sel.length = *value;
    if (c == '#') {
      sel.has_occurrence = true;
      sel.occurrence = *value;
    }
  }
  return sel;
}

// The values the selector draws from: the occurrences of the field, or the lines of
// the variable; each reduced to its subfield.
std::vector<std::string> SelectorValues(KeyCall& k, const Selector& sel) {
  std::vector<std::string> values;
  auto add = [&](std::string_view text) {
    if (sel.code == 0) {
      values.emplace_back(text);
    } else if (sel.code == '*') {
      values.emplace_back(text.substr(0, text.find('^')));
    } else {
      values.push_back(SubfieldValue(text, sel.code));
    }
  };
  if (sel.kind == 'G') {
    for (std::string_view line : TextLines(k.globals().Get(static_cast<size_t>(sel.number)))) add(line);
    return values;
  }
  const AnswerList& rec = k.record();
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    if (rec[i].tag == sel.number) add(rec[i].text);
  }
  return values;
}

// Skips `offset` characters and keeps `length` (all when 0).
std::string_view Cut(std::string_view text, int32_t offset, int32_t length) {
  if (offset > 0) text.remove_prefix(Utf8Advance(text, static_cast<size_t>(offset)));
  if (length > 0) text = text.substr(0, Utf8Advance(text, static_cast<size_t>(length)));
  return text;
}

// The occurrence the selector names (from 1): given, the last, or the group pass.
size_t Occurrence(const KeyCall& k, const Selector& sel, size_t count) {
  if (sel.last) return count;
  return static_cast<size_t>(sel.has_occurrence ? sel.occurrence : k.iteration());
}

// The selected value of a selector without a "#*" form (key 1).
std::optional<std::string> Selected(KeyCall& k, std::string_view text) {
  const std::optional<Selector> sel = ReadSelector(k, text, "VG", false);
  if (!sel) return std::nullopt;
  const std::vector<std::string> values = SelectorValues(k, *sel);
  const size_t n = Occurrence(k, *sel, values.size());
  if (n < 1 || n > values.size()) return std::string();
  return std::string(Cut(values[n - 1], sel->offset, sel->length));
}

// Where `needle` next occurs at or after `from`; npos when it does not.
size_t Find(std::string_view text, std::string_view needle, size_t from) {
  return from > text.size() ? std::string_view::npos : text.find(needle, from);
}

// The fragment of the n-th step. L: between occurrences of `a`; R: up to each
// occurrence of `b`; D: from after `a` up to `b`. The closing delimiter is looked
// for from one character after the fragment's beginning.
std::string_view FindFragment(std::string_view value, char letter, int64_t n, std::string_view a,
                              std::string_view b) {
  if (letter == 'L') b = a;
  size_t start = 0;          // where the next beginning is looked for (L, D)
  size_t previous_end = 0;   // where the previous step's closing delimiter stood (R)
  bool closed = true;        // the previous step ended at a delimiter, not at the end
  std::string_view fragment;
  for (int64_t step = 1; step <= n; ++step) {
    size_t begin = 0;
    if (letter == 'R') {
      if (step > 1) {
        if (!closed) return {};
        begin = previous_end + b.size();
        if (begin >= value.size()) return {};
      }
    } else {
      const size_t at = Find(value, a, start);
      if (at == std::string_view::npos) return {};
      begin = at + a.size();
    }
    const size_t end = Find(value, b, CharEnd(value, begin));
    closed = end != std::string_view::npos;
    const size_t stop = closed ? end : value.size();
    fragment = value.substr(begin, stop - begin);
    previous_end = start = stop;
  }
  return fragment;
}

}  // namespace

// "1" n letter delimiters "?" ("@" text | selector).
int Fragment(KeyCall& k) {
  const size_t question = k.arg.find('?');
  if (question == std::string_view::npos) return 0;
  const std::string_view head = k.arg.substr(0, question);
  const std::string_view source = k.arg.substr(question + 1);
  const bool literal = !source.empty() && source.front() == '@';
  std::string selected;
  if (!literal) {
    std::optional<std::string> value = Selected(k, source);
    if (!value) return 0;
    selected = std::move(*value);
  }
  const std::string_view value = literal ? source.substr(1) : std::string_view(selected);

  const size_t letter_at = head.find_first_of("LRD");
  const std::string_view delimiters =
      letter_at == std::string_view::npos ? std::string_view() : head.substr(letter_at + 1);
  if (letter_at == std::string_view::npos || delimiters.empty() ||
      (head[letter_at] == 'D' && delimiters.size() % 2 != 0)) {
    if (!literal) k.result += value;
    return 0;
  }
  const char letter = head[letter_at];
  const std::string_view count = head.substr(0, letter_at);
  int64_t n = 0;
  if (count == "*") {
    n = std::max(1, k.iteration());
  } else if (const std::optional<int32_t> number = ReadIndex(count)) {
    n = *number;
  }
  if (n < 1) return 0;
  std::string_view a = delimiters;
  std::string_view b = delimiters;
  if (letter == 'D') {
    a = delimiters.substr(0, delimiters.size() / 2);
    b = delimiters.substr(delimiters.size() / 2);
  }
  k.result += FindFragment(value, letter, n, a, b);
  return 0;
}

// "A" selector: one occurrence's value, a variable's line, or with I and D
// the n-th of the field's values sorted; there the offset is the byte (from 1)
// the text starts at.
int SelectedValue(KeyCall& k) {
  std::string upper(k.arg);
  for (char& c : upper) c = k.tables().Upper(c);
  const std::optional<Selector> sel = ReadSelector(k, upper, "VGID", true);
  if (!sel) return 0;
  Selector field = *sel;
  if (field.kind == 'I' || field.kind == 'D') field.kind = 'V';
  std::vector<std::string> values = SelectorValues(k, field);
  const size_t n = Occurrence(k, *sel, values.size());
  if (n < 1 || n > values.size()) return 0;
  if (sel->kind == 'V' || sel->kind == 'G') {
    k.result += Cut(values[n - 1], sel->offset, sel->length);
    return 0;
  }
  std::sort(values.begin(), values.end());
  if (sel->kind == 'D') std::reverse(values.begin(), values.end());
  std::string_view text = values[n - 1];
  if (sel->offset > 1) {
    size_t start = std::min<size_t>(static_cast<size_t>(sel->offset) - 1, text.size());
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    text.remove_prefix(start);
  }
  k.result += Cut(text, 0, sel->length);
  return 0;
}

// "P" selector of a field: its distinct non-empty values (letter case aside),
// the n-th of them or, with n 0, all joined by ", ".
int DistinctValues(KeyCall& k) {
  const std::optional<Selector> sel = ReadSelector(k, k.arg, "V", true);
  if (!sel) return 0;
  std::vector<std::string_view> distinct;
  std::unordered_set<std::string> keys;
  const std::vector<std::string> values = SelectorValues(k, *sel);
  for (const std::string& value : values) {
    const std::string_view cut = Cut(value, sel->offset, sel->length);
    if (cut.empty()) continue;
    if (keys.insert(Utf8UpperCase(cut)).second) distinct.push_back(cut);
  }
  const size_t n = Occurrence(k, *sel, distinct.size());
  if (n == 0) {
    for (size_t i = 0; i < distinct.size(); ++i) {
      if (i > 0) k.result += ", ";
      k.result += distinct[i];
    }
  } else if (n <= distinct.size()) {
    k.result += distinct[n - 1];
  }
  return 0;
}

}  // namespace talum
