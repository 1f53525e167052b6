#include "station/rtf_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "station/rtf_tokenizer.h"
#include "records/code_page.h"
#include "records/numbering_pieces.h"

namespace talum {
namespace {

// Bytes that open and close a link in the formats' output.
constexpr char kLinkBegin = 26;
constexpr char kLinkEnd = 27;
// Run link value while its link is still open; EndLink replaces it with the link index,
// DropPendingLink with -1.
constexpr int kPendingLink = -2;
constexpr int kMaxUnicodeSkip = 16;
// UTF-8 of U+FFFD, put in place of a surrogate half left without its partner.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Where the characters of the current group go: the text, nowhere, or the font or colour table
// being read.
enum class Destination { kText, kSkip, kFontTable, kColourTable };

// Destinations that hold no text of the record; skipped with all their groups.
constexpr std::array<std::string_view, 24> kSkippedDestinations = {
    "stylesheet", "info",      "pict",       "object",     "header",    "headerl",
    "headerr",    "headerf",   "footer",     "footerl",    "footerr",   "footerf",
    "footnote",   "fldinst",   "filetbl",    "listtable",  "listoverridetable",
    "revtbl",     "rsidtbl",   "generator",  "xmlnstbl",   "themedata", "latentstyles",
    "datastore"};

// Control words that stand for one character.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kNamedCharacters = {{
    {"emdash", "\xE2\x80\x94"},
    {"endash", "\xE2\x80\x93"},
    {"bullet", "\xE2\x80\xA2"},
    {"lquote", "\xE2\x80\x98"},
    {"rquote", "\xE2\x80\x99"},
    {"ldblquote", "\xE2\x80\x9C"},
    {"rdblquote", "\xE2\x80\x9D"},
    {"emspace", "\xE2\x80\x83"},
    {"enspace", "\xE2\x80\x82"},
    {"zwj", "\xE2\x80\x8D"},
    {"zwnj", "\xE2\x80\x8C"},
}};

constexpr std::array<std::string_view, 9> kUnderlineWords = {
    "ul", "uld", "uldb", "ulw", "uldash", "uldashd", "ulwave", "ulth", "ulhwave"};

template <size_t N>
bool OneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The length of the valid UTF-8 sequence at `i`, 0 when there is none.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const unsigned char lead = s[i];
  size_t length;
  char32_t min;
  // Lead bytes 0xC0, 0xC1 and above 0xF4 are rejected, as they can only start overlong or
  // out-of-range sequences.
  if (lead >= 0xC2 && lead <= 0xDF) { length = 2; min = 0x80; }
  else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; min = 0x800; }
  else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; min = 0x10000; }
  else return 0;
  // A sequence cut off by the end of the run is invalid, so its lead byte is read in the code
  // page.
  if (i + length > s.size()) return 0;
  // The lead keeps its payload bits: 0x7F >> 3 = 0x0F keeps four bits of a three-byte lead
  // 1110xxxx.
  char32_t cp = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = s[i + k];
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Overlong forms (E0 80 80 decodes to 0, below 0x800), values above U+10FFFF and surrogate code
  // points are invalid.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// What a group inherits from its parent and loses on its closing brace.
struct GroupState {
  RtfCharFormat format;
  bool hidden = false;
  int unicode_skip = 1;  // \uc: characters that follow a \u as its fallback
  RtfAlignment alignment = RtfAlignment::kLeft;
  Destination destination = Destination::kText;
};

class Reader {
 public:
  // The bottom state is the document level and is never popped; the first empty paragraph is where
  // AppendVisible starts writing.
  explicit Reader(std::string_view rtf) : tokens_(rtf) {
    states_.emplace_back();
    document_.paragraphs.emplace_back();
  }

  RtfDocument Read();

