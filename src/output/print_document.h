#pragma once
// The document of a print run, made of the heading lines, the body of formatted
// records and the summary. It is RTF when the records are RTF (the body starts
// with "{"), HTML otherwise. The heading lines are the reader's own text and are
// escaped for the document's kind; the body and the summary come from formats and
// go in as they stand.

#include <string>
#include <string_view>
#include <vector>

#include "output/page_setup.h"

namespace talum {

enum class PrintKind { kRtf, kHtml };

// RTF when the body starts with "{".
PrintKind KindOfBody(std::string_view body);

// What follows every record's non-empty text in the body: "{\pard \par \par }"
// after RTF ("{" first), "<br><br>" after anything else.
std::string_view RecordSeparator(std::string_view record_text);

// "\", "{" and "}" escaped with a backslash.
std::string EscapeRtfText(std::string_view utf8);

// A document is its head, the body and its tail, so that a run can write the
// body straight into the document.
//
// RTF: the page prefix, "{", the heading in bold with a centred paragraph per
// non-empty heading line, "\par\pard\b0 }"; after the body "\par ", the
// summary and "}". HTML: a head declaring UTF-8, the heading in bold and centred
// (a line per non-empty heading line); after the body "<br>", the summary and the
// closing tags. UTF-8 throughout.
std::string DocumentHead(PrintKind kind, std::string_view page_prefix, const std::vector<std::string>& headings);
std::string DocumentTail(PrintKind kind, std::string_view summary);

// The RTF file of a document: an RTF header whose default font is `font`, around
// the document with every character beyond ASCII written as "\uN?" (UTF-16 code
// units), so any word processor reads it whatever its code page.
std::string RtfFileText(std::string_view document, std::string_view font);

// The HTML file of a document: its body gets the page's font family and margins
// ("font-family: F; margin: T R B L" in cm) as its style.
std::string HtmlFileText(std::string_view document, const PageSetup& page);

}  // namespace talum
