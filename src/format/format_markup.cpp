/*
 * Post-processes a finished display text. Each function works only on the body after
 * kDisplaySeparator and leaves the part before it as it is. The body's first characters choose the
 * markup: "{" means RTF and "</>" means HTML. ConvertMarkup turns "[[tag]]" pairs into RTF control
 * words or HTML tags. ReplaceRecordLinks turns "[[n]]" into a record link. StripRtf drops RTF
 * control words and braces, TidyPunctuation collapses redundant points and dashes, and
 * RemoveMarkup deletes every complete "[[...]]".
 */
#include "format/format_markup.h"

#include <cstdint>

#include "records/numbers.h"

namespace talum {
namespace {

enum class Target { kNone, kRtf, kHtml };

constexpr std::string_view kOpen = "[[";
constexpr std::string_view kClose = "]]";

constexpr std::string_view kHtmlColours[] = {
    "#000000", "#000000", "#0000FF", "#00FFFF", "#00FF00", "#FF00FF", "#FF0000", "#FFFF00", "#FFFFFF",
    "#000080", "#008080", "#008000", "#800080", "#800000", "#808000", "#808080", "#C0C0C0",
};

constexpr std::string_view kRtfColourTable =
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
    "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
    "\\red255\\green255\\blue255;\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;"
    "\\red128\\green0\\blue128;\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;"
    "\\red192\\green192\\blue192;}";

Target TargetOf(std::string_view body) {
  if (body.starts_with("{")) return Target::kRtf;
  if (body.starts_with("</>")) return Target::kHtml;
  return Target::kNone;
}

struct TagText {
  std::string_view html;
  std::string_view rtf;
};

// The simple tags, by their character, opening and closing.
bool SimpleTag(char c, bool closing, TagText& tag) {
  switch (c) {
    case 'b': tag = closing ? TagText{"</b>", "\\b0 "} : TagText{"<b>", "\\b "}; return true;
    case 'i': tag = closing ? TagText{"</i>", "\\i0 "} : TagText{"<i>", "\\i "}; return true;
    case 'u': tag = closing ? TagText{"</u>", "\\ul0 "} : TagText{"<u>", "\\ul "}; return true;
    case 'p': tag = closing ? TagText{"</sup>", "\\up0 "} : TagText{"<sup>", "\\up "}; return true;
    case 'd': tag = closing ? TagText{"</sub>", "\\dn0 "} : TagText{"<sub>", "\\dn "}; return true;
    // Opening "c" and "s" carry a number, so AppendTag handles them; this switch gives only their
    // closing forms.
    case 'c': if (closing) { tag = {"</font>", "\\cf0 "}; return true; } return false;
    case 's': if (closing) { tag = {"</font>", "\\fs16 "}; return true; } return false;
    default: return false;
  }
}

// Appends the replacement of the tag text between "[[" and "]]"; false when the
// tag is not one of ours.
bool AppendTag(std::string_view tag, Target target, std::string& out, bool& colour_used) {
  if (tag.empty()) return false;
  const bool closing = tag.front() == '/';
  if (closing) tag.remove_prefix(1);
  if (tag.empty()) return false;
  const char c = tag.front();
  TagText simple;
  if (SimpleTag(c, closing, simple)) {
    out += target == Target::kHtml ? simple.html : simple.rtf;
    return true;
  }
  if (closing || (c != 'c' && c != 's')) return false;
  // The number follows the letter and is 0 when it does not parse. For "[[c2]]", HTML takes
  // kHtmlColours[2] and RTF writes "\cf2 ". An HTML number outside 0..16 falls back to entry 0,
  // while RTF writes any number as it is.
  const int64_t n = StrToIntDef(tag.substr(1), 0);
  if (c == 'c') {
    if (target == Target::kHtml) {
      out += "<font style=\"color: ";
      out += kHtmlColours[n >= 0 && n <= 16 ? n : 0];
      out += "\">";
    } else {
      out += "\\cf" + std::to_string(n) + " ";
      colour_used = true;
    }
  } else if (target == Target::kHtml) {
    out += "<font style=\"font-size: " + std::to_string(n) + "pt\">";
  } else {
    // RTF font sizes are in half-points, so "[[s12]]" gives "\fs24 " in RTF and "12pt" in HTML.
    out += "\\fs" + std::to_string(2 * n) + " ";
  }
  return true;
}

// The text from `at` on starts with a text that makes ". - " before it redundant.
bool EndsDash(std::string_view rest) {
  return rest.starts_with(". - ") || rest.starts_with("\\par") || rest.starts_with("<br>") ||
         rest.starts_with("\r");
}

}  // namespace

size_t BodyStart(std::string_view text) {
  const size_t at = text.find(kDisplaySeparator);
  return at == std::string_view::npos ? 0 : at + kDisplaySeparator.size();
}

void ConvertMarkup(std::string& text) {
  const size_t start = BodyStart(text);
  const std::string_view body = std::string_view(text).substr(start);
  const Target target = TargetOf(body);
  // Returns unchanged when the body is under 5 bytes, has no target or holds no "[[".
  if (body.size() < 5 || target == Target::kNone || body.find(kOpen) == std::string_view::npos) return;
  std::string out;
  out.reserve(body.size() + 64);
  bool colour_used = false;
  size_t i = 0;
  for (;;) {
    const size_t open = body.find(kOpen, i);
    // An "[[" without a later "]]" ends conversion, and the rest is copied as it is.
    const size_t close = open == std::string_view::npos ? open : body.find(kClose, open + 2);
    if (close == std::string_view::npos) {
      out += body.substr(i);
      break;
    }
    out += body.substr(i, open - i);
    if (!AppendTag(body.substr(open + 2, close - open - 2), target, out, colour_used)) {
      // A tag that is not recognised is copied through with its brackets.
      out += body.substr(open, close + 2 - open);
    }
    i = close + 2;
  }
  // Position 1 of `out` is just after the body's opening "{", so the colour table becomes the
  // first group of the RTF. It is inserted only when an RTF colour tag was used.
  if (colour_used) out.insert(1, kRtfColourTable);
  text.replace(start, std::string::npos, out);
}

void ReplaceRecordLinks(std::string& text, int mfn) {
  const size_t start = BodyStart(text);
  const Target target = TargetOf(std::string_view(text).substr(start));
  if (target == Target::kNone) return;
  std::string out;
  size_t i = start;
  size_t copied = start;
  for (;;) {
    const size_t open = text.find(kOpen, i);
    if (open == std::string::npos) break;
    const size_t close = text.find(kClose, open + 2);
    if (close == std::string::npos) break;
    const auto n = ParseInt(std::string_view(text).substr(open + 2, close - open - 2));
    // A zero or non-numeric content advances only past this "[[", so an "[[" inside it can still
    // start a match.
    if (!n || *n == 0) {
      i = open + 2;
      continue;
    }
    // `out` is built lazily; the first replacement copies the prefix before the separator.
    if (out.empty()) out.assign(text, 0, start);
    out.append(text, copied, open - copied);
    if (target == Target::kHtml) {
      out += "<TALUM TYPE=\"1\" VALUE=\"," + std::to_string(mfn) + "," + std::to_string(*n) + "\">&nbsp;";
    } else {
      out += " ... ";
    }
    i = copied = close + 2;
  }
  // When nothing was replaced, the text is left untouched.
  if (copied == start) return;
  out.append(text, copied, std::string::npos);
  text.swap(out);
}

void StripRtf(std::string& text) {
  const size_t start = BodyStart(text);
  // Compacts in place: the write index `w` never passes the read index `i`.
  size_t w = start;
  size_t i = start;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '\\') {
      if (i + 1 >= n) break;
      const char next = text[i + 1];
      if (next == '\\' || next == '{' || next == '}') {
        text[w++] = next;
        i += 2;
        continue;
      }
      // A control word runs to the next blank or backslash, and one ending blank is consumed, so
      // "\b0 text" leaves "text".
      size_t j = i + 1;
      while (j < n && text[j] != ' ' && text[j] != '\\') ++j;
      if (j < n && text[j] == ' ') ++j;
      i = j;
    } else if (c == '{' || c == '}') {
      ++i;
    } else {
      text[w++] = c;
      ++i;
    }
  }
  text.resize(w);
}