 private:
  GroupState& State() { return states_.back(); }
  void OpenGroup();
  void CloseGroup();
  void ControlWord(const RtfToken& token);
  void FormatWord(std::string_view word, bool has_parameter, int32_t parameter);
  void ControlSymbol(char symbol);
  void Text(std::string_view bytes);
  void Unicode(int32_t value);
  void Append(std::string_view character);
  void AppendVisible(std::string_view character);
  void EndParagraph();
  void StartLink();
  void EndLink();
  void DropPendingLink();
  void CommitFont();

  RtfTokenizer tokens_;
  RtfDocument document_;
  std::vector<GroupState> states_;
  int overflow_depth_ = 0;      // groups beyond kMaxRtfGroupDepth still open
  int default_font_ = -1;       // \deff
  int unicode_skip_left_ = 0;   // fallback characters of the last \u still to skip
  char16_t high_surrogate_ = 0; // first half of a \u pair
  int table_font_ = -1;         // font table entry being read
  std::string table_font_name_;
  RtfColour table_colour_;      // colour table entry being read
  bool table_colour_set_ = false;
  // Colour table entries in order; an entry with no \red, \green or \blue is empty (the default
  // colour), which keeps \cf indexes aligned.
  std::vector<std::optional<RtfColour>> colours_;
  bool link_open_ = false;
  // link_text_ gathers every character of the open link, hidden or not; link_runs_ lists the runs
  // holding its visible text, to be relabelled when it closes.
  std::string link_text_;
  std::vector<std::pair<size_t, size_t>> link_runs_;  // (paragraph, run) of the open link
};

RtfDocument Reader::Read() {
  for (RtfToken token = tokens_.Next(); token.kind != RtfTokenKind::kEnd; token = tokens_.Next()) {
    switch (token.kind) {
      case RtfTokenKind::kGroupOpen: OpenGroup(); break;
      case RtfTokenKind::kGroupClose: CloseGroup(); break;
      case RtfTokenKind::kText: Text(token.text); break;
      case RtfTokenKind::kControlWord:
      case RtfTokenKind::kControlSymbol:
      case RtfTokenKind::kHexByte:
        // A control word or symbol, like a "\'xx", counts as one fallback character.
        if (unicode_skip_left_ > 0) {
          --unicode_skip_left_;
        } else if (token.kind == RtfTokenKind::kControlWord) {
          ControlWord(token);
        } else if (token.kind == RtfTokenKind::kControlSymbol) {
          ControlSymbol(token.text[0]);
        } else {
          // The hex byte is one character of the configured code page.
          Append(AnsiToUtf8(std::string(1, static_cast<char>(token.parameter))));
        }
        break;
      case RtfTokenKind::kEnd: break;
    }
  }
  // A first surrogate half still held at the end becomes U+FFFD.
  if (high_surrogate_ != 0) Append("");
  // An unclosed link loses its mark; its runs stay as plain text.
  if (link_open_) DropPendingLink();
  RtfParagraph& last = document_.paragraphs.back();
  // An empty last paragraph is dropped, so an empty input gives no paragraphs; earlier empty ones
  // stay.
  if (last.runs.empty()) document_.paragraphs.pop_back();
  return std::move(document_);
}

void Reader::OpenGroup() {
  unicode_skip_left_ = 0;
  // Beyond the depth limit only a count is kept: inner groups change the deepest kept state, and
  // those changes last until that kept group closes.
  if (overflow_depth_ > 0 || static_cast<int>(states_.size()) > kMaxRtfGroupDepth) {
    ++overflow_depth_;
    return;
  }
  // The new group starts as a copy of its parent.
  states_.push_back(states_.back());
}

void Reader::CloseGroup() {
  unicode_skip_left_ = 0;
  // Closing an overflow group pops nothing.
  if (overflow_depth_ > 0) {
    --overflow_depth_;
    return;
  }
  if (states_.size() == 1) return;  // an unbalanced "}"
  // Closing any group of the font table commits the entry read so far, so a name without its ';'
  // still counts.
  if (State().destination == Destination::kFontTable) CommitFont();
  states_.pop_back();
}

