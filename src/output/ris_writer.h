#pragma once
// Records in RIS, the tagged form reference managers read, from the values of the
// mapping table (export_mapping.h). UTF-8, CR LF line ends.

#include <string>

#include "output/export_mapping.h"

namespace talum {

// "TY  - " and the kind first, a line "XX  - value" per value, "ER  - " last and
// an empty line after it. Pages "12-34" (or with an en dash) become SP 12 and
// EP 34; other pages text stays whole in SP. Line breaks inside a value become
// blanks, so that a value never opens a line of its own.
void AppendRisRecord(const MappedRecord& record, std::string& out);

}  // namespace talum
