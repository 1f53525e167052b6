#pragma once
// Puts RTF from a display format into a Qt rich-text document: the plain reader
// (rtf_reader.h) does the reading, this adapter only builds blocks and fragments.

#include <string_view>

#include "station/rtf_reader.h"

class QTextDocument;

namespace talum {

// Replaces the content of `document` with `rtf`'s paragraphs and runs. The visible
// text of every link becomes an anchor, blue and underlined, whose href is the
// link's text (hidden link data included), ready for link activation.
void FillTextDocument(QTextDocument& document, const RtfDocument& rtf);

// ReadRtf, then FillTextDocument.
void LoadRtf(QTextDocument& document, std::string_view rtf);

}  // namespace talum
