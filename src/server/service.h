#pragma once
// The command handlers: turns a request into an answer. Thread-safe; the network
// layer calls Handle from any of its threads.

#include <optional>
#include <string>

#include "net/return_codes.h"
#include "server/answer_writer.h"
#include "server/client_registry.h"
#include "server/data_folder.h"
#include "server/database.h"
#include "server/login_guard.h"
#include "server/record_formatter.h"
#include "server/request.h"
#include "server/server_limits.h"
#include "server/work_budget.h"

namespace talum {

constexpr int kMaxTermsPerAnswer = 10000;
constexpr int kMaxHitsPerAnswer = 100000;
constexpr int kMaxPostingsPerAnswer = 100000;

// What one request runs with: its formatter (null without one) and its work budget.
struct RequestWork {
  RecordFormatter* formatter = nullptr;
  WorkBudget budget;
  std::string_view workstation;  // the request's workstation code
  // The format-selection table by which the bare format "@" chooses each record's
  // format, read from the workstation's profile at the first such format.
  std::optional<std::string> selection_table;
};

class Service {
 public:
  // formatter may be null: formats then fail with -5 and indexing adds no terms.
  Service(DataFolder& folder, RecordFormatter* formatter, const ServerLimits& limits = {});

  // The answer to a request, within the limits: an answer that would pass the
  // answer budget, or whose memory ran out, becomes -8 alone.
  Answer Handle(const Request& request);
  // Checks the header of a request (user, password, workstation) before its
  // parameters have arrived: 0, or the code to answer at once (with Refusal).
  int CheckHeader(const Request& request);
  // The answer of a refused request: the code alone (nothing for L). A failed
  // log-in (-3333) is counted for the request's address and held back as
  // LoginGuard says.
  Answer Refusal(const Request& request, int code);

  DatabaseSet& Databases() { return databases_; }
  RecordFormatter* Formatter() { return formatter_; }
  const ServerLimits& Limits() const { return limits_; }
  ClientRegistry& Clients() { return clients_; }

 private:
  Answer Dispatch(const Request& request);
  Answer Register(const Request& request);
  Answer Unregister(const Request& request);
  Answer MaxMfn(const Request& request);
  Answer ReadFiles(const Request& request, RequestWork& work);
  Answer ReadRecord(const Request& request);
  Answer WriteRecords(const Request& request, RequestWork& work);
  Answer FormatRecords(const Request& request, RequestWork& work);
  Answer ReadTerms(const Request& request, bool forward, RequestWork& work);
  Answer ReadPostings(const Request& request, RequestWork& work);
  Answer TermLocations(const Request& request);
  Answer Search(const Request& request, RequestWork& work);
  Answer SearchFullText(const Request& request, RequestWork& work);

  // An empty answer within the request's budget.
  Answer NewAnswer() const { return Answer(limits_.answer_bytes); }
  // Reads record mfn through the request's reads, counting it; 0, -605 or -7.
  static int ReadCounted(Database& database, int32_t mfn, AnswerList& rec, RequestWork& work);
  // Runs a format on a record, counting it; formatting errors give -5, and so does
  // any format when there is no formatter; -7 when the budget is spent. The bare
  // format "@" runs the format the database's format-selection table chooses for
  // the record, as the workstation's full display does.
  int Format(RequestWork& work, const Database& database, const AnswerList& rec, std::string_view format,
             std::string& out);
  // Appends "MFN" or "MFN#text" lines for hits [first, first + count) to answer;
  // 0, or the code that stopped it (-5, -7; 0 with the answer too large).
  int AddHits(RequestWork& work, Database& database, const std::vector<int32_t>& hits, int first, int count,
              std::string_view format, Answer& answer);

  DataFolder& folder_;
  ServerLimits limits_;
  DatabaseSet databases_;
  RecordFormatter* formatter_;
  ClientRegistry clients_;
  LoginGuard login_guard_;
};

// An answer of one line holding a code.
Answer CodeAnswer(int code);
// Reads a record sent as a one-line record (MFN#status, 0#version, tag#value ...)
// into rec with line 0 "0"; false when it is not such a record.
bool WireLineToRecord(std::string_view line, AnswerList& rec);
// A record as answer lines: MFN#status, 0#version, tag#value ... False as Answer::Add.
bool AddRecordLines(const AnswerList& rec, Answer& answer);
// The owner of a client's registration and locks: its number and its address, so
// that a client number drawn at two addresses names two clients, and no address
// reaches the locks of another.
std::string ClientKey(const Request& request);

}  // namespace talum