void Reader::CommitFont() {
  const std::string_view name = TrimBlanks(table_font_name_);
  // try_emplace keeps the first name given for a font number; a blank name, or no \f before it,
  // adds nothing.
  if (table_font_ >= 0 && !name.empty()) document_.fonts.try_emplace(table_font_, name);
  table_font_name_.clear();
}

void Reader::ControlWord(const RtfToken& token) {
  const std::string_view word = token.text;
  const int32_t parameter = token.parameter;
  GroupState& state = State();
  if (word == "u") {
    Unicode(parameter);
    return;
  }
  if (word == "uc") {
    state.unicode_skip = std::clamp(parameter, 0, kMaxUnicodeSkip);
    return;
  }
  // Inside a table only its own words count, and in a skipped destination none do, so a nested
  // \par or \fonttbl cannot escape it.
  switch (state.destination) {
    case Destination::kSkip:
      return;
    case Destination::kFontTable:
      if (word == "f") table_font_ = parameter;
      return;
    case Destination::kColourTable: {
      // \red300 gives 255, \red-5 gives 0.
      const uint8_t value = static_cast<uint8_t>(std::clamp(parameter, 0, 255));
      if (word == "red") table_colour_.red = value;
      else if (word == "green") table_colour_.green = value;
      else if (word == "blue") table_colour_.blue = value;
      else return;
      // Marks the entry as given, so its ';' adds this colour instead of the default.
      table_colour_set_ = true;
      return;
    }
    case Destination::kText:
      break;
  }
  if (word == "fonttbl") {
    state.destination = Destination::kFontTable;
    table_font_ = -1;
    table_font_name_.clear();
  } else if (word == "colortbl") {
    // A later table replaces an earlier one: the format's own table wins over
    // the one the markup conversion puts in front of it.
    state.destination = Destination::kColourTable;
    colours_.clear();
    table_colour_ = {};
    table_colour_set_ = false;
  } else if (OneOf(word, kSkippedDestinations)) {
    state.destination = Destination::kSkip;
  } else if (word == "par" || word == "row" || word == "page" || word == "sect") {
    EndParagraph();
  } else if (word == "line") {
    Append("\n");
  } else if (word == "tab" || word == "cell") {
    Append("\t");
  } else if (word == "pard") {
    state.alignment = RtfAlignment::kLeft;
  } else if (word == "ql") {
    state.alignment = RtfAlignment::kLeft;
  } else if (word == "qc") {
    state.alignment = RtfAlignment::kCentre;
  } else if (word == "qr") {
    state.alignment = RtfAlignment::kRight;
  } else if (word == "qj") {
    state.alignment = RtfAlignment::kJustified;
  } else if (word == "deff") {
    // \deff is the font that \plain and a bare \f fall back to; it also becomes the current font
    // when none was chosen.
    default_font_ = parameter;
    if (state.format.font < 0) state.format.font = parameter;
  } else {
    for (const auto& [name, character] : kNamedCharacters) {
      if (word == name) {
        Append(character);
        return;
      }
    }
    // Any other word, known or not, goes to FormatWord.
    FormatWord(word, token.has_parameter, parameter);
  }
}

