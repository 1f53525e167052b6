#pragma once
// Records as BibTeX entries, from the values of the mapping table
// (export_mapping.h). UTF-8: biber and reference managers read it as it is.

#include <string>

#include "output/export_mapping.h"

namespace talum {

// The key of a record: the first author's surname (the first word of the title
// when there is no author) spelt in Latin letters, letters and digits only, then
// the digits of the year, "-" and the MFN: "Pushkin1837-42". The same record
// always gets the same key, whatever else is exported with it, and no two records
// of a database share one.
std::string BibTexKey(const MappedRecord& record);

// One entry (@book, @article, @incollection, @misc by the kind): every value in
// braces, the characters TeX treats specially written as TeX commands, so that
// braces always balance. Authors and editors are joined by " and ", subjects by
// ", " (keywords), several notes by ". ", other repeated values by "; ".
void AppendBibTexRecord(const MappedRecord& record, std::string& out);

}  // namespace talum
