#pragma once
// A catalogue record held as an answer list:
//   line 0  the return code of the answer that produced it ("0" when built here), tag 0
//   line 1  the status (bit 1: deleted), tag = the MFN
//   line 2  the version, tag 0
//   line 3+ the fields: text = value, tag = field tag
// Field k (from 1) is line k + 2. Subfields inside a value are opened by '^' and a
// one-character code. Values are bytes; nothing here looks at their encoding.
// Results are 0 for success and -1 for failure unless a function says otherwise.

#include <string>
#include <string_view>

#include "records/answer_list.h"

namespace talum {

constexpr int kRecordHeaderLines = 3;
constexpr int32_t kStatusDeleted = 1;
constexpr int32_t kStatusUnlockedRead = 64;
constexpr char kOneLineCr = '\x1F';  // carriage return in the one-line form
constexpr char kOneLineLf = '\x1E';  // line feed in the one-line form
constexpr char kGroupSeparator = '\x1D';

// Clears the list and makes it an empty record: "0", "0" (MFN 0), "0".
void RecNew(AnswerList& rec);
// The MFN; 0 when the status or the MFN is negative or the status is not a number;
// -1 when the list has fewer than 3 lines.
int RecMfn(const AnswerList& rec);
bool RecIsDeleted(const AnswerList& rec);
// Sets the deleted bit; -1 (and no change) when the record is already deleted.
int RecMarkDeleted(AnswerList& rec);
// Clears the deleted bit; -1 (and no change) when the record is not deleted.
int RecUndelete(AnswerList& rec);

int RecFieldCount(const AnswerList& rec);
int RecTagCount(const AnswerList& rec, int tag);
// Field number of the occurrence-th field (from 1) with the tag, or -1.
int RecFindField(const AnswerList& rec, int tag, int occurrence);
int RecFieldTag(const AnswerList& rec, int field);
// The field's value, or a selection of its subfields: "" the whole value, "*" the
// text before the first '^', otherwise the subfields named by each character in
// turn, joined. Field 0 reads the version line; out of range gives "".
std::string RecFieldValue(const AnswerList& rec, int field, std::string_view selection = {});

// Inserts before field `position`; a position below 1 or past the last field appends.
int RecInsertField(AnswerList& rec, int tag, int position, std::string_view value);
// Replaces a value; an empty value deletes the field.
int RecSetField(AnswerList& rec, int field, std::string_view value);
// Replaces a value, also by an empty one.
int RecPutField(AnswerList& rec, int field, std::string_view value);
int RecClearFields(AnswerList& rec);
// Deletes empty fields, replaces control bytes by `replacement` and removes the
// display separator "&&&&&" from every value; a value left empty by that is deleted
// too. Returns the number of fields deleted.
int RecSanitize(AnswerList& rec, char replacement);

// MFN#status, 0#version, tag#value ... in the one-line form; "" when the list is
// too short to be a record or a status, version or value holds a line break (CR, LF,
// or the bytes 30 and 31 that stand for them), which would split it into two fields.
std::string RecToWireLine(const AnswerList& rec);
// Line 0 as it stands, then MFN#status, 0#version, tag#value ... in the one-line form.
std::string RecToStoredLine(const AnswerList& rec);
// Reads either one-line form back (line 0 is kept verbatim).
void StoredLineToRec(std::string_view text, AnswerList& rec);

// Text of the first subfield with the code (tried upper case, then lower case).
std::string SubfieldValue(std::string_view value, char code);
// The value without the first subfield with the code.
std::string RemoveSubfield(std::string_view value, char code);
// The n-th '#'-separated part (from 0) read as an integer; a line with fewer parts
// gives its last part; 0 when that part is not a number.
int HashField(std::string_view line, int n);

std::string EncodeLineBreaks(std::string_view text);
std::string DecodeLineBreaks(std::string_view text);
std::string GroupSepToCr(std::string_view text);
// Splits text at CR LF, CR or LF; a final line break adds no empty line.
AnswerList SplitLines(std::string_view text);
// SplitLines into `lines` (tags 0), reusing the strings already in the list, so a
// list filled again and again allocates little. The break bytes can be others
// (kOneLineCr and kOneLineLf read the one-line form).
void SplitLinesInto(std::string_view text, AnswerList& lines, char cr = '\r', char lf = '\n');
// Sorts by tag, ascending; equal tags keep their order.
void SortByTag(AnswerList& list);

}  // namespace talum
