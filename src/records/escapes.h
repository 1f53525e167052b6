#pragma once
// Escapes for text that goes into URLs, HTML, hexadecimal file-name parts and RTF
// link data. They work on bytes and never look at the encoding: a caller that wants
// one "%XX" per Cyrillic letter converts the text to the single-byte code page first.

#include <string>
#include <string_view>

namespace talum {

// Latin letters and digits stay, a blank becomes "%20", every other byte "%XX"
// (upper-case hexadecimal).
std::string UrlEncode(std::string_view text);
// "%XX" with two upper-case hexadecimal digits becomes that byte (any other "%"
// stays as it stands, with what follows it), "&" becomes CR LF, "+" a blank.
std::string UrlDecode(std::string_view text);

// "&", double quote, "<" and ">" become entities.
std::string HtmlEscape(std::string_view text);
// "&amp;", then "&quot;", "&lt;" and "&gt;" are replaced until none is left, so
// "&amp;lt;" comes back as "<".
std::string HtmlUnescape(std::string_view text);

// Every byte as two upper-case hexadecimal digits.
std::string HexEncode(std::string_view bytes);
// Every pair of hexadecimal digits (either case) as one byte; a pair that is not
// hexadecimal gives "?"; a final odd character is dropped.
std::string HexDecode(std::string_view hex);

// Mode 0: when some backslash does not stand in a pair "\\", every backslash is
// doubled. Mode 1: when every backslash stands in a pair, each pair becomes one
// backslash. Otherwise (and for any other mode) the text comes back unchanged.
std::string EscapeBackslashes(std::string_view text, int mode);

}  // namespace talum
