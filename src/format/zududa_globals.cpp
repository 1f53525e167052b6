// The global variables: numbered texts shared by every run, written and read by
// two families of keys. "+1" works on ranges of variables (written as a
// number, "*" for the group pass, "*+k" or "*-k" beside it, then optionally ","
// and a count) and gives its results as text; "+7" works on single variables by
// number and mostly changes them. Both treat a variable's text as lines, compare
// lines without regard to letter case and join results by CR.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "format/zududa.h"
#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/escapes.h"
#include "records/numbers.h"

namespace talum {
namespace {

using Lines = std::vector<std::string_view>;

void Join(const Lines& lines, std::string_view separator, std::string& out) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += separator;
    out += lines[i];
  }
}

// The non-empty lines of a text, added to `lines`.
void AddLines(std::string_view text, Lines& lines) {
  for (std::string_view line : TextLines(text)) {
    if (!line.empty()) lines.push_back(line);
  }
}

// Union: all of B, then the lines of A no line of B matched. Intersection: the
// lines of A a line of B matched. Difference: the lines of A none matched. Each
// line of B matches at most one line of A.
Lines Combine(const Lines& a, const Lines& b, char operation) {
  std::unordered_map<std::string, std::vector<size_t>> unmatched;  // by upper case, latest last
  for (size_t i = a.size(); i-- > 0;) unmatched[Utf8UpperCase(a[i])].push_back(i);
  std::vector<bool> matched(a.size(), false);
  for (std::string_view line : b) {
    auto it = unmatched.find(Utf8UpperCase(line));
    if (it == unmatched.end() || it->second.empty()) continue;
    matched[it->second.back()] = true;
    it->second.pop_back();
  }
  Lines result;
  if (operation == 'A') result = b;
  for (size_t i = 0; i < a.size(); ++i) {
    if (matched[i] == (operation == 'M')) result.push_back(a[i]);
  }
  return result;
}

Lines Unique(const Lines& lines) {
  std::unordered_set<std::string> seen;
  Lines result;
  for (std::string_view line : lines) {
    if (seen.insert(Utf8UpperCase(line)).second) result.push_back(line);
  }
  return result;
}

Lines Sorted(const Lines& lines) {
  std::vector<std::pair<std::string, std::string_view>> keyed;
  keyed.reserve(lines.size());
  for (std::string_view line : lines) keyed.emplace_back(Utf8UpperCase(line), line);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  Lines result;
  for (const auto& entry : keyed) result.push_back(entry.second);
  return result;
}

// A range of the first family: the variables it names, cut at the end of the list.
struct Range {
  size_t first = 0;
  size_t count = 0;
};

std::optional<Range> ReadRange(const KeyCall& k, std::string_view text, bool cut) {
  const size_t comma = text.find(',');
  const std::string_view base = text.substr(0, comma);
  int64_t first = 0;
  if (!base.empty() && base.front() == '*') {
    first = k.iteration();
    if (base.size() > 1) {
      const std::optional<int32_t> step = ReadIndex(base.substr(2));
      if (!step || (base[1] != '+' && base[1] != '-')) return std::nullopt;
      first += base[1] == '+' ? *step : -*step;
    }
  } else {
    const std::optional<int32_t> n = ReadIndex(base);
    if (!n) return std::nullopt;
    first = *n;
  }
  int64_t count = 1;
  if (comma != std::string_view::npos) {
    const std::optional<int32_t> n = ReadIndex(text.substr(comma + 1));
    if (!n) return std::nullopt;
    count = *n;
  }
  if (first < 0) return std::nullopt;
  Range range{static_cast<size_t>(first), static_cast<size_t>(count)};
  if (cut) {
    const size_t size = k.globals().list().size();
    range.count = range.first >= size ? 0 : std::min(range.count, size - range.first);
  }
  return range;
}

std::optional<Lines> RangeLines(const KeyCall& k, std::string_view text) {
  const std::optional<Range> range = ReadRange(k, text, true);
  if (!range) return std::nullopt;
  Lines lines;
  for (size_t i = 0; i < range->count; ++i) AddLines(k.globals().Get(range->first + i), lines);
  return lines;
}

// "name|rest".
bool MenuAndRest(std::string_view arg, std::string_view& name, std::string_view& rest) {
  const size_t bar = arg.find('|');
  if (bar == std::string_view::npos || bar == 0) return false;
  name = arg.substr(0, bar);
  rest = arg.substr(bar + 1);
  return true;
}

