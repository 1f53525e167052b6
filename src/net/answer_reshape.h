#pragma once
// What the command functions make of an answer's result lines before their
// callers see it. Pure functions: they read and rewrite answer lists only.
// Functions that can fail return kExchangeOk or kExchangeFailed.

#include <string>
#include <string_view>

#include "net/exchange_engine.h"
#include "records/answer_list.h"

namespace talum {

// How a result line without "#" is treated when lines n#text are tagged.
enum class UntaggedLine {
  kFail,                 // the reshaping fails (term lists)
  kNumberTag,            // empty text, the line's number as tag (0 when not a number)
  kNumberTagOrFail,      // empty text, the line's number as tag; not a number fails
  kKeepTextNumberTag,    // the text stays, its number as tag (0 when not a number)
};

// Lines from `first` on: n#text becomes text with tag n (0 when n is not a number).
int SplitTaggedLines(AnswerList& answer, size_t first, UntaggedLine untagged);

// Registration: after a return code 0 the second line is not part of the profile.
void ReshapeRegistration(AnswerList& answer);

// A server file: the first result line (as CheckAnswer found it), in the one-line
// form, turned back into lines (reusing the strings already in `lines`).
void ServerFileLines(std::string_view first_result, AnswerList& lines);

// Result lines of C into a record: return code, MFN#status#status..., then
// tag#value lines. A locked record gets a line "-605" tagged with the requested
// MFN; bit 64 of the status is kept only for a locking read.
void ReshapeReadRecord(AnswerList& answer, int requested_mfn, bool lock);

// The answer to D for one record: MFN#status (two lines) or MFN#status and the
// whole new record (three lines), or a bare return code.
int ReshapeWriteRecord(AnswerList& answer, AnswerList& record);

// A record entry as D sends it: its one-line form, empty when it is not sent.
std::string WireLineOfStoredRecord(std::string_view entry);
// The answer to D for several records: answer line k+1 belongs to the k-th entry
// that was sent.
int ReshapeWriteRecords(AnswerList& answer, AnswerList& records);

// I without format and with the second number 0: each line cut before its first "#".
void ReshapePostingsCut(AnswerList& answer);
// I with a format: MFN#a#b#c#text becomes the posting MFN#a#b#c, and the text
// (tagged with the MFN) goes to `texts`.
int ReshapePostingsFormatted(AnswerList& postings, AnswerList& texts);

// K and R: return code, hit count, then MFN#text lines.
int ReshapeSearch(AnswerList& answer);

// The last parameter line of R: seven fields joined by byte 31.
std::string FullTextLine(std::string_view query, const FullTextSettings& settings);

}  // namespace talum
