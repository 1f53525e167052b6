#include "server/service.h"

#include <filesystem>
#include <new>
#include <optional>

#include "format/format_selection.h"
#include "records/numbers.h"
#include "records/record.h"
#include "server/ini_file.h"
#include "server/page_words.h"

namespace talum {

Answer CodeAnswer(int code) {
  Answer answer;
  answer.AddCode(code);
  return answer;
}

namespace {

// The file of the format-selection table the workstation's profile names
// (PFTOPT of [Main]), "pft.opt" without one.
std::string SelectionTableOf(const std::optional<std::string>& profile) {
  constexpr std::string_view kDefaultTable = "pft.opt";
  if (!profile) return std::string(kDefaultTable);
  IniFile ini;
  ini.Parse(*profile);
  std::string table = ini.Get("Main", "PFTOPT");
  return table.empty() ? std::string(kDefaultTable) : table;
}

}  // namespace

std::string ClientKey(const Request& request) { return request.client_id + "@" + request.peer; }

Service::Service(DataFolder& folder, RecordFormatter* formatter, const ServerLimits& limits)
    : folder_(folder), limits_(limits), databases_(folder, limits.lock_time), formatter_(formatter),
      clients_(limits.clients, limits.registration_time), login_guard_(limits_) {}

Answer Service::Handle(const Request& request) {
  try {
    Answer answer = Dispatch(request);
    // Nothing of an answer that cannot go is sent: the client gets the code alone.
    if (answer.TooLarge()) return request.command == 'L' ? Answer() : CodeAnswer(kCodeAnswerTooLarge);
    return answer;
  } catch (const std::bad_alloc&) {
    return request.command == 'L' ? Answer() : CodeAnswer(kCodeAnswerTooLarge);
  }
}

int Service::CheckHeader(const Request& request) {
  // A names its user in its parameters and is checked when they are in.
  if (request.command == 'A') return 0;
  return folder_.CheckUser(request.user, request.password, request.workstation);
}

Answer Service::Refusal(const Request& request, int code) {
  // O and L have no return-code line: an empty answer tells the client nothing
  // was read.
  Answer answer = request.command == 'L' ? Answer() : CodeAnswer(code);
  if (code == kCodeUserUnknown) answer.delay = login_guard_.Failed(request.peer);
  return answer;
}

Answer Service::Dispatch(const Request& request) {
  // Every request carries its user, password and workstation code, so each one is
  // checked on its own and a restarted server needs no new log-in.
  if (request.command == 'A') return Register(request);
  const int allowed = CheckHeader(request);
  if (allowed != 0) return Refusal(request, allowed);
  clients_.Touch(ClientKey(request));
  // Every format of the request runs on one engine, started clean for it, and
  // spends from one budget.
  std::optional<RequestFormatter> request_formatter;
  if (formatter_) request_formatter.emplace(*formatter_);
  RequestWork work{request_formatter ? &*request_formatter : nullptr, WorkBudget(limits_), request.workstation, {}};
  // A request that only reads sees each database in one state throughout; a
  // write reads what it writes.
  std::optional<ReadSnapshot> snapshot;
  if (request.command != 'D') snapshot.emplace();
  switch (request.command) {
    case 'B': return Unregister(request);
    case 'N':
    case '4': return CodeAnswer(0);  // nothing runs long enough to be aborted
    case 'O': return MaxMfn(request);
    case 'L': return ReadFiles(request, work);
    case 'C': return ReadRecord(request);
    case 'D': return WriteRecords(request, work);
    case 'G': return FormatRecords(request, work);
    case 'H': return ReadTerms(request, true, work);
    case 'P': return ReadTerms(request, false, work);
    case 'I': return ReadPostings(request, work);
    case 'V': return TermLocations(request);
    case 'K': return Search(request, work);
    case 'R': return SearchFullText(request, work);
    default: return CodeAnswer(kCodeUnknownCommand);
  }
}

// A: user name; password. Answers 0, a line the client drops, then the profile.
Answer Service::Register(const Request& request) {
  const std::string& user = request.params.empty() ? request.user : request.Param(0);
  const std::string& password = request.params.size() < 2 ? request.password : request.Param(1);
  const int code = folder_.CheckUser(user, password, request.workstation);
  if (code != 0) return Refusal(request, code);
  const auto profile = folder_.Profile(request.workstation);
  if (!profile) return CodeAnswer(kCodeAccessDenied);
  if (const int registered = clients_.Register(ClientKey(request), request.peer); registered != 0) {
    return CodeAnswer(registered);
  }
  Answer answer = NewAnswer();
  answer.AddCode(0);
  answer.Add("talumd");
  for (const TaggedLine& line : SplitLines(*profile)) answer.Add(line.text);
  return answer;
}

// B: user name. Ends the client's registration and frees its record locks: those
// of this client number at this address only.
Answer Service::Unregister(const Request& request) {
  const std::string client = ClientKey(request);
  clients_.Unregister(client);
  databases_.UnlockAll(client);
  return CodeAnswer(0);
}

// O: database. Line 0: one more than the highest MFN.
Answer Service::MaxMfn(const Request& request) {
  const auto database = databases_.Get(request.Param(0));
  if (!database) return CodeAnswer(kCodeNoDatabase);
  return CodeAnswer(database->WithReader([](Store& store) { return store.NextMfn(); }));
}

// L: one line per file "code.database.name" (".@name" for a binary file). Each file
// answers one line, its text in the one-line form ("" when missing); a binary file
// travels in the binary part. Each file counts as a record read; an answer that
// would pass the answer budget, or the work budget spent, answers nothing.
Answer Service::ReadFiles(const Request& request, RequestWork& work) {
  Answer answer = NewAnswer();
  for (const std::string& spec : request.params) {
    if (answer.TooLarge()) break;
    if (!work.budget.SpendRecord()) return Answer();
    const size_t first = spec.find('.');
    const size_t second = first == std::string::npos ? first : spec.find('.', first + 1);
    if (second == std::string::npos) {
      answer.Add("");
      continue;
    }
    const auto code = ParseInt(std::string_view(spec).substr(0, first));
    const std::string_view database = std::string_view(spec).substr(first + 1, second - first - 1);
    std::string_view name = std::string_view(spec).substr(second + 1);
    const bool binary = name.starts_with('@');
    if (binary) name.remove_prefix(1);
    const auto path = code ? folder_.FindFile(*code, database, name) : std::nullopt;
    // A file that cannot go is not read: the answer is empty, as L answers when
    // its files pass the answer budget.
    std::error_code error;
    const uintmax_t size = path ? std::filesystem::file_size(*path, error) : 0;
    if (!error && !answer.Fits(size)) return Answer();
    bool ok = false;
    std::string content = path ? ReadWholeFile(path->string(), &ok) : std::string();
    if (binary) {
      answer.Add("");
      if (ok && !answer.HasBinary()) answer.SetBinary(std::move(content));
    } else {
      answer.Add(content);
    }
  }
  return answer;
}

// V: database; MFN; one dictionary term per line. Answers 0 and a line per term
// with the boxes of the record's page words the term names (page_words.h), empty
// when it names none; -605 for a record that does not exist or is deleted.
Answer Service::TermLocations(const Request& request) {
  const auto database = databases_.Get(request.Param(0));
  if (!database) return CodeAnswer(kCodeNoDatabase);
  const auto mfn = ParseInt(request.Param(1));
  if (!mfn) return CodeAnswer(kCodeBadParameter);
  AnswerList rec;
  const int read = database->WithReader([&](Store& store) { return store.Read(*mfn, rec); });
  if (read != 0 || RecIsDeleted(rec)) return CodeAnswer(kCodeRecordUnavailable);
  Answer answer = NewAnswer();
  answer.AddCode(0);
  for (size_t i = 2; i < request.params.size(); ++i) answer.Add(PageWordBoxes(rec, request.params[i]));
  return answer;
}

int Service::ReadCounted(Database& database, int32_t mfn, AnswerList& rec, RequestWork& work) {
  if (!work.budget.SpendRecord()) return kCodeWorkBudgetSpent;
  return database.WithReader([&](Store& store) { return store.Read(mfn, rec); });
}

int Service::Format(RequestWork& work, const Database& database, const AnswerList& rec,
                    std::string_view format, std::string& out) {
  out.clear();
  if (format.empty()) return 0;
  if (!work.formatter) return kCodeFormatFailed;
  if (!work.budget.SpendRecord()) return kCodeWorkBudgetSpent;
  int code = 0;
  if (format == kFormatChosenPerRecord) {
    if (!work.selection_table) work.selection_table = SelectionTableOf(folder_.Profile(work.workstation));
    code = work.formatter->FormatChosen(database.Name(), rec, *work.selection_table, out);
  } else {
    code = work.formatter->Format(database.Name(), rec, format, out);
  }
  // The engine's own error numbers are positive; the client reads any code of 0 or
  // more as success, so they become -5.
  return code > 0 ? kCodeFormatFailed : code;
}

}  // namespace talum