// "+1W" target "#" value; a target "n,m" spreads the value's lines over n, n+1 ...
// and writes their count to m.
int WriteByRange(KeyCall& k, std::string_view arg) {
  const size_t hash = arg.find('#');
  if (hash == std::string_view::npos) return 0;
  const std::string_view target = arg.substr(0, hash);
  std::string value(arg.substr(hash + 1));
  if (value == "*") value = std::to_string(k.iteration());
  GlobalStore& globals = k.globals();
  const size_t comma = target.find(',');
  const std::optional<int32_t> n = ReadIndex(target.substr(0, comma));
  const std::optional<int32_t> m = comma == std::string_view::npos ? n : ReadIndex(target.substr(comma + 1));
  if (comma != std::string_view::npos && n && m) {
    const std::vector<std::string_view> lines = TextLines(value);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!globals.Set(*n + i, std::string(lines[i]))) return 0;
    }
    globals.Set(*m, std::to_string(lines.size()));
    return 0;
  }
  const std::optional<Range> range = ReadRange(k, target, false);
  if (range) globals.Set(range->first, std::move(value));
  return 0;
}

// "+7U" n [",k"] "#" value: an empty variable becomes the value; otherwise the
// value becomes a line of it, before line k when there is one, else the last.
int AddLine(KeyCall& k, size_t n, std::optional<int32_t> before, std::string_view value) {
  GlobalStore& globals = k.globals();
  const std::string_view text = globals.Get(n);
  if (text.empty()) {
    globals.Set(n, std::string(value));
    return 0;
  }
  std::vector<std::string_view> lines = TextLines(text);
  const size_t at = before && *before >= 1 && static_cast<size_t>(*before) <= lines.size()
                        ? static_cast<size_t>(*before) - 1
                        : lines.size();
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), value);
  std::string stored;
  for (std::string_view line : lines) {
    stored += line;
    stored += "\r\n";
  }
  globals.Set(n, std::move(stored));
  return 0;
}

// "+7R" n [",k"]: line k of the variable; k -1 or not a number the last, k empty
// the group pass's, k 0 the whole text.
int ReadLine(KeyCall& k, size_t n, std::string_view which) {
  const std::string_view text = k.globals().Get(n);
  int64_t line = k.iteration();
  if (!which.empty()) {
    const std::optional<int32_t> given = ParseInt(which);
    line = given && *given != -1 ? *given : -1;
  }
  if (line == 0) {
    k.result += text;
    return 0;
  }
  const std::vector<std::string_view> lines = TextLines(text);
  if (line == -1) line = static_cast<int64_t>(lines.size());
  if (line >= 1 && static_cast<size_t>(line) <= lines.size()) k.result += lines[line - 1];
  return 0;
}

}  // namespace

void GlobalStore::Attach(std::vector<std::string>& list) {
  if (list_ == &list && size_ == list.size()) return;
  list_ = &list;
  Count();
}

void GlobalStore::Count() {
  bytes_ = 0;
  for (const std::string& text : *list_) bytes_ += text.size();
  size_ = list_->size();
}

bool GlobalStore::Fits(size_t n, size_t size) const {
  const size_t old_size = n < list_->size() ? (*list_)[n].size() : 0;
  return old_size <= bytes_ && bytes_ - old_size + size <= kMaxGlobalBytes;
}

bool GlobalStore::Set(size_t n, std::string text) {
  if (n >= kMaxGlobalVariables) return false;
  if (!Fits(n, text.size())) {
    Count();
    if (!Fits(n, text.size())) return false;
  }
  if (n >= list_->size()) list_->resize(n + 1);
  bytes_ = bytes_ - (*list_)[n].size() + text.size();
  (*list_)[n] = std::move(text);
  size_ = list_->size();
  return true;
}

void GlobalStore::Clear() {
  list_->clear();
  size_ = bytes_ = 0;
}

