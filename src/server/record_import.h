#pragma once
// Reads records from an import file: ISO 2709 (leader, directory, data; "^" for
// the subfield delimiter byte 31) or the text form (lines "#tag: value", a line
// "*****" ending each record). Pure functions of the bytes.

#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"

namespace talum {

constexpr size_t kMaxImportFieldBytes = 1024 * 1024;

// Appends each record found (a new record list, MFN 0) to out. Returns the number of
// records that could not be read (skipped).
int ReadIso2709(std::string_view bytes, std::vector<AnswerList>& out);
int ReadTextForm(std::string_view text, std::vector<AnswerList>& out);
// Chooses the form by the first bytes: five digits begin an ISO 2709 record.
int ReadImportFile(std::string_view bytes, std::vector<AnswerList>& out);

}  // namespace talum
