#pragma once
// Records in MARCXML (the MARC 21 slim schema): a collection of records, each a
// leader, control fields (tags 000 to 009) and data fields with two indicators
// and their subfields, as the ISO 2709 export would have carried them.

#include <string>
#include <string_view>

#include "records/answer_list.h"

namespace talum {

constexpr std::string_view kMarcXmlNamespace = "http://www.loc.gov/MARC21/slim";

// What comes before the first record and after the last one.
void AppendMarcXmlPrologue(std::string& out);
void AppendMarcXmlEpilogue(std::string& out);

// Appends the fields of the record (lines 3 on) as one <record>. Subfields open
// with "^" or byte 31 and a one-character code. A data field's indicators are
// the characters before its first subfield when there are at most two of them,
// blanks filling up. A field without subfields (the catalogue's own 920 or 903),
// or with a longer text before its first one, gets blank indicators and that text
// as subfield a, so nothing is lost. A tag of four or more
// digits (or below 0) is written as 998 with the tag and ": " before the text, as
// in ISO 2709. `leader_data` (MARC export, field 999) fills leader positions
// 6-10 and 18-20 (1-based) as it does there; the length positions hold zeros.
// Text is UTF-8; a byte that is not part of a valid UTF-8 character, and a
// control character XML cannot carry, becomes "?".
void AppendMarcXmlRecord(const AnswerList& record, std::string_view leader_data, std::string& out);

// Appends `text` escaped for XML character data and attribute values, with the
// replacements above.
void AppendXmlEscaped(std::string_view text, std::string& out);

}  // namespace talum