void TidyPunctuation(std::string& text) {
  const size_t start = BodyStart(text);
  // 1. A point right after ".\b0 " or ".</b>" goes, as often as it comes back.
  std::string out(text, 0, start);
  for (size_t i = start; i < text.size(); ++i) {
    // Tests the output built so far, so ".</b>.." loses both trailing points. The size condition
    // keeps the five matched bytes inside the body.
    if (text[i] == '.' && (out.ends_with(".\\b0 ") || out.ends_with(".</b>")) && out.size() > start + 4) continue;
    out += text[i];
  }
  // 2. ". - " before another ". - ", "\par", "<br>" or a line end goes; built from the
  // end so that each decision sees the text after it as it finally is.
  std::string reversed;
  reversed.reserve(out.size());
  // The body is walked from its end, so ". - " shows up reversed as " - .". `tail` rebuilds, in
  // forward order, up to four bytes that follow the dash. Four bytes cover every pattern EndsDash
  // checks. For example, "a. - <br>" becomes "a<br>".
  for (size_t i = out.size(); i-- > start;) {
    reversed += out[i];
    if (reversed.size() < 4 || reversed.compare(reversed.size() - 4, 4, " - .") != 0) continue;
    std::string tail(reversed.rbegin() + 4, reversed.rbegin() + std::min<size_t>(reversed.size(), 8));
    if (EndsDash(tail)) reversed.resize(reversed.size() - 4);
  }
  // 3. Two points become one; three stay; longer runs become three.
  text.resize(start);
  // Reading the reversed text backwards restores forward order.
  for (size_t i = reversed.size(); i-- > 0;) {
    if (reversed[i] != '.') {
      text += reversed[i];
      continue;
    }
    size_t run = 1;
    while (run <= i && reversed[i - run] == '.') ++run;
    // A run of 1 or 2 points gives one point, and a run of 3 or more gives three, so "a....b"
    // becomes "a...b".
    text.append(run == 2 ? 1 : run >= 3 ? 3 : 1, '.');
    i -= run - 1;
  }
}

void RemoveMarkup(std::string& text) {
  const size_t start = BodyStart(text);
  size_t w = start;
  size_t i = start;
  for (;;) {
    const size_t open = text.find(kOpen, i);
    const size_t close = open == std::string::npos ? open : text.find(kClose, open + 2);
    // An "[[" without a later "]]" stops removal, and it is kept with everything after it.
    if (close == std::string::npos) break;
    for (size_t k = i; k < open; ++k) text[w++] = text[k];
    i = close + 2;
  }
  for (size_t k = i; k < text.size(); ++k) text[w++] = text[k];
  text.resize(w);
}

}  // namespace talum