// "+1" and a sub-key; "+1" alone clears every variable.
int GlobalsByRange(KeyCall& k) {
  if (k.arg.empty()) {
    k.globals().Clear();
    return 0;
  }
  const char key = k.tables().Upper(k.arg.front());
  const std::string_view arg = k.arg.substr(1);
  Lines lines;
  switch (key) {
    case 'R': {
      const std::optional<Range> range = ReadRange(k, arg, true);
      if (!range) return 0;
      for (size_t i = 0; i < range->count; ++i) {
        if (i > 0) k.result += '\r';
        k.result += k.globals().Get(range->first + i);
      }
      return 0;
    }
    case 'W': return WriteByRange(k, arg);
    case 'A': case 'M': case 'S': {
      const size_t hash = arg.find('#');
      if (hash == std::string_view::npos) return 0;
      const std::optional<Lines> a = RangeLines(k, arg.substr(0, hash));
      const std::optional<Lines> b = RangeLines(k, arg.substr(hash + 1));
      if (a && b) Join(Combine(*a, *b, key), "\r", k.result);
      return 0;
    }
    case 'I': case 'V':
      AddLines(arg, lines);
      Join(key == 'I' ? Unique(lines) : Sorted(lines), "\r", k.result);
      return 0;
    case 'G': case 'T': {
      const std::optional<Lines> range = RangeLines(k, arg);
      if (range) Join(key == 'G' ? Unique(*range) : Sorted(*range), "\r", k.result);
      return 0;
    }
    case 'K': case 'O': {
      std::string_view name, rest;
      if (!MenuAndRest(arg, name, rest)) return 0;
      if (key == 'O') {
        AddLines(rest, lines);
      } else if (const std::optional<Lines> range = RangeLines(k, rest)) {
        lines = *range;
      }
      const Menu& menu = DatabaseMenu(k, name);
      Lines decoded;
      for (std::string_view line : lines) MenuTexts(menu, '|', line, true, decoded);
      Join(decoded, "\r", k.result);
      return 0;
    }
    default: return 0;
  }
}

// "+7" and a sub-key, then a variable number n; "+7" alone clears every variable.
int GlobalsByNumber(KeyCall& k) {
  if (k.arg.empty()) {
    k.globals().Clear();
    return 0;
  }
  const char key = k.tables().Upper(k.arg.front());
  const std::string_view arg = k.arg.substr(1);
  const size_t hash = arg.find('#');
  const std::string_view head = arg.substr(0, hash);
  const std::string_view value = hash == std::string_view::npos ? std::string_view() : arg.substr(hash + 1);
  const size_t comma = head.find(',');
  const std::optional<int32_t> n = ReadIndex(head.substr(0, comma));
  if (!n) return 0;
  const std::string_view after_comma = comma == std::string_view::npos ? std::string_view() : head.substr(comma + 1);
  GlobalStore& globals = k.globals();
  const size_t number = static_cast<size_t>(*n);
  switch (key) {
    case 'W':
      if (hash != std::string_view::npos) globals.Set(number, std::string(value));
      return 0;
    case 'U':
      if (hash == std::string_view::npos) return 0;
      return AddLine(k, number, comma == std::string_view::npos ? std::nullopt : ReadIndex(after_comma), value);
    case 'R': return ReadLine(k, number, after_comma);
    case 'I': {
      if (hash == std::string_view::npos) return 0;
      const std::string wanted = Utf8UpperCase(value);
      const std::vector<std::string_view> lines = TextLines(globals.Get(number));
      for (size_t i = 0; i < lines.size(); ++i) {
        if (Utf8UpperCase(lines[i]) == wanted) {
          k.result += std::to_string(i + 1);
          break;
        }
      }
      return 0;
    }
    case 'A': case 'M': case 'S': {
      const std::optional<int32_t> m = ReadIndex(value);
      if (hash == std::string_view::npos || !m) return 0;
      Lines a, b;
      AddLines(globals.Get(number), a);
      AddLines(globals.Get(static_cast<size_t>(*m)), b);
      std::string combined;
      Join(Combine(a, b, key), "\r", combined);
      globals.Set(number, std::move(combined));
      return 0;
    }
    case 'G': case 'T': {
      Lines lines;
      AddLines(globals.Get(number), lines);
      std::string stored;
      Join(key == 'G' ? Unique(lines) : Sorted(lines), "\r\n", stored);
      globals.Set(number, std::move(stored));
      return 0;
    }
    default: return 0;
  }
}

// "+99" URL-encoded lines "n#text": each text added as a line of variable n
// (n at least 1); no text.
int AppendToGlobals(KeyCall& k) {
  const std::string decoded = UrlDecode(k.arg);
  GlobalStore& globals = k.globals();
  for (std::string_view line : TextLines(decoded)) {
    const size_t hash = line.find('#');
    if (hash == std::string_view::npos) continue;
    const std::optional<int32_t> n = ReadIndex(line.substr(0, hash));
    if (!n || *n < 1) continue;
    std::string text(globals.Get(static_cast<size_t>(*n)));
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
    text += line.substr(hash + 1);
    if (!globals.Set(static_cast<size_t>(*n), std::move(text))) break;
  }
  return 0;
}

}  // namespace talum
