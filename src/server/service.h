#pragma once
// The command handlers: turns a request into an answer. Thread-safe; the network
// layer calls Handle from any of its threads.

#include <string>

#include "server/answer_writer.h"
#include "server/data_folder.h"
#include "server/database.h"
#include "server/record_formatter.h"
#include "server/request.h"

namespace talum {

constexpr int kCodeBadParameter = -1;
constexpr int kCodeUnknownCommand = -2;
constexpr int kCodeNoDatabase = -3;
constexpr int kMaxTermsPerAnswer = 10000;
constexpr int kMaxHitsPerAnswer = 100000;
constexpr int kMaxPostingsPerAnswer = 100000;

class Service {
 public:
  // formatter may be null: formats then fail with -5 and indexing adds no terms.
  Service(DataFolder& folder, RecordFormatter* formatter)
      : folder_(folder), databases_(folder), formatter_(formatter) {}

  Answer Handle(const Request& request);
  DatabaseSet& Databases() { return databases_; }
  RecordFormatter* Formatter() { return formatter_; }

 private:
  Answer Register(const Request& request);
  Answer Unregister(const Request& request);
  Answer MaxMfn(const Request& request);
  Answer ReadFiles(const Request& request);
  Answer ReadRecord(const Request& request);
  // The handlers that run formats get the request's formatter (null without one).
  Answer WriteRecords(const Request& request, RecordFormatter* formatter);
  Answer FormatRecords(const Request& request, RecordFormatter* formatter);
  Answer ReadTerms(const Request& request, bool forward, RecordFormatter* formatter);
  Answer ReadPostings(const Request& request, RecordFormatter* formatter);
  Answer TermLocations(const Request& request);
  Answer Search(const Request& request, RecordFormatter* formatter);
  Answer SearchFullText(const Request& request, RecordFormatter* formatter);

  // Runs a format on a record; formatting errors give -5, and so does any format
  // when there is no formatter.
  static int Format(RecordFormatter* formatter, const Database& database, const AnswerList& rec,
                    std::string_view format, std::string& out);
  // Appends "MFN" or "MFN#text" lines for hits [first, first + count) to answer.
  static int AddHits(RecordFormatter* formatter, Database& database,
                     const std::vector<int32_t>& hits, int first, int count,
                     std::string_view format, Answer& answer);

  DataFolder& folder_;
  DatabaseSet databases_;
  RecordFormatter* formatter_;
};

// An answer of one line holding a code.
Answer CodeAnswer(int code);
// Reads a record sent as a one-line record (MFN#status, 0#version, tag#value ...)
// into rec with line 0 "0"; false when it is not such a record.
bool WireLineToRecord(std::string_view line, AnswerList& rec);
// A record as answer lines: MFN#status, 0#version, tag#value ...
void AddRecordLines(const AnswerList& rec, Answer& answer);

}  // namespace talum
