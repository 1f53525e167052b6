#pragma once
// What happens to a successful run's output: the double-bracket markup becomes
// RTF or HTML, numbered record links become links, and the clean-ups external
// functions asked for are carried out. Every step works on the body: the text
// after the first "&&&&&", or the whole text when there is none.

#include <string>
#include <string_view>

namespace talum {

constexpr std::string_view kDisplaySeparator = "&&&&&";

// Where the body begins.
size_t BodyStart(std::string_view text);

// [[b]] [[i]] [[u]] [[p]] [[d]] [[cN]] [[sN]] and their closing tags, in a body
// that begins with "{" (RTF) or "</>" (HTML); other bodies stay as they are.
void ConvertMarkup(std::string& text);
// [[n]] with a non-zero integer n: a link to record n from the record `mfn`.
void ReplaceRecordLinks(std::string& text, int mfn);
// Drops RTF control words and braces; "\\", "\{" and "\}" keep their second character.
void StripRtf(std::string& text);
// Tidies the points that formats leave doubled.
void TidyPunctuation(std::string& text);
// Drops every [[...]].
void RemoveMarkup(std::string& text);

}  // namespace talum
