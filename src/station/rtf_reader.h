#pragma once
// Reads the RTF that display formats produce into a neutral document: paragraphs
// of styled runs, plus the link ranges of the rich-text view. The Qt adapter
// (qt_rtf_document.h) turns it into a QTextDocument; nothing here needs Qt.
//
// Understood: groups, \fonttbl, \colortbl, \deff \f \fs \cf \plain, \b \i \ul
// \ulnone, \super \sub \nosupersub \up \dn, \v (hidden), \par \pard \ql \qc \qr \qj
// \line \tab \page \sect \row \cell, \u with \uc, \'xx in the configured single-byte
// code page (records/code_page.h), the usual named characters (\emdash, \bullet,
// \~ ...) and "\{" "\}" "\\". Everything else is skipped, never shown: unknown
// control words, "\*" destinations and the destinations that hold no text of the
// record (\stylesheet, \info, \pict ...). Plain text is UTF-8, as the formats
// write it; a byte that does not begin valid UTF-8 is read in the code page.
//
// Links: every stretch of text from a byte 26 to the next byte 27 is a link, as the
// rich-text view of the full display defines it. The link function of the formats
// writes the byte 26 and the delimited link data as hidden text before the visible
// text and the byte 27 as hidden text after it. A byte 26 that meets another byte
// 26 before its byte 27 starts nothing; an unclosed one neither.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talum {

struct RtfColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const RtfColour&) const = default;
};

enum class RtfVertical { kBaseline, kSuperscript, kSubscript };
enum class RtfAlignment { kLeft, kCentre, kRight, kJustified };

struct RtfCharFormat {
  static constexpr int kDefaultSize = 24;  // half-points: 12 pt

  bool bold = false;
  bool italic = false;
  bool underline = false;
  RtfVertical vertical = RtfVertical::kBaseline;
  int size = kDefaultSize;             // half-points, 2 to 3276
  int font = -1;                       // font number of RtfDocument::fonts; -1 none
  std::optional<RtfColour> colour;     // empty: the default text colour
  bool operator==(const RtfCharFormat&) const = default;
};

struct RtfRun {
  // UTF-8; "\n" is a line break inside the paragraph, "\t" a tab.
  std::string text;
  RtfCharFormat format;
  int link = -1;  // index in RtfDocument::links, -1 outside links
};

struct RtfParagraph {
  std::vector<RtfRun> runs;
  RtfAlignment alignment = RtfAlignment::kLeft;
};

struct RtfLink {
  // Everything strictly between the byte 26 and the byte 27, hidden text included
  // (UTF-8, paragraph breaks as "\n"): what link activation receives.
  std::string text;
};

struct RtfDocument {
  std::vector<RtfParagraph> paragraphs;
  std::vector<RtfLink> links;
  std::map<int, std::string> fonts;  // font number -> name

  // The visible text, paragraphs separated by "\n".
  std::string PlainText() const;
  // The font name of a run's font number; empty when the table lacks it.
  std::string_view FontName(int font) const;
};

// Groups nested deeper than this share the state of the last level kept.
inline constexpr int kMaxRtfGroupDepth = 256;

// Reads any text: malformed RTF gives what could be read, never an error.
RtfDocument ReadRtf(std::string_view rtf);

}  // namespace talum
