#include "server/service.h"

#include <optional>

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

Answer Service::Handle(const Request& request) {
  // Every request carries its user, password and workstation code, so each one is
  // checked on its own and a restarted server needs no new log-in.
  if (request.command == 'A') return Register(request);
  const int allowed = folder_.CheckUser(request.user, request.password, request.workstation);
  if (allowed != 0) {
    // O and L have no return-code line: an empty answer tells the client nothing
    // was read.
    return request.command == 'L' ? Answer() : CodeAnswer(allowed);
  }
  // Every format of the request runs on one engine, started clean for it.
  std::optional<RequestFormatter> request_formatter;
  if (formatter_) request_formatter.emplace(*formatter_);
  RecordFormatter* formatter = request_formatter ? &*request_formatter : nullptr;
  switch (request.command) {
    case 'B': return Unregister(request);
    case 'N':
    case '4': return CodeAnswer(0);  // nothing runs long enough to be aborted
    case 'O': return MaxMfn(request);
    case 'L': return ReadFiles(request);
    case 'C': return ReadRecord(request);
    case 'D': return WriteRecords(request, formatter);
    case 'G': return FormatRecords(request, formatter);
    case 'H': return ReadTerms(request, true, formatter);
    case 'P': return ReadTerms(request, false, formatter);
    case 'I': return ReadPostings(request, formatter);
    case 'V': return TermLocations(request);
    case 'K': return Search(request, formatter);
    case 'R': return SearchFullText(request, formatter);
    default: return CodeAnswer(kCodeUnknownCommand);
  }
}

// A: user name; password. Answers 0, a line the client drops, then the profile.
Answer Service::Register(const Request& request) {
  const std::string& user = request.params.empty() ? request.user : request.Param(0);
  const std::string& password = request.params.size() < 2 ? request.password : request.Param(1);
  const int code = folder_.CheckUser(user, password, request.workstation);
  if (code != 0) return CodeAnswer(code);
  const auto profile = folder_.Profile(request.workstation);
  if (!profile) return CodeAnswer(kCodeNotAllowed);
  Answer answer;
  answer.AddCode(0);
  answer.Add("talumd");
  for (TaggedLine& line : SplitLines(*profile)) answer.Add(std::move(line.text));
  return answer;
}

// B: user name. Frees the client's record locks.
Answer Service::Unregister(const Request& request) {
  databases_.UnlockAll(request.client_id);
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
// travels in the binary part.
Answer Service::ReadFiles(const Request& request) {
  Answer answer;
  for (const std::string& spec : request.params) {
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
    bool ok = false;
    std::string content = path ? ReadWholeFile(path->string(), &ok) : std::string();
    if (binary) {
      answer.Add("");
      if (ok && !answer.has_binary) {
        answer.has_binary = true;
        answer.binary = std::move(content);
      }
    } else {
      answer.Add(EncodeLineBreaks(content));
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
  if (read != 0 || RecIsDeleted(rec)) return CodeAnswer(kCodeRecordMissing);
  Answer answer;
  answer.AddCode(0);
  for (size_t i = 2; i < request.params.size(); ++i) answer.Add(PageWordBoxes(rec, request.params[i]));
  return answer;
}

int Service::Format(RecordFormatter* formatter, const Database& database, const AnswerList& rec,
                    std::string_view format, std::string& out) {
  out.clear();
  if (format.empty()) return 0;
  if (!formatter) return kCodeFormatFailed;
  const int code = formatter->Format(database.Name(), rec, format, out);
  // The engine's own error numbers are positive; the client reads any code of 0 or
  // more as success, so they become -5.
  return code > 0 ? kCodeFormatFailed : code;
}

}  // namespace talum