// Character formatting; unknown words end up here and change nothing.
void Reader::FormatWord(std::string_view word, bool has_parameter, int32_t parameter) {
  GroupState& state = State();
  RtfCharFormat& format = state.format;
  // A word without a parameter switches on; with one, only 0 switches off: \b0 ends bold, \b and
  // \b1 start it.
  const bool on = !has_parameter || parameter != 0;
  if (word == "plain") {
    // \plain resets to the defaults with the \deff font and shows hidden text again.
    format = RtfCharFormat{};
    format.font = default_font_;
    state.hidden = false;
  } else if (word == "b") {
    format.bold = on;
  } else if (word == "i") {
    format.italic = on;
  } else if (word == "ulnone") {
    format.underline = false;
  } else if (OneOf(word, kUnderlineWords)) {
    format.underline = on;
  } else if (word == "super") {
    format.vertical = RtfVertical::kSuperscript;
  } else if (word == "sub") {
    format.vertical = RtfVertical::kSubscript;
  } else if (word == "nosupersub") {
    format.vertical = RtfVertical::kBaseline;
  } else if (word == "up") {
    format.vertical = on ? RtfVertical::kSuperscript : RtfVertical::kBaseline;
  } else if (word == "dn") {
    format.vertical = on ? RtfVertical::kSubscript : RtfVertical::kBaseline;
  } else if (word == "fs") {
    // Without a positive parameter the size goes back to 24 half-points; \fs1 gives 2.
    format.size =
        has_parameter && parameter > 0 ? std::clamp(parameter, 2, 3276) : RtfCharFormat::kDefaultSize;
  } else if (word == "f") {
    format.font = has_parameter ? parameter : default_font_;
  } else if (word == "cf") {
    // An index outside the colour table read so far gives the default colour, as does an entry
    // left empty.
    const bool known = parameter >= 0 && static_cast<size_t>(parameter) < colours_.size();
    format.colour = known ? colours_[parameter] : std::nullopt;
  } else if (word == "v") {
    // Hidden text stays out of the runs; Append still adds it to an open link's text.
    state.hidden = on;
  }
}

void Reader::ControlSymbol(char symbol) {
  switch (symbol) {
    case '\\':
    case '{':
    case '}':
      Append(std::string_view(&symbol, 1));
      break;
    // \~ gives a no-break space, \_ a non-breaking hyphen.
    case '~':
      Append("\xC2\xA0");
      break;
    case '_':
      Append("\xE2\x80\x91");
      break;
    case '*':
      // The group becomes skipped even when the word after "\*" would be understood.
      State().destination = Destination::kSkip;
      break;
    // A backslash before a source line break acts as \par.
    case '\r':
    case '\n':
      EndParagraph();
      break;
    default:
      break;  // "\-" optional hyphen, "\|" and the rest show nothing
  }
}

void Reader::Text(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    // ASCII bytes are single characters; a byte above 0x7F must begin a full UTF-8 sequence.
    size_t length = static_cast<unsigned char>(bytes[i]) < 0x80 ? 1 : Utf8SequenceLength(bytes, i);
    const bool valid = length > 0;
    // An invalid byte advances by one and is read in the code page.
    if (!valid) length = 1;
    if (unicode_skip_left_ > 0) {
      --unicode_skip_left_;
    } else if (valid) {
      Append(bytes.substr(i, length));
    } else {
      Append(AnsiToUtf8(bytes.substr(i, 1)));
    }
    i += length;
  }
}

void Reader::Unicode(int32_t value) {
  const char16_t unit = static_cast<char16_t>(value < 0 ? value + 65536 : value);
  const int skip = State().unicode_skip;
  // A second half after a held first half forms one code point.
  if (unit >= 0xDC00 && unit <= 0xDFFF && high_surrogate_ != 0) {
    const char16_t pair[2] = {high_surrogate_, unit};
    high_surrogate_ = 0;
    Append(WideToUtf8(std::u16string_view(pair, 2)));
  } else if (unit >= 0xD800 && unit <= 0xDBFF) {
    if (high_surrogate_ != 0) Append("");  // the earlier first half stays alone
    high_surrogate_ = unit;
  } else {
    Append(WideToUtf8(std::u16string_view(&unit, 1)));  // a lone second half gives U+FFFD
  }
  unicode_skip_left_ = skip;
}

