// Key +X: the next free number of a series (inventory numbers, call numbers ...)
// proposed against the numbers already in the dictionary. The argument is a term
// prefix, "#", a start value and optionally "#" and a pattern.
//
// The start value's shape says where its number stands: P characters before it,
// Q after it. The pattern, when it fits, gives the shape ("9" a digit, "A" a
// letter, "*" a digit of the number, anything else itself); otherwise simple
// rules find it. The first used value of the same shape decides: a start number
// below it gives way to it, else the answer is that value, "@" and the start
// number plus one. The work is done on single-byte text, as the dictionary's
// collation is.

#include <algorithm>

#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/numbers.h"

namespace talum {
namespace {

struct Shape {
  size_t p = 0;
  size_t q = 0;
  bool valid = false;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 192;
}
char FoldLatin(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// Equal when upper-cased (the single-byte code page's letters as well).
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && Utf8UpperCase(AnsiToUtf8(a)) == Utf8UpperCase(AnsiToUtf8(b));
}

// Whether both have the same last `q` characters, letter case aside.
bool SameEnd(std::string_view a, std::string_view b, size_t q) {
  return a.size() >= q && b.size() >= q && SameText(a.substr(a.size() - q), b.substr(b.size() - q));
}

std::optional<int64_t> Number(std::string_view text) {
  const std::optional<int32_t> n = ParseInt(text);
  if (!n) return std::nullopt;
  return *n;
}

// The digits from `at` up to the first non-digit, as a number.
std::optional<int64_t> NumberAt(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end == at ? std::nullopt : Number(text.substr(at, end - at));
}

bool InClass(char pattern, char c) { return pattern == 'A' ? IsLetter(c) : IsDigit(c); }

// The shape the pattern gives, or nullopt when some position of it consumes
// nothing of the start value.
std::optional<Shape> ShapeByPattern(std::string_view start, std::string_view pattern) {
  const size_t first_star = pattern.find('*');
  const size_t last_star = pattern.rfind('*');
  Shape shape{0, 0, true};
  size_t s = 0;
  for (size_t m = 0; m < pattern.size(); ++m) {
    const char c = pattern[m];
    size_t consumed = 0;
    if (c == '9' || c == 'A' || c == '*') {
      while (s < start.size() && InClass(c, start[s])) ++s, ++consumed;
    } else if (s < start.size() && start[s] == c) {
      ++s;
      consumed = 1;
    }
    if (consumed == 0) return std::nullopt;
    if (first_star == std::string_view::npos || m < first_star) {
      shape.p += consumed;
    } else if (m > last_star) {
      shape.q += consumed;
    }
  }
  return shape;
}

Shape ShapeByRules(std::string_view start) {
  if (ParseInt(start)) return {0, 0, true};
  const size_t separator = start.find_last_of("/\\|-");
  if (separator != std::string_view::npos) return {separator + 1, 0, AllDigits(start.substr(separator + 1))};
  size_t first_digit = 0;
  while (first_digit < start.size() && !IsDigit(start[first_digit])) ++first_digit;
  Shape shape;
  shape.p = first_digit;
  for (size_t i = first_digit; i < start.size(); ++i) shape.q += !IsDigit(start[i]);
  if (shape.p > 0) {
    shape.valid = start.size() > shape.p && AllDigits(start.substr(shape.p));
  } else if (shape.q > 0) {
    shape.valid = AllDigits(start.substr(0, start.size() - shape.q));
  }
  return shape;
}

// Whether a used value has the candidate's shape; then both numbers.
bool Agrees(std::string_view value, std::string_view candidate, const Shape& shape, int64_t& value_number,
            int64_t& candidate_number) {
  std::optional<int64_t> v, c;
  if (shape.p > 0 && shape.valid) {
    if (value.size() <= shape.p || !IsDigit(value[shape.p]) || candidate.size() < shape.p ||
        !SameText(value.substr(0, shape.p), candidate.substr(0, shape.p))) {
      return false;
    }
    if (shape.q > 0 && !SameEnd(value, candidate, shape.q)) return false;
    v = NumberAt(value, shape.p);
    c = NumberAt(candidate, shape.p);
  } else if (shape.q > 0 && shape.valid) {
    if (value.size() <= shape.q || !IsDigit(value[value.size() - shape.q - 1]) ||
        !SameEnd(value, candidate, shape.q)) {
      return false;
    }
    v = Number(value.substr(0, value.size() - shape.q));
    c = Number(candidate.substr(0, candidate.size() - shape.q));
  } else if (shape.p == 0 && shape.q == 0) {
    if (!AllDigits(value) || !AllDigits(candidate)) return false;
    v = Number(value);
    c = Number(candidate);
  }
  if (!v || !c) return false;
  value_number = *v;
  candidate_number = *c;
  return true;
}

// The candidate's number plus one in its place; the candidate as it stands when
// that part is no number; the characters around it alone when the number is 0.
std::string Successor(std::string_view candidate, const Shape& shape) {
  if (shape.p == 0 && shape.q == 0) {
    const std::optional<int64_t> n = AllDigits(candidate) ? Number(candidate) : std::nullopt;
    return n ? std::to_string(*n + 1) : std::string(candidate);
  }
  const bool before = shape.p >= 1;
  if (!before && candidate.size() < shape.q) return std::string(candidate);
  const std::string_view around = before ? candidate.substr(0, shape.p) : candidate.substr(candidate.size() - shape.q);
  const std::string_view part = before ? candidate.substr(shape.p) : candidate.substr(0, candidate.size() - shape.q);
  const std::optional<int64_t> n = Number(part);
  if (!n) return std::string(candidate);
  if (*n == 0) return std::string(around);
  const std::string number = std::to_string(*n + 1);
  return before ? std::string(around) + number : number + std::string(around);
}

// The used values: the terms from the prefix on that begin with it (Latin letters
// in either case) and have at least one posting, each without the prefix. Empty
// when the dictionary gave no term at all.
std::optional<std::vector<std::string>> UsedValues(KeyCall& k, const std::string& prefix) {
  AnswerList terms;
  k.host().ReadTerms(k.database(), prefix, 0, terms);
  if (terms.size() <= 1) return std::nullopt;
  std::vector<std::string> used;
  AnswerList postings;
  for (size_t i = 1; i < terms.size(); ++i) {
    const std::string& term = terms[i].text;
    if (term.size() < prefix.size() ||
        !std::equal(prefix.begin(), prefix.end(), term.begin(),
                    [](char a, char b) { return FoldLatin(a) == FoldLatin(b); })) {
      break;
    }
    k.host().ReadPostings(k.database(), term, 0, 0, postings);
    if (postings.size() < 2) continue;
    const std::string_view first = std::string_view(postings[1].text).substr(0, postings[1].text.find('#'));
    const std::optional<int32_t> mfn = ParseInt(first);
    if (mfn && *mfn >= 1) used.push_back(Utf8ToAnsi(std::string_view(term).substr(prefix.size())));
  }
  return used;
}

}  // namespace

int NextNumber(KeyCall& k) {
  const size_t hash = k.arg.find('#');
  if (hash == std::string_view::npos || hash == 0) return 0;
  const std::string prefix = Utf8UpperCase(k.arg.substr(0, hash));
  const std::string_view rest = k.arg.substr(hash + 1);
  const size_t second = rest.find('#');
  const std::string_view pattern_utf8 = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);
  const std::optional<std::vector<std::string>> used = UsedValues(k, prefix);
  if (!used) {
    k.result += pattern_utf8;
    return 0;
  }
  const std::string start = Utf8ToAnsi(rest.substr(0, second));
  if (start.empty()) return 0;
  const std::string pattern = Utf8ToAnsi(pattern_utf8);
  std::optional<Shape> by_pattern = pattern.empty() ? std::nullopt : ShapeByPattern(start, pattern);
  const Shape shape = by_pattern ? *by_pattern : ShapeByRules(start);

  std::string candidate = start;
  for (const std::string& value : *used) {
    int64_t value_number = 0, candidate_number = 0;
    if (!Agrees(value, candidate, shape, value_number, candidate_number)) continue;
    if (candidate_number < value_number) {
      candidate = value;
      break;
    }
    std::string proposal = std::to_string(candidate_number + 1);
    if (shape.p > 0) proposal = candidate.substr(0, shape.p) + proposal;
    if (shape.q > 0) proposal += candidate.substr(candidate.size() - shape.q);
    k.result += AnsiToUtf8(value + "@" + proposal);
    return 0;
  }
  const bool taken = std::any_of(used->begin(), used->end(),
                                 [&](const std::string& value) { return SameText(value, candidate); });
  if (!taken) k.result += AnsiToUtf8(Successor(candidate, shape));
  return 0;
}

}  // namespace talum
