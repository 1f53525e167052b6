#pragma once
// A print document is RTF or HTML throughout, but the format chosen per record
// may give RTF for one record and HTML for the next (the demo catalogue shows
// journals in RTF and books in HTML). A record's text of the other kind is put
// into the document's kind here, so that no reader finds RTF control words in an
// HTML page or HTML tags in an RTF file. The text keeps its paragraphs and, from
// RTF, its bold, italic, underlined, raised and lowered runs; links become text.

#include <string>
#include <string_view>

namespace talum {

// RTF as an HTML fragment: paragraphs separated by "<br>", runs in <b>, <i>, <u>,
// <sup> and <sub>, centred and right-aligned paragraphs in a <div>; every text
// escaped.
std::string RtfAsHtml(std::string_view rtf);

// HTML as an RTF group ("{" ... "}"): its text with the character references
// decoded, a paragraph break for every <br>, <p>, <div>, <tr>, <li>, <h1>-<h6>
// and <table>, nothing of comments, <head>, <script> and <style>.
std::string HtmlAsRtf(std::string_view html);

// The text of an HTML fragment as HtmlAsRtf reads it: UTF-8, paragraphs
// separated by "\n", each with its blanks run together and trimmed; empty
// paragraphs left out.
std::string HtmlPlainText(std::string_view html);

}  // namespace talum
