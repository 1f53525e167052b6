#pragma once
// The text form of records in export files and for `talum`: a line "#", tag,
// ": ", value for each field in record order, and the line "*****" after the
// last field of a record. Lines end with CR LF when written; LF alone is read too.

#include <string>
#include <string_view>

#include "records/answer_list.h"

namespace talum {

constexpr std::string_view kTextFormRecordEnd = "*****";

enum class TextFormLine { kField, kRecordEnd, kBlank, kMalformed };

// Reads one line (without its LF; a final CR is ignored). A field line "#tag:
// value" (the blank after the colon may be missing) is appended to the record as
// a field; "*****" ends the record; an empty line is blank.
TextFormLine ReadTextFormLine(std::string_view line, AnswerList& record);

// Appends the record's fields and the end line to `out`.
void WriteTextForm(const AnswerList& record, std::string& out);

}  // namespace talum
