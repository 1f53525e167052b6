#pragma once
// Found words in the full display. The rich-text view colours every occurrence of
// a highlight word that starts the text or follows a character below "A" (code
// 65): digits, blanks and punctuation, so "ПУШКИН" is found in "А.С.Пушкин" but
// "КИН" is not found in "Пушкин". The browser view colours red and bold every
// occurrence that does not follow a letter, by a script run in the page.

#include <string>
#include <string_view>
#include <vector>

namespace talum {

struct TextSpan {
  size_t start = 0;
  size_t length = 0;
  bool operator==(const TextSpan&) const = default;
};

// The spans to colour in `upper_text` (the view's text upper-cased, one UTF-16
// unit per character as shown) for the words (upper case), in order of words.
std::vector<TextSpan> RichTextHighlights(std::u16string_view upper_text, const std::vector<std::u16string>& words);

// The script that sets the page body's font family to `font_name` and colours
// the words (UTF-8) red and bold in the page's text, letter case ignored.
std::string BrowserDisplayScript(const std::vector<std::string>& words, std::string_view font_name);

}  // namespace talum
