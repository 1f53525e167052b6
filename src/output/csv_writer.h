#pragma once
// Records as CSV (RFC 4180) for spreadsheets, from the values of the mapping
// table (export_mapping.h). UTF-8, CR LF line ends.

#include <string>

#include "output/export_mapping.h"

namespace talum {

// The header line: "mfn" and the element names in their order.
void AppendCsvHeader(std::string& out);

// One line per record: the MFN, then each element's values joined by "; ". A
// value holding a comma, a quote, a line break or a blank at either end is
// quoted, its quotes doubled.
void AppendCsvRecord(const MappedRecord& record, std::string& out);

}  // namespace talum
