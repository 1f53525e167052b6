// Commands on records: C (read), D (write), G (format).

#include "records/numbers.h"
#include "records/record.h"
#include "server/service.h"

namespace talum {

bool WireLineToRecord(std::string_view line, AnswerList& rec) {
  AnswerList lines = SplitLines(DecodeLineBreaks(line));
  if (lines.size() < 2) return false;
  const std::string& head = lines[0].text;
  const size_t hash = head.find('#');
  if (hash == std::string::npos) return false;
  const auto mfn = ParseInt(std::string_view(head).substr(0, hash));
  const auto status = ParseInt(std::string_view(head).substr(hash + 1));
  const std::string& version_line = lines[1].text;
  if (!mfn || !status || !version_line.starts_with("0#")) return false;
  const auto version = ParseInt(std::string_view(version_line).substr(2));
  if (!version) return false;
  rec.clear();
  rec.push_back({"0", 0});
  rec.push_back({std::to_string(*status), *mfn});
  rec.push_back({std::to_string(*version), 0});
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string& text = lines[i].text;
    const size_t field_hash = text.find('#');
    if (field_hash == std::string::npos) return false;
    const auto tag = ParseInt(std::string_view(text).substr(0, field_hash));
    if (!tag || *tag <= 0) return false;
    rec.push_back({text.substr(field_hash + 1), *tag});
  }
  return true;
}

bool AddRecordLines(const AnswerList& rec, Answer& answer) {
  for (size_t i = 1; i < rec.size(); ++i) {
    if (!answer.AddTagged(rec[i].tag, rec[i].text)) return false;
  }
  return true;
}

// C: database; MFN; lock flag. Answers 0 and the record, or -605 alone. Only a
// workstation that may write the database may lock its records (-3336 otherwise).
Answer Service::ReadRecord(const Request& request) {
  const auto database = databases_.Get(request.Param(0));
  if (!database) return CodeAnswer(kCodeNoDatabase);
  const auto mfn = ParseInt(request.Param(1));
  if (!mfn) return CodeAnswer(kCodeBadParameter);
  const bool lock = request.Param(2) == "1";
  if (lock && !folder_.MayWrite(request.workstation, database->Name())) {
    return CodeAnswer(kCodeAccessDenied);
  }
  AnswerList rec;
  const int code = database->ReadForClient(*mfn, lock, ClientKey(request), rec);
  if (code != 0) return CodeAnswer(code);
  Answer answer = NewAnswer();
  answer.AddCode(0);
  AddRecordLines(rec, answer);
  return answer;
}

// D: database; lock flag; actualize flag; one record per line. The dictionary is
// always updated with the record, whatever the actualize flag says, so that no
// search finds a record by terms it no longer holds.
//
// Answer: line 0 the first failure code (0 when every record was written), then
// per record "MFN#status" when written or the code alone. A single record that
// meets a version conflict answers "-608#status" and the stored record, so that the
// client can show what is there now.
Answer Service::WriteRecords(const Request& request, RequestWork& work) {
  const auto database = databases_.Get(request.Param(0));
  if (!database) return CodeAnswer(kCodeNoDatabase);
  if (!folder_.MayWrite(request.workstation, database->Name())) {
    Answer refused;
    refused.AddCode(kCodeAccessDenied);
    refused.AddCode(kCodeAccessDenied);
    return refused;
  }
  std::vector<std::string_view> lines;
  for (size_t i = 3; i < request.params.size(); ++i) {
    if (!request.params[i].empty()) lines.push_back(request.params[i]);
  }
  if (lines.empty()) return CodeAnswer(kCodeBadParameter);
  // Every record is written, whatever the budgets say: the answer tells which were.
  std::vector<std::string> results;
  int first_failure = 0;
  AnswerList rec;
  for (const std::string_view line : lines) {
    int code = kCodeBadParameter;
    if (WireLineToRecord(line, rec)) {
      code = database->WriteForClient(rec, ClientKey(request), work.formatter);
    }
    if (code == 0) {
      results.push_back(std::to_string(rec[1].tag) + "#" + rec[1].text);
      continue;
    }
    if (first_failure == 0) first_failure = code;
    if (code == kCodeVersionConflict && lines.size() == 1) {
      results.push_back(std::to_string(kCodeVersionConflict) + "#" + rec[1].text);
      results.push_back(RecToWireLine(rec));
    } else {
      results.push_back(std::to_string(code));
    }
  }
  Answer answer = NewAnswer();
  answer.AddCode(first_failure);
  for (const std::string& result : results) answer.Add(result);
  return answer;
}

// G: database; format; then "0" first last, "1" MFN, "2" MFN..., or "-2" and a
// record in the one-line form. Answers 0 and "MFN#text" per record; a record that
// does not exist or is deleted gives "MFN#" with no text. The record sent whole is
// one the client could not format itself: its text comes back as it stands, one
// answer line per line of the text, for the client to join again.
Answer Service::FormatRecords(const Request& request, RequestWork& work) {
  const auto database = databases_.Get(request.Param(0));
  if (!database) return CodeAnswer(kCodeNoDatabase);
  const std::string& format = request.Param(1);
  const auto mode = ParseInt(request.Param(2));
  if (!mode) return CodeAnswer(kCodeBadParameter);

  Answer answer = NewAnswer();
  answer.AddCode(0);
  std::string text;
  AnswerList rec;
  if (*mode == -2) {
    if (!WireLineToRecord(request.Param(3), rec)) return CodeAnswer(kCodeBadParameter);
    const int code = Format(work, *database, rec, format, text);
    if (code != 0) return CodeAnswer(code);
    for (const TaggedLine& line : SplitLines(text)) {
      if (!answer.Add(line.text)) break;
    }
    return answer;
  }
  std::vector<int32_t> mfns;
  if (*mode == 0) {
    const auto first = ParseInt(request.Param(3));
    const auto last = ParseInt(request.Param(4));
    if (!first || !last) return CodeAnswer(kCodeBadParameter);
    // Counted in 64 bits: a range that ends at the largest MFN ends there.
    for (int64_t mfn = std::max(*first, 1); mfn <= *last; ++mfn) {
      if (mfns.size() >= static_cast<size_t>(kMaxHitsPerAnswer)) break;
      mfns.push_back(static_cast<int32_t>(mfn));
    }
  } else {
    for (size_t i = 3; i < request.params.size() && mfns.size() < kMaxHitsPerAnswer; ++i) {
      const auto mfn = ParseInt(request.params[i]);
      if (mfn) mfns.push_back(*mfn);
    }
  }
  for (const int32_t mfn : mfns) {
    const int read = ReadCounted(*database, mfn, rec, work);
    if (read == kCodeWorkBudgetSpent) return CodeAnswer(read);
    if (read != 0 || RecIsDeleted(rec)) {
      if (!answer.AddTagged(mfn, "")) break;
      continue;
    }
    const int code = Format(work, *database, rec, format, text);
    if (code != 0) return CodeAnswer(code);
    if (!answer.AddTagged(mfn, text)) break;
  }
  return answer;
}

}  // namespace talum