// One character (UTF-8) of the current destination; an empty text only settles a
// lone first half of a surrogate pair.
void Reader::Append(std::string_view character) {
  // Any character that comes between a first half and its second first emits U+FFFD; clearing the
  // flag before the call ends the recursion.
  if (high_surrogate_ != 0) {
    high_surrogate_ = 0;
    Append(kReplacement);
  }
  if (character.empty()) return;
  switch (State().destination) {
    case Destination::kSkip:
      return;
    case Destination::kFontTable:
      // In the font table ';' ends an entry and other characters build its name.
      if (character == ";") CommitFont();
      else table_font_name_ += character;
      return;
    case Destination::kColourTable:
      if (character == ";") {
        // Each ';' adds one entry, so "{\colortbl;" makes entry 0 the default colour.
        colours_.push_back(table_colour_set_ ? std::optional<RtfColour>(table_colour_) : std::nullopt);
        table_colour_ = {};
        table_colour_set_ = false;
      }
      return;
    case Destination::kText:
      break;
  }
  const char first = character[0];
  // Link marks are single bytes, so only the first byte is tested.
  if (first == kLinkBegin) {
    StartLink();
    return;
  }
  if (first == kLinkEnd) {
    EndLink();
    return;
  }
  // Other control characters are dropped; tab and line break are kept.
  if (static_cast<unsigned char>(first) < 0x20 && first != '\t' && first != '\n') return;
  // Hidden characters join the link text too, so the hidden link data reaches link activation.
  if (link_open_) link_text_ += character;
  if (!State().hidden) AppendVisible(character);
}

void Reader::AppendVisible(std::string_view character) {
  RtfParagraph& paragraph = document_.paragraphs.back();
  // Runs of an open link carry kPendingLink, so they never merge with runs outside it.
  const int link = link_open_ ? kPendingLink : -1;
  // Neighbouring characters with the same link state and format share a run.
  if (paragraph.runs.empty() || paragraph.runs.back().link != link ||
      !(paragraph.runs.back().format == State().format)) {
    paragraph.runs.push_back({std::string(), State().format, link});
    // The paragraph takes the alignment at each new run; EndParagraph sets it once more at the
    // break.
    paragraph.alignment = State().alignment;
    // Records the new run's place for EndLink or DropPendingLink to relabel.
    if (link_open_) link_runs_.emplace_back(document_.paragraphs.size() - 1, paragraph.runs.size() - 1);
  }
  paragraph.runs.back().text += character;
}

void Reader::EndParagraph() {
  // Paragraph words in a table or skipped destination do nothing.
  if (State().destination != Destination::kText) return;
  // A paragraph break inside a link appears as '\n' in its text.
  if (link_open_) link_text_ += '\n';
  document_.paragraphs.back().alignment = State().alignment;
  document_.paragraphs.emplace_back();
}

void Reader::StartLink() {
  // A second byte 26 before a 27 drops the first link, whose runs lose their mark.
  if (link_open_) DropPendingLink();
  link_open_ = true;
}

void Reader::EndLink() {
  // A byte 27 with no open link is ignored.
  if (!link_open_) return;
  // The link's index is its position in links, written into each of its runs.
  const int index = static_cast<int>(document_.links.size());
  document_.links.push_back({std::move(link_text_)});
  for (const auto& [paragraph, run] : link_runs_) document_.paragraphs[paragraph].runs[run].link = index;
  link_text_.clear();
  link_runs_.clear();
  link_open_ = false;
}

void Reader::DropPendingLink() {
  for (const auto& [paragraph, run] : link_runs_) document_.paragraphs[paragraph].runs[run].link = -1;
  link_text_.clear();
  link_runs_.clear();
  link_open_ = false;
}

}  // namespace

// Hidden text never entered a run, so only the visible text appears; only paragraph boundaries add
// '\n'.
std::string RtfDocument::PlainText() const {
  std::string text;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) text += '\n';
    for (const RtfRun& run : paragraphs[p].runs) text += run.text;
  }
  return text;
}

std::string_view RtfDocument::FontName(int font) const {
  const auto it = fonts.find(font);
  // The view points into the map's string and stays valid while the document keeps that entry.
  return it == fonts.end() ? std::string_view() : std::string_view(it->second);
}

RtfDocument ReadRtf(std::string_view rtf) { return Reader(rtf).Read(); }

}  // namespace talum
