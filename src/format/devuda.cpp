// DEVUDA: utilities for records imported from MARC, chosen by the first
// character of the argument. They work on the occurrence of the group pass (the
// first outside groups).

#include <algorithm>

#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/iso2709.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr std::string_view kEmbeddedMark = "^1";
// The subfields whose ISBD punctuation key 5 tidies, and the marks it removes
// from the text before them.
constexpr std::string_view kTidiedCodes = "cdefCDEF";
constexpr std::string_view kIsbdMarks = "=:/;,.";

// "tag#rest" with the field of the pass.
bool FieldAndRest(const KeyCall& k, std::string_view arg, std::string& field, std::string_view& rest) {
  const size_t hash = arg.find('#');
  if (hash == std::string_view::npos) return false;
  const std::optional<int32_t> tag = ReadIndex(arg.substr(0, hash));
  if (!tag) return false;
  field = FieldText(k.record(), *tag, std::max(1, k.iteration()));
  rest = arg.substr(hash + 1);
  return true;
}

// "0": every byte 31 of every field becomes "^" (the record changes).
void MarcDelimiters(KeyCall& k) {
  AnswerList& rec = k.record();
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    std::replace(rec[i].text.begin(), rec[i].text.end(), kIsoSubfieldDelimiter, '^');
  }
}

// "1" tag "#" code n: the n-th subfield with that code (1 when n is missing).
void NthSubfield(KeyCall& k, std::string_view arg) {
  std::string field;
  std::string_view rest;
  if (!FieldAndRest(k, arg, field, rest) || rest.empty()) return;
  const char code = k.tables().Upper(rest.front());
  int n = 1;
  if (rest.size() > 1) {
    const std::optional<int32_t> given = ReadIndex(rest.substr(1));
    if (!given) return;
    n = *given;
  }
  int seen = 0;
  for (size_t at = field.find('^'); at != std::string::npos; at = field.find('^', at + 1)) {
    if (at + 1 >= field.size() || k.tables().Upper(field[at + 1]) != code || ++seen != n) continue;
    const size_t end = field.find('^', at + 2);
    k.result += std::string_view(field).substr(at + 2, end == std::string::npos ? end : end - at - 2);
    return;
  }
}

// "2" tag "#" text: how many times the text occurs in the field, letter case aside.
void TextCount(KeyCall& k, std::string_view arg) {
  std::string field;
  std::string_view rest;
  if (!FieldAndRest(k, arg, field, rest)) return;
  int count = 0;
  if (!rest.empty()) {
    const std::string upper = Utf8UpperCase(field);
    const std::string wanted = Utf8UpperCase(rest);
    for (size_t at = upper.find(wanted); at != std::string::npos; at = upper.find(wanted, at + wanted.size())) ++count;
  }
  k.result += std::to_string(count);
}

// "3" tag "#" n "#" delimiter: the field's text between the (n-1)-th and the n-th
// delimiter.
void DelimitedPart(KeyCall& k, std::string_view arg) {
  std::string field;
  std::string_view rest;
  if (!FieldAndRest(k, arg, field, rest)) return;
  const size_t hash = rest.find('#');
  if (hash == std::string_view::npos) return;
  const std::optional<int32_t> n = ReadIndex(rest.substr(0, hash));
  const std::string_view delimiter = rest.substr(hash + 1);
  if (!n || *n < 1 || delimiter.empty()) return;
  size_t start = 0;
  for (int32_t i = 1; i < *n; ++i) {
    const size_t at = field.find(delimiter, start);
    if (at == std::string::npos) return;
    start = at + delimiter.size();
  }
  const size_t end = field.find(delimiter, start);
  k.result += std::string_view(field).substr(start, end == std::string::npos ? end : end - start);
}

// "4" tag "/" embedded tag ["^" code]: the field embedded after "^1" and the tag
// (up to the next "^1"), or its subfield.
void EmbeddedField(KeyCall& k, std::string_view arg) {
  const size_t slash = arg.find('/');
  if (slash == std::string_view::npos) return;
  const std::optional<int32_t> tag = ReadIndex(arg.substr(0, slash));
  std::string_view embedded = arg.substr(slash + 1);
  const size_t caret = embedded.find('^');
  const char code = caret != std::string_view::npos && caret + 1 < embedded.size() ? embedded[caret + 1] : '\0';
  embedded = embedded.substr(0, caret);
  const std::optional<int32_t> embedded_tag = ReadIndex(embedded);
  if (!tag || !embedded_tag) return;
  std::string wanted = std::to_string(*embedded_tag);
  if (wanted.size() < 3) wanted.insert(0, 3 - wanted.size(), '0');
  wanted.insert(0, kEmbeddedMark);
  const std::string field = FieldText(k.record(), *tag, std::max(1, k.iteration()));
  const size_t at = field.find(wanted);
  if (at == std::string::npos) return;
  const size_t start = at + wanted.size();
  const size_t end = field.find(kEmbeddedMark, start);
  const std::string_view text = std::string_view(field).substr(start, end == std::string::npos ? end : end - start);
  k.result += code ? SubfieldValue(text, code) : std::string(text);
}

// "5" tag: the field with the ISBD punctuation that MARC puts before subfields
// c, d, e and f (" =", " :", " /", " ;" and the like) removed from the text before
// them, so that formats can write their own.
void TidyIsbd(KeyCall& k, std::string_view arg) {
  const std::optional<int32_t> tag = ReadIndex(arg);
  if (!tag) return;
  const std::string field = FieldText(k.record(), *tag, std::max(1, k.iteration()));
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '^' && i + 1 < field.size() && kTidiedCodes.find(field[i + 1]) != std::string_view::npos) {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      if (!out.empty() && kIsbdMarks.find(out.back()) != std::string_view::npos) out.pop_back();
      while (!out.empty() && out.back() == ' ') out.pop_back();
    }
    out += field[i];
  }
  k.result += out;
}

}  // namespace

int Devuda(KeyCall& k) {
  if (k.arg.empty()) return 0;
  const std::string_view arg = k.arg.substr(1);
  switch (k.tables().Upper(k.arg.front())) {
    case '0': MarcDelimiters(k); break;
    case '1': NthSubfield(k, arg); break;
    case '2': TextCount(k, arg); break;
    case '3': DelimitedPart(k, arg); break;
    case '4': EmbeddedField(k, arg); break;
    case '5': TidyIsbd(k, arg); break;
    default: break;
  }
  return 0;
}

}  // namespace talum
