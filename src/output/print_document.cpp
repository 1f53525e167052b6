/*
 * Assembles the print document as UTF-8 text. KindOfBody picks RTF or HTML from the body's first
 * character, and RecordSeparator follows each record. DocumentHead and DocumentTail wrap the body,
 * and RtfFileText or HtmlFileText turn the result into file text. Heading lines are flattened to
 * one line and escaped, while the body and summary pass through unchanged. HtmlFileText depends on
 * the literal body tag that the HTML head writes.
 */
#include "output/print_document.h"

#include <algorithm>

#include "records/code_page.h"
#include "records/escapes.h"

namespace talum {
namespace {

// Inside its own braces, the paragraph reset and the two empty paragraphs end with the group. They
// do not carry over into the next record.
constexpr std::string_view kRtfSeparator = "{\\pard \\par \\par }";
constexpr std::string_view kHtmlSeparator = "<br><br>";
constexpr std::string_view kHtmlHead =
    "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></HEAD><body>";
constexpr std::string_view kHtmlTail = "</body></html>";
// This must match the tag inside kHtmlHead exactly, because HtmlFileText replaces its first
// occurrence with the styled tag.
constexpr std::string_view kBodyTag = "<body>";

// Line breaks of a heading line (typed or pasted) end the line: a heading line
// is one line of the document.
std::string OneLine(std::string_view text) {
  std::string line(text);
  // Each break character becomes one space, so "a\r\nb" becomes "a  b" with two spaces.
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

}  // namespace

PrintKind KindOfBody(std::string_view body) {
  return body.starts_with('{') ? PrintKind::kRtf : PrintKind::kHtml;
}

std::string_view RecordSeparator(std::string_view record_text) {
  return record_text.starts_with('{') ? kRtfSeparator : kHtmlSeparator;
}

std::string EscapeRtfText(std::string_view utf8) {
  std::string escaped;
  escaped.reserve(utf8.size());
  for (const char c : utf8) {
    // Only these three characters have a meaning in RTF text; for example "a{b}" becomes "a\{b\}".
    // Bytes above 0x7F are left for RtfFileText to encode.
    if (c == '\\' || c == '{' || c == '}') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string DocumentHead(PrintKind kind, std::string_view page_prefix, const std::vector<std::string>& headings) {
  std::string head;
  if (kind == PrintKind::kRtf) {
    head += page_prefix;
    head += "{{\\b ";
    for (const std::string& line : headings) {
      // Empty lines are skipped, so three empty edits give a bold group that holds no paragraphs.
      if (line.empty()) continue;
      head += "\\qc \\par ";
      head += EscapeRtfText(OneLine(line));
      head += "\\par ";
    }
    // The "}" here closes only the inner bold group of "{{\b ". The outer brace stays open until
    // DocumentTail's closing "}", so head and tail must always be used as a pair.
    head += "\\par\\pard\\b0 }";
    return head;
  }
  head += kHtmlHead;
  head += "<b><center>";
  for (const std::string& line : headings) {
    if (line.empty()) continue;
    head += "<br>";
    head += HtmlEscape(OneLine(line));
    head += "<br>";
  }
  head += "<br></b></center>";
  return head;
}

std::string DocumentTail(PrintKind kind, std::string_view summary) {
  // The summary is appended raw, with no escaping, because it comes from a format.
  std::string tail = kind == PrintKind::kRtf ? "\\par " : "<br>";
  tail += summary;
  // In RTF this closes the outer group opened by DocumentHead; in HTML it closes the body and html
  // tags.
  tail += kind == PrintKind::kRtf ? std::string_view("}") : kHtmlTail;
  return tail;
}

std::string RtfFileText(std::string_view document, std::string_view font) {
  // The font name is escaped, so braces or backslashes in it cannot break the font table.
  std::string file = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 ";
  file += EscapeRtfText(font);
  file += ";}}\\uc1\\f0 ";
  file.reserve(file.size() + document.size() + document.size() / 4);
  size_t i = 0;
  while (i < document.size()) {
    // Bytes below 0x80 are ASCII and are copied as they stand, up to the next byte with its top
    // bit set.
    const size_t ascii_end = std::find_if(document.begin() + static_cast<std::ptrdiff_t>(i), document.end(),
                                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
                             document.begin();
    file.append(document.substr(i, ascii_end - i));
    i = ascii_end;
    if (i == document.size()) break;
    // UTF-8 lead and continuation bytes all have the top bit set, so this run holds whole
    // characters. It is converted in one piece, so multi-byte characters are not split.
    size_t end = i;
    while (end < document.size() && static_cast<unsigned char>(document[end]) >= 0x80) ++end;
    for (const char16_t unit : Utf8ToWide(document.substr(i, end - i))) {
      file += "\\u";
      file += std::to_string(static_cast<int16_t>(unit));
      file += '?';
    }
    i = end;
  }
  file += "}";
  return file;
}

std::string HtmlFileText(std::string_view document, const PageSetup& page) {
  std::string font = page.font;
  // These characters are removed because they could end the quoted font name, the CSS declaration
  // or the tag itself.
  std::erase_if(font, [](char c) { return c == '\'' || c == '"' || c == ';' || c == '<' || c == '>'; });
  const std::string style = "<body style=\"font-family: '" + font + "'; margin: " + CentimetresText(page.top) +
                            "cm " + CentimetresText(page.right) + "cm " + CentimetresText(page.bottom) + "cm " +
                            CentimetresText(page.left) + "cm\">";
  std::string file(document);
  const size_t body = file.find(kBodyTag);
  // A document without a body tag is returned unchanged, with no style.
  if (body != std::string::npos) file.replace(body, kBodyTag.size(), style);
  return file;
}

}  // namespace talum
