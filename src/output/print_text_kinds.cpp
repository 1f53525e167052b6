/*
 * Converts a record's text between RTF and HTML so that one document keeps one kind. RTF becomes
 * HTML through the RTF reader's paragraphs and runs, with alignment as a styled div and character
 * format as nested inline tags. HTML becomes RTF only through its plain text. A small scanner
 * drops tags, comments, the head and raw-text elements, decodes a few references and collects
 * paragraphs. These are then written as escaped RTF lines joined by \par, so any HTML formatting
 * is lost.
 */
#include "output/print_text_kinds.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "output/print_document.h"
#include "records/escapes.h"
#include "station/rtf_reader.h"

namespace talum {
namespace {

// Tags that end a paragraph of the text, opening or closing.
constexpr std::array<std::string_view, 12> kBreakingTags = {"br", "p",  "div", "tr", "li", "table",
                                                            "h1", "h2", "h3",  "h4", "h5", "h6"};
// Elements whose content is no text of the page: raw text up to their end tag,
// and the head, whose tags are read.
constexpr std::array<std::string_view, 3> kRawTextElements = {"script", "style", "title"};
// The head's content is hidden until its end tag; the tags inside are read only to find that end
// tag.
constexpr std::string_view kHead = "head";
// A character reference longer than this is no reference.
constexpr size_t kMaxReferenceLength = 10;

std::string LowerAscii(std::string_view text) {
  // Only ASCII letters change; bytes of UTF-8 characters stay as they are.
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Where `needle` (lower-case ASCII) first stands in `text` from `from` on, in any
// letter case; the text's end when nowhere.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  // Only the text side is lowered, so an upper-case needle never matches; `from` must not pass the
  // text's end.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), needle.begin(),
                                 needle.end(), [&](char a, char b) { return lower(a) == b; });
  return static_cast<size_t>(found - text.begin());
}

// The name of the tag whose text (after "<") is `tag`: letters and digits after
// an optional "/".
std::string TagName(std::string_view tag, bool& closing) {
  // "/TD class=x" gives "td" with closing set; "!DOCTYPE" gives an empty name, since "!" is no
  // letter.
  closing = tag.starts_with('/');
  if (closing) tag.remove_prefix(1);
  size_t end = 0;
  while (end < tag.size() && ((tag[end] >= 'a' && tag[end] <= 'z') || (tag[end] >= 'A' && tag[end] <= 'Z') ||
                              (tag[end] >= '0' && tag[end] <= '9')))
    ++end;
  return LowerAscii(tag.substr(0, end));
}

void AppendCodePoint(std::string& out, uint32_t code) {
  // Zero, values past 0x10FFFF and surrogates become U+FFFD. The UTF-8 length then follows the
  // size: 0x416 is below 0x800, so it takes two bytes, 0xC0|(0x416>>6)=0xD0 and 0x80|0x16=0x96.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character a reference names ("amp", "#1046", "#x416"); false when it names
// none we know.
bool DecodeReference(std::string_view name, std::string& out) {
  // nbsp maps to a plain space, so ParagraphText runs it together with other blanks.
  static constexpr std::array<std::pair<std::string_view, uint32_t>, 10> kNamed = {{{"amp", '&'},
                                                                                   {"lt", '<'},
                                                                                   {"gt", '>'},
                                                                                   {"quot", '"'},
                                                                                   {"apos", '\''},
                                                                                   {"nbsp", ' '},
                                                                                   {"laquo", 0xAB},
                                                                                   {"raquo", 0xBB},
                                                                                   {"ndash", 0x2013},
                                                                                   {"mdash", 0x2014}}};
  if (name.starts_with('#')) {
    name.remove_prefix(1);
    const bool hex = name.starts_with('x') || name.starts_with('X');
    if (hex) name.remove_prefix(1);
    // "&#;" and "&#x;" are no references and stay as text.
    if (name.empty()) return false;
    uint32_t code = 0;
    for (const char c : name) {
      uint32_t digit = 0;
      if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
      else if (hex && c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
      else return false;
      code = code * (hex ? 16 : 10) + digit;
      // The value is checked after each digit, so it stops before it can wrap: "#x110000" fails
      // and stays text, and "#0" reaches AppendCodePoint and comes out as U+FFFD.
      if (code > 0x10FFFF) return false;
    }
    AppendCodePoint(out, code);
    return true;
  }
  // Names match in any case: "&AMP;" decodes.
  const std::string lower = LowerAscii(name);
  for (const auto& [known, code] : kNamed) {
    if (lower == known) {
      AppendCodePoint(out, code);
      return true;
    }
  }
  return false;
}

// Collects paragraphs: blanks run together, empty paragraphs dropped.
class ParagraphText {
 public:
  void AddText(std::string_view text) {
    for (const char c : text) {
      const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
      if (blank) {
        // A blank only marks that a space is due, and only after some text, so leading and
        // trailing blanks vanish: "  a \n b " gives "a b".
        pending_blank_ = !line_.empty();
        continue;
      }
      if (pending_blank_) line_ += ' ';
      pending_blank_ = false;
      // Control bytes are no text of a page.
      if (static_cast<unsigned char>(c) >= 0x20) line_ += c;
    }
  }
  // An empty line adds nothing, so runs of breaking tags leave no empty paragraphs; paragraphs are
  // joined by a single newline.
  void Break() {
    if (!line_.empty()) {
      if (!text_.empty()) text_ += '\n';
      text_ += line_;
    }
    line_.clear();
    pending_blank_ = false;
  }
  std::string Take() {
    // Break first so the last line is not lost.
    Break();
    return std::move(text_);
  }

 private:
  std::string text_;
  std::string line_;
  bool pending_blank_ = false;
};

bool Contains(const auto& names, std::string_view name) {
  for (const std::string_view known : names)
    if (known == name) return true;
  return false;
}

// CloseRun writes the same tags in reverse order, so each run's tags nest.
void OpenRun(const RtfCharFormat& format, std::string& html) {
  if (format.bold) html += "<b>";
  if (format.italic) html += "<i>";
  if (format.underline) html += "<u>";
  if (format.vertical == RtfVertical::kSuperscript) html += "<sup>";
  if (format.vertical == RtfVertical::kSubscript) html += "<sub>";
}

void CloseRun(const RtfCharFormat& format, std::string& html) {
  if (format.vertical == RtfVertical::kSubscript) html += "</sub>";
  if (format.vertical == RtfVertical::kSuperscript) html += "</sup>";
  if (format.underline) html += "</u>";
  if (format.italic) html += "</i>";
  if (format.bold) html += "</b>";
}

}  // namespace

std::string RtfAsHtml(std::string_view rtf) {
  const RtfDocument document = ReadRtf(rtf);
  std::string html;
  for (size_t p = 0; p < document.paragraphs.size(); ++p) {
    const RtfParagraph& paragraph = document.paragraphs[p];
    // Paragraphs are separated by <br>, not wrapped; other alignments than centre and right get no
    // div.
    if (p > 0) html += "<br>";
    const char* align = paragraph.alignment == RtfAlignment::kCentre  ? "center"
                        : paragraph.alignment == RtfAlignment::kRight ? "right"
                                                                      : nullptr;
    if (align) html += std::string("<div style=\"text-align: ") + align + "\">";
    for (const RtfRun& run : paragraph.runs) {
      OpenRun(run.format, html);
      // Escaping first keeps the <br> inserted for the run's line breaks from being escaped
      // itself.
      std::string text = HtmlEscape(run.text);
      for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "<br>");
      html += text;
      CloseRun(run.format, html);
    }
    if (align) html += "</div>";
  }
  return html;
}

std::string HtmlPlainText(std::string_view html) {
  ParagraphText text;
  std::string hidden;  // the head while in it: its content is skipped
  size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    // "<" begins a tag only before a letter, "/", "!" or "?"; otherwise it is text.
    const char after = i + 1 < html.size() ? html[i + 1] : '\0';
    // So "a < b" and "<3" stay text.
    const bool tag = c == '<' && ((after >= 'a' && after <= 'z') || (after >= 'A' && after <= 'Z') || after == '/' ||
                                  after == '!' || after == '?');
    if (tag) {
      if (html.substr(i, 4) == "<!--") {
        const size_t end = html.find("-->", i + 4);
        // An unclosed comment drops the rest of the text.
        i = end == std::string_view::npos ? html.size() : end + 3;
        continue;
      }
      const size_t end = html.find('>', i + 1);
      if (end == std::string_view::npos) break;  // an unclosed tag ends the text
      bool closing = false;
      const std::string name = TagName(html.substr(i + 1, end - i - 1), closing);
      i = end + 1;
      // Inside the head every tag is skipped except its own end tag, which ends the hiding.
      if (!hidden.empty()) {
        if (closing && name == hidden) hidden.clear();
        continue;
      }
      if (!closing && Contains(kRawTextElements, name)) {
        // Whatever stands before the end tag is no markup.
        i = FindNoCase(html, "</" + name, i);
        continue;
      }
      if (!closing && name == kHead) {
        hidden = name;
        continue;
      }
      // Opening and closing breaking tags alike end a paragraph, and "<br/>" reads as "br". Other
      // tags vanish without a blank, so "a<b>b</b>" gives "ab".
      if (Contains(kBreakingTags, name)) text.Break();
      continue;
    }
    // The search starts after the current character, so a "<" that is no tag, or an undecodable
    // "&", is taken into the text.
    const size_t next = html.find_first_of("<&", i + 1);
    const size_t stop = next == std::string_view::npos ? html.size() : next;
    if (!hidden.empty()) {
      i = stop;
      continue;
    }
    if (c == '&') {
      const size_t semicolon = html.find(';', i + 1);
      std::string decoded;
      // "&amp;" decodes; an unknown "&foo;", or a "&" without a ";" close after it, stays
      // literally in the text.
      if (semicolon != std::string_view::npos && semicolon - i - 1 <= kMaxReferenceLength &&
          DecodeReference(html.substr(i + 1, semicolon - i - 1), decoded)) {
        text.AddText(decoded);
        i = semicolon + 1;
        continue;
      }
    }
    text.AddText(html.substr(i, stop - i));
    i = stop;
  }
  return text.Take();
}

std::string HtmlAsRtf(std::string_view html) {
  const std::string text = HtmlPlainText(html);
  std::string rtf = "{";
  size_t start = 0;
  // Using <= lets an empty text still pass once, giving "{}"; "a\nb" gives "{a\par b}" with each
  // part escaped.
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    if (start > 0) rtf += "\\par ";
    rtf += EscapeRtfText(std::string_view(text).substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  rtf += "}";
  return rtf;
}

}  // namespace talum
