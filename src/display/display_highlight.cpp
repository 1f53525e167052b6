/*
 * Builds found-word highlights for both display views. RichTextHighlights returns spans found by
 * searching upper-cased UTF-16 text. BrowserDisplayScript returns a call of a fixed JavaScript
 * function whose only varying parts are the words and the font, written as string literals by
 * JsString.
 */
#include "display/display_highlight.h"

namespace talum {
namespace {

// A JavaScript string literal of UTF-8 text.
std::string JsString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Quotes and backslashes are escaped, so a word cannot end the literal early.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Walks the text nodes of the body and wraps every occurrence of a word that
// does not follow a letter in a red bold span.
constexpr std::string_view kHighlightScript = R"JS(
(function (words, font) {
  if (!document.body) return;
  if (font) document.body.style.fontFamily = font;
  words = words.filter(function (w) { return w.length > 0; });
  if (words.length === 0) return;
  var letter = /\p{L}/u;
  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, null);
  var nodes = [];
  for (var n = walker.nextNode(); n; n = walker.nextNode()) {
    var parent = n.parentNode && n.parentNode.nodeName;
    if (parent !== 'SCRIPT' && parent !== 'STYLE') nodes.push(n);
  }
  nodes.forEach(function (node) {
    var text = node.data, upper = text.toUpperCase();
    if (upper.length !== text.length) return;
    var hits = [];
    words.forEach(function (w) {
      for (var at = upper.indexOf(w); at >= 0; at = upper.indexOf(w, at + 1)) {
        if (at > 0 && letter.test(text.charAt(at - 1))) continue;
        hits.push([at, at + w.length]);
      }
    });
    if (hits.length === 0) return;
    hits.sort(function (a, b) { return a[0] - b[0]; });
    var merged = [];
    hits.forEach(function (h) {
      var last = merged[merged.length - 1];
      if (last && h[0] <= last[1]) last[1] = Math.max(last[1], h[1]); else merged.push(h);
    });
    var fragment = document.createDocumentFragment(), from = 0;
    merged.forEach(function (h) {
      fragment.appendChild(document.createTextNode(text.substring(from, h[0])));
      var span = document.createElement('span');
      span.className = 'talum-found';
      span.style.color = 'red';
      span.style.fontWeight = 'bold';
      span.textContent = text.substring(h[0], h[1]);
      fragment.appendChild(span);
      from = h[1];
    });
    fragment.appendChild(document.createTextNode(text.substring(from)));
    node.parentNode.replaceChild(fragment, node);
  });
})
)JS";

}  // namespace

std::vector<TextSpan> RichTextHighlights(std::u16string_view upper_text, const std::vector<std::u16string>& words) {
  std::vector<TextSpan> spans;
  for (const std::u16string& word : words) {
    if (word.empty()) continue;
    // Searching again from at + 1 also finds overlapping occurrences: "AA" in "AAA" gives starts 0
    // and 1. Spans of different words are neither merged nor sorted.
    for (size_t at = upper_text.find(word); at != std::u16string_view::npos; at = upper_text.find(word, at + 1)) {
      // Any unit from 'A' (65) up blocks a match, including '[', '_' and every non-ASCII unit.
      if (at == 0 || upper_text[at - 1] < u'A') spans.push_back({at, word.size()});
    }
  }
  return spans;
}

std::string BrowserDisplayScript(const std::vector<std::string>& words, std::string_view font_name) {
  std::string script(kHighlightScript);
  // Appending the argument list makes the script an immediate call; the words {"A"} and the font
  // "Arial" end it with (["A"], "Arial");.
  script += "([";
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) script += ',';
    script += JsString(words[i]);
  }
  script += "], ";
  script += JsString(font_name);
  script += ");";
  return script;
}

}  // namespace talum
