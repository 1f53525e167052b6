#pragma once
// The command catalogue: one function per server command (several for some
// letters). Each checks the busy state, builds the request header, appends its
// parameter lines, runs the exchange and reshapes the answer. Results: 1 success,
// 2 failure (of the exchange or of the reshaping), 7 busy (nothing sent, the
// answer list untouched). A parameter line never carries a line break: CR and LF
// inside a parameter are sent as blanks, so no text can add request lines.

#include <string>
#include <string_view>

#include "net/exchange_engine.h"
#include "records/answer_list.h"

namespace talum {

// A: registers; sends with sequence number 1 and does not check the busy state.
int RegisterClient(ExchangeEngine& engine, std::string_view user, std::string_view password,
                   std::string_view workstation, AnswerList& answer);
// SetServer, then A; after a return code 0 the answer holds the code and the
// workstation profile (INI text), one line each.
int ConnectAndRegister(ExchangeEngine& engine, std::string_view host, std::string_view port,
                       std::string_view workstation, AnswerList& answer,
                       std::string_view password, std::string_view user);
// B.
int UnregisterClient(ExchangeEngine& engine, std::string_view user, AnswerList& answer);
// N: keeps the registration alive.
int NoOperation(ExchangeEngine& engine, AnswerList& answer);
// O: line 0 is one more than the highest MFN.
int GetMaxMfn(ExchangeEngine& engine, std::string_view database, AnswerList& answer);

// L: "path.database.file"; the answer becomes the file's lines.
int ReadServerFile(ExchangeEngine& engine, int path_code, std::string_view database,
                   std::string_view file_name, AnswerList& answer);
// L for a binary file ("path.database.@file"); the bytes are engine.BinaryResult().
int ReadServerBinaryFile(ExchangeEngine& engine, int path_code, std::string_view database,
                         std::string_view file_name, AnswerList& answer);
// L for several files: one answer line per file, in the one-line form.
int ReadServerFiles(ExchangeEngine& engine, const AnswerList& file_addresses, AnswerList& answer);

// C: the answer becomes the record (line 0 the return code).
int ReadRecord(ExchangeEngine& engine, std::string_view database, int mfn, bool lock,
               AnswerList& answer);
// D: refuses (2, nothing sent) a record marked locked ("-605" in line 1) or too
// short to send; updates the record from the answer.
int WriteRecord(ExchangeEngine& engine, std::string_view database, int lock, int actualize,
                AnswerList& answer, AnswerList& record);
// D for several records held as stored record lines; each entry is updated.
int WriteRecords(ExchangeEngine& engine, std::string_view database, int lock, int actualize,
                 AnswerList& answer, AnswerList& records);

// G: the MFN list is a range when its line 0 is "0" (lines 1 and 2 the first and
// last MFN), otherwise its lines 1 on are the MFNs. Lines 1 on come back tagged.
int FormatRecords(ExchangeEngine& engine, std::string_view database, const AnswerList& mfns,
                  std::string_view format, AnswerList& answer);
// G for one record; the answer as received (return code, then MFN#text).
int FormatRecord(ExchangeEngine& engine, std::string_view database, std::string_view format,
                 int mfn, AnswerList& answer);
// G for a record that is not stored in the database (sent whole).
int FormatVirtualRecord(ExchangeEngine& engine, std::string_view database,
                        std::string_view format, const AnswerList& record, AnswerList& answer);

// H and P: lines 1 on tagged with the posting count; a line without "#" fails.
int ReadTerms(ExchangeEngine& engine, std::string_view database, std::string_view start,
              int count, AnswerList& answer);
int ReadTermsFormatted(ExchangeEngine& engine, std::string_view database,
                       std::string_view start, int count, std::string_view format,
                       AnswerList& answer);
int ReadTermsBackward(ExchangeEngine& engine, std::string_view database, std::string_view start,
                      int count, AnswerList& answer);
// P with a format, as H has it (talumd answers both).
int ReadTermsBackwardFormatted(ExchangeEngine& engine, std::string_view database,
                               std::string_view start, int count, std::string_view format,
                               AnswerList& answer);
// The start term for reading the last terms of a dictionary backwards.
std::string LastTermMark();

// I.
int ReadPostings(ExchangeEngine& engine, std::string_view database, std::string_view term,
                 int first, AnswerList& answer, int second);
int ReadPostingsFormatted(ExchangeEngine& engine, std::string_view database,
                          std::string_view term, int first, AnswerList& postings,
                          AnswerList& texts, std::string_view format, int second);
int ReadPostingsMulti(ExchangeEngine& engine, std::string_view database, const AnswerList& terms,
                      AnswerList& answer);
// V.
int ReadTermLocations(ExchangeEngine& engine, std::string_view database, int number,
                      const AnswerList& terms, AnswerList& answer);

// K: return code, hit count, then hits tagged with their MFN.
int Search(ExchangeEngine& engine, std::string_view database, std::string_view expression,
           int count, AnswerList& answer, std::string_view format, int first);
int SearchSequential(ExchangeEngine& engine, std::string_view database,
                     std::string_view expression, int count, AnswerList& answer,
                     std::string_view sequential_expression, int last_mfn, int first_mfn,
                     std::string_view format, int first);
// R: the query without its leading "!".
int SearchFullText(ExchangeEngine& engine, std::string_view database, std::string_view query,
                   int count, int first, std::string_view format, AnswerList& answer);
void SetFullTextSettings(ExchangeEngine& engine, bool morphology, std::string_view prefix,
                         std::string_view number, int maximum, std::string_view extra);

// Runs a search as the workstation does by the query's first character: "?" a
// sequential search (four lines: sequential expression, first MFN, last MFN,
// search expression), "!" the full-text search, anything else K.
int RunSearchQuery(ExchangeEngine& engine, std::string_view database, std::string_view query,
                   int count, int first, std::string_view format, AnswerList& answer);

}  // namespace talum
