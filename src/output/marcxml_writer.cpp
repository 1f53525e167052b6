/*
 * Appends records as MARCXML text to a caller's string: the prologue opens the collection,
 * AppendMarcXmlRecord adds one record per call, and the epilogue closes it, so calls go prologue,
 * records, epilogue. Each record gets a leader from the ISO 2709 template, then a control or data
 * field per record line, with AppendDataField splitting a line at its subfield marks. Every text
 * goes through AppendXmlEscaped, which lets only valid UTF-8 through by way of Utf8SequenceLength.
 */
#include "output/marcxml_writer.h"

#include <charconv>

#include "records/iso2709.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr int kLastControlTag = 9;
constexpr char kCatalogueSubfieldMark = '^';

// Both the catalogue's "^" and the ISO 2709 delimiter open a subfield, so text from either source
// splits the same way.
bool IsSubfieldMark(char c) { return c == kCatalogueSubfieldMark || c == kIsoSubfieldDelimiter; }

// The length of the valid UTF-8 character at the start of `text`, 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // Needs a non-empty `text`; a sequence cut off by the end of the text is refused rather than
  // read past it.
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not characters.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) {
    return 0;
  }
  return length;
}

void AppendTag(int tag, std::string& out) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, tag).ptr;
  const size_t length = static_cast<size_t>(end - digits);
  // Tags are padded to three digits: 5 becomes "005", 20 becomes "020".
  if (length < 3) out.append(3 - length, '0');
  out.append(digits, length);
}

void AppendSubfield(char code, std::string_view text, std::string& out) {
  out += "    <subfield code=\"";
  AppendXmlEscaped(std::string_view(&code, 1), out);
  out += "\">";
  AppendXmlEscaped(text, out);
  out += "</subfield>\n";
}

void AppendDataField(int tag, std::string_view text, std::string& out) {
  size_t first_mark = 0;
  while (first_mark < text.size() && !IsSubfieldMark(text[first_mark])) ++first_mark;
  const std::string_view head = text.substr(0, first_mark);
  // Indicators need a subfield mark after them and at most two printable ASCII characters:
  // "14^aTitle" gives ind1 "1", ind2 "4" and subfield a "Title"; "1^aTitle" gives "1" and a blank.
  bool head_is_indicators = first_mark < text.size() && head.size() <= 2;
  for (const char c : head) head_is_indicators = head_is_indicators && c >= ' ' && c <= '~';
  char indicators[2] = {' ', ' '};
  if (head_is_indicators) head.copy(indicators, 2);

  out += "  <datafield tag=\"";
  AppendTag(tag, out);
  out += "\" ind1=\"";
  AppendXmlEscaped(std::string_view(indicators, 1), out);
  out += "\" ind2=\"";
  AppendXmlEscaped(std::string_view(indicators + 1, 1), out);
  out += "\">\n";
  // A head that is not indicators, such as the whole text of a field with no marks, becomes
  // subfield a.
  if (!head_is_indicators && !head.empty()) AppendSubfield('a', head, out);
  size_t at = first_mark;
  // Each pass takes the character after a mark as the code and the text up to the next mark; a
  // mark at the very end has no code and is dropped.
  while (at + 1 < text.size()) {
    const char code = text[at + 1];
    size_t end = at + 2;
    while (end < text.size() && !IsSubfieldMark(text[end])) ++end;
    AppendSubfield(code, text.substr(at + 2, end - at - 2), out);
    at = end;
  }
  out += "  </datafield>\n";
}

}  // namespace

void AppendXmlEscaped(std::string_view text, std::string& out) {
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    switch (c) {
      case '&': out += "&amp;"; ++i; continue;
      case '<': out += "&lt;"; ++i; continue;
      case '>': out += "&gt;"; ++i; continue;
      case '"': out += "&quot;"; ++i; continue;
      default: break;
    }
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += '?';
      ++i;
      continue;
    }
    // Bytes from 0x80 up must form one whole valid UTF-8 character; a stray byte becomes "?" and
    // the scan resumes at the next byte.
    const size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) {
      out += '?';
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
}

void AppendMarcXmlPrologue(std::string& out) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<collection xmlns=\"";
  out += kMarcXmlNamespace;
  out += "\">\n";
}

void AppendMarcXmlEpilogue(std::string& out) { out += "</collection>\n"; }

void AppendMarcXmlRecord(const AnswerList& record, std::string_view leader_data, std::string& out) {
  std::string leader(kIsoLeaderTemplate);
  // The first five characters of leader_data go to offsets 5-9 and up to three more to offsets
  // 17-19; a shorter leader_data leaves the rest of the template.
  leader.replace(5, std::min<size_t>(5, leader_data.size()), leader_data.substr(0, 5));
  if (leader_data.size() > 5) leader.replace(17, std::min<size_t>(3, leader_data.size() - 5), leader_data.substr(5, 3));
  out += "<record>\n  <leader>";
  AppendXmlEscaped(leader, out);
  out += "</leader>\n";
  std::string long_tag_text;
  for (size_t i = kRecordHeaderLines; i < record.size(); ++i) {
    int tag = record[i].tag;
    std::string_view text = record[i].text;
    // An out-of-range tag becomes kIsoLongTag with its number before the text, so tag 1234 with
    // "x" is written as "1234: x". long_tag_text lives outside the loop, so the view into it stays
    // valid while the field is written.
    if (tag < 0 || tag > 999) {
      long_tag_text = std::to_string(tag) + ": ";
      long_tag_text += text;
      text = long_tag_text;
      tag = kIsoLongTag;
    }
    if (tag <= kLastControlTag) {
      out += "  <controlfield tag=\"";
      AppendTag(tag, out);
      out += "\">";
      AppendXmlEscaped(text, out);
      out += "</controlfield>\n";
    } else {
      AppendDataField(tag, text, out);
    }
  }
  out += "</record>\n";
}

}  // namespace talum
