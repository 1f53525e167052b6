/*
 * Turns a reader's order request into order records on the server. ComposeAndWrite reads the
 * catalogue record's brief, code, image and kind, then takes one of three roads. A periodical
 * ordered issue by issue goes to WritePeriodical. A record with neither kind nor code is a
 * retro-fund order. Anything else is written by WriteOne, after a check for the same reader's
 * order on the same code when it is not a periodical. Records written collect in written_, cleared
 * at each compose. kNothingWritten marks a result whose cause was already told, and ReportResult
 * stays silent for it.
 */
#include "reader/order_composer.h"

#include "net/commands.h"
#include "net/protocol.h"
#include "reader/order_messages.h"
#include "reader/order_record.h"
#include "records/code_page.h"
#include "records/numbers.h"
#include "records/record.h"
#include "station/message_numbers.h"

namespace talum {
namespace {

// The field that carries the reader identifier while the copy information is formatted.
constexpr int kReaderIdentifierField = 1002;

std::string FirstValue(const AnswerList& record, int tag) {
  return RecFieldValue(record, RecFindField(record, tag, 1));
}

std::string FormatError(int code) { return "***Format error " + std::to_string(code); }

// A return code or count that is a number and not an error.
bool IsNotError(std::string_view text) {
  // A text that does not parse as a number counts as an error, as does any negative value.
  const std::optional<int32_t> number = ParseInt(text);
  return number && *number >= 0;
}

}  // namespace

// What is ordered: the description, the code, the kind and the fields taken
// from the catalogue record.
struct OrderComposer::Item {
  std::string brief;
  std::string code;
  std::string image;
  std::string kind;
  std::string retro_field;
};

// The current local time. The composer takes any clock through `now`, and WriteOne and
// WritePeriodical stamp orders with it.
std::tm LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

OrderComposer::OrderComposer(Workstation& workstation, std::function<std::tm()> now)
    : workstation_(workstation), now_(std::move(now)) {
  // Settings are read only here; after a profile change ReadSettings must run again, or the old
  // tags, formats and limits stay in use.
  ReadSettings();
}

void OrderComposer::ReadSettings() { settings_ = ReadOrderSettings(workstation_.profile()); }

int OrderComposer::Notice(std::string_view text, PromptIcon icon) {
  workstation_.prompt().Tell(workstation_.Message(msg::kAttention), text, icon);
  // Returns kNothingWritten, the result that ReportResult leaves unreported.
  return kNothingWritten;
}

bool OrderComposer::MayOrder() {
  const ReaderState& reader = workstation_.reader();
  if (!reader.may_order) {
    Notice(workstation_.Message(msg::kOrderNotAllowed), PromptIcon::kExclamation);
    return false;
  }
  // A limit of 0 or less means no limit, and no terms are read.
  if (settings_.max_requests <= 0) return true;
  // H answers the first term at or after the one asked for: a reader without
  // unserved orders gets the next reader's term, which is not theirs to count.
  const std::string term = settings_.unserved_prefix + reader.identifier;
  AnswerList answer;
  // A failed exchange does not block the order.
  if (ReadTerms(workstation_.engine(), settings_.database, term, 1, answer) != kExchangeOk) return true;
  // The count is the tag of the term line, taken only when the term answered is the reader's own,
  // case aside. With a limit of 3, a tag of 3 refuses.
  if (answer.size() == 2 && answer[0].text == "0" && Utf8UpperCase(answer[1].text) == Utf8UpperCase(term) &&
      answer[1].tag >= settings_.max_requests) {
    Notice(kAllowanceReached, PromptIcon::kExclamation);
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> OrderComposer::Information(const AnswerList& record,
                                                                   std::string_view database) {
  AnswerList formatted = record;
  // The reader identifier goes only into this copy for formatting; the caller's record is
  // untouched.
  RecInsertField(formatted, kReaderIdentifierField, 0, workstation_.reader().identifier);
  AnswerList output;
  const int code =
      workstation_.formats().FormatRecordByName(formatted, database, settings_.information_format + ".PFT", output);
  std::vector<std::string> lines;
  for (const TaggedLine& line : output) lines.push_back(line.text);
  if (code != 0) lines.push_back(FormatError(code));
  // Only lines before the last are checked, so a "*****" that is the last line does not count as a
  // listed place.
  if (settings_.strong_request) {
    bool place_listed = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == "*****") place_listed = true;
    if (!place_listed) {
      Notice(kNoFreeCopies, PromptIcon::kExclamation);
      // nullopt means no copy can be ordered; the notice has already been shown.
      return std::nullopt;
    }
  }
  return lines;
}

bool OrderComposer::IsPeriodical(const AnswerList& record) const {
  return Utf8UpperCase(FirstValue(record, settings_.kind_tag)) == settings_.periodical_kind;
}

// The first line of the brief format; a format error follows it after a blank
// (a field holds one line).
std::string OrderComposer::Brief(AnswerList& record, std::string_view database) {
  AnswerList output;
  const int code = workstation_.formats().FormatRecordByName(record, database, settings_.brief_format + ".PFT", output);
  // With brief "X" and format code 3, the result is "X ***Format error 3".
  std::string brief = output.empty() ? std::string() : output.front().text;
  if (code != 0) brief += (brief.empty() ? "" : " ") + FormatError(code);
  return brief;
}

std::optional<std::vector<bool>> OrderComposer::TermsPresent(std::string_view database,
                                                             const std::vector<std::string>& terms) {
  ExchangeEngine& engine = workstation_.engine();
  AnswerList answer;
  if (terms.size() == 1) {
    // One term is answered with the number of its postings in line 0.
    if (ReadPostings(engine, database, terms[0], 1, answer, 1) != kExchangeOk || answer.empty() ||
        !IsNotError(answer[0].text))
      return std::nullopt;
    // A count of "0" means the term is absent; any other non-negative count means present.
    return std::vector<bool>{answer[0].text != "0"};
  }
  AnswerList list;
  for (const std::string& term : terms) list.push_back({term, 0});
  // Several terms: line 0, then each term's first posting (MFN#...) or "0".
  if (ReadPostingsMulti(engine, database, list, answer) != kExchangeOk || answer.size() < terms.size() + 1 ||
      answer[0].text != "0")
    return std::nullopt;
  std::vector<bool> present;
  // Answer line i+1 belongs to terms[i], and a tag of 0 means no posting, so results follow the
  // order of the request.
  for (size_t i = 0; i < terms.size(); ++i) present.push_back(answer[i + 1].tag != 0);
  return present;
}

void OrderComposer::TellExists(std::string_view code) {
  Notice(workstation_.Message(msg::kItemCode) + " " + std::string(code) + " - " + std::string(kOrderExists),
         PromptIcon::kInformation);
}

int OrderComposer::ComposeAndWrite(const OrderRequest& request) {
  // Cleared first, so written_ holds only the records of the latest compose.
  written_.clear();
  AnswerList record = request.record;
  Item item;
  item.brief = Brief(record, request.database);
  item.code = FirstValue(record, settings_.catalogue_code_tag);
  item.image = SubfieldValue(FirstValue(record, settings_.catalogue_image_tag), settings_.catalogue_image_code);
  // Without a code field, the image subfield serves as the code.
  if (item.code.empty()) item.code = item.image;
  item.kind = Utf8UpperCase(FirstValue(record, settings_.kind_tag));
  const bool periodical = item.kind == settings_.periodical_kind;
  // Only with issue_by_issue does a periodical become one order per issue.
  if (periodical && request.issue_by_issue) return WritePeriodical(request, item);

  if (item.kind.empty() && item.code.empty()) {
    // A retro-fund order: the reader described the item in a worksheet.
    item.retro_field = FirstValue(record, settings_.retro_tag);
    item.brief = item.retro_field;
    if (!settings_.retro_brief_format.empty()) {
      std::string text;
      const int code = workstation_.formats().FormatNamed(record, settings_.reader_database,
                                                          settings_.retro_brief_format + ".PFT", text);
      item.brief = code == 0 ? text : text + " " + FormatError(code);
    }
    // The retro order's code is subfield A of the retro field.
    item.code = SubfieldValue(item.retro_field, 'A');
    return WriteOne(request, item);
  }
  // An analytic kind is replaced by the source's code subfield, which becomes the code unless it
  // is empty. `periodical` was decided earlier and does not change.
  for (const std::string& analytic : settings_.analytic_kinds) {
    if (item.kind != analytic) continue;
    // An article is ordered as its source.
    item.kind = SubfieldValue(FirstValue(record, settings_.source_tag), settings_.source_code);
    if (!item.kind.empty()) item.code = item.kind;
    break;
  }
  // A periodical not ordered issue by issue skips the duplicate check and goes straight to
  // WriteOne.
  if (!periodical) {
    const std::optional<std::vector<bool>> exists = TermsPresent(
        settings_.database, {OrderIdentity(settings_.identity_prefix, workstation_.reader().identifier, item.code)});
    // Without an answer nothing is written and no further notice is given.
    if (!exists) return kNothingWritten;
    if (exists->front()) {
      TellExists(item.code);
      return kNothingWritten;
    }
  }
  return WriteOne(request, item);
}

int OrderComposer::WriteOne(const OrderRequest& request, const Item& item) {
  const ReaderState& reader = workstation_.reader();
  OrderContent content;
  content.brief = item.brief;
  content.code = item.code;
  content.additional = AdditionalParts(request.additional);
  content.notes = request.notes;
  content.place = request.place;
  content.time = OrderTime(now_());
  content.reader = reader.identifier;
  content.reader_brief = reader.description;
  content.database = request.database;
  content.image = item.image;
  content.retro_field = item.retro_field;
  AnswerList order = BuildOrderRecord(settings_, content);
  AnswerList answer;
  // A failed exchange has been put to the user by the engine already; a write
  // the server refused is reported as an order not made.
  if (WriteRecord(workstation_.engine(), settings_.database, 0, 1, answer, order) != kExchangeOk) return kNothingWritten;
  // Written when the server gave the new record its number.
  if (answer.empty() || !IsNotError(answer[0].text) || RecMfn(order) <= 0) return 0;
  // `order` now carries the MFN that was checked above.
  written_.push_back(std::move(order));
  return 1;
}

int OrderComposer::WritePeriodical(const OrderRequest& request, const Item& item) {
  // Without additional text there is no issue to order, which ReportResult reports as nothing
  // ordered.
  if (request.additional.empty()) return 0;
  const IssueWords words{workstation_.Message(msg::kIssueYear), workstation_.Message(msg::kIssueVolume),
                         workstation_.Message(msg::kIssueNumber)};
  const std::vector<PeriodicalIssue> issues = PeriodicalIssues(item.code, request.additional, words);
  std::vector<std::string> terms;
  // terms[i] stands for issues[i], so present[i] is read against the issue of the same index.
  for (const PeriodicalIssue& issue : issues) terms.push_back(settings_.code_prefix + issue.code);
  const std::optional<std::vector<bool>> present = TermsPresent(request.database, terms);
  if (!present) return kNothingWritten;

  // Issues absent from the catalogue are skipped silently.
  std::vector<const PeriodicalIssue*> wanted;
  std::vector<std::string> identities;
  const ReaderState& reader = workstation_.reader();
  for (size_t i = 0; i < issues.size(); ++i) {
    if (!(*present)[i]) continue;
    wanted.push_back(&issues[i]);
    // identities stays parallel to wanted, so ordered[i] refers to wanted[i].
    identities.push_back(OrderIdentity(settings_.identity_prefix, reader.identifier, issues[i].code));
  }
  if (wanted.empty()) return 0;
  const std::optional<std::vector<bool>> ordered = TermsPresent(settings_.database, identities);
  if (!ordered) return kNothingWritten;

  AnswerList entries;
  // One time serves every issue, so the orders of a single request share the same stamp.
  const std::string time = OrderTime(now_());
  for (size_t i = 0; i < wanted.size(); ++i) {
    if ((*ordered)[i]) {
      TellExists(wanted[i]->code);
      continue;
    }
    OrderContent content;
    content.brief = item.brief;
    content.code = wanted[i]->code;
    if (!wanted[i]->description.empty()) content.additional.push_back(wanted[i]->description);
    content.notes = request.notes;
    content.place = request.place;
    content.time = time;
    content.reader = reader.identifier;
    content.reader_brief = reader.description;
    content.database = request.database;
    // Each record goes as one stored line with tag 0, in the order of wanted.
    entries.push_back({RecToStoredLine(BuildOrderRecord(settings_, content)), 0});
  }
  if (entries.empty()) return 0;
  AnswerList answer;
  if (WriteRecords(workstation_.engine(), settings_.database, 0, 1, answer, entries) != kExchangeOk)
    return kNothingWritten;
  // The server answers each record's own code: a record written has its number
  // (line 0 is the first failure, so it does not say whether the others went in).
  int count = 0;
  // Each entry is read back as a record; it counts only with "0" in its first line and a positive
  // MFN.
  for (const TaggedLine& entry : entries) {
    AnswerList order;
    StoredLineToRec(entry.text, order);
    if (order.empty() || order[0].text != "0" || RecMfn(order) <= 0) continue;
    written_.push_back(std::move(order));
    ++count;
  }
  // For three issues present in the catalogue, one already ordered and two written, TellExists
  // runs once and the count is 2.
  return count;
}

CheckFindings OrderComposer::CheckRetroRecord(AnswerList& record) {
  AnswerList output;
  const int code = workstation_.formats().FormatRecordByName(record, settings_.reader_database,
                                                             settings_.retro_check_format + ".PFT", output);
  CheckFindings findings = ReadCheckFindings(output);
  // A format error marks the findings as an error even when the output itself reported none.
  if (code != 0) {
    findings.texts.push_back(FormatError(code));
    findings.error = true;
  }
  return findings;
}

void OrderComposer::ReportResult(int written) {
  // kNothingWritten means the cause has been told already or nothing was tried, so no second
  // notice appears.
  if (written == kNothingWritten) return;
  std::string text;
  if (written == 0) {
    text = workstation_.Message(msg::kNothingOrdered);
  } else if (written == 1) {
    text = workstation_.Message(msg::kOrderAccepted);
  } else {
    // For 3 orders, the message is followed directly by "3".
    text = workstation_.Message(msg::kOrdersAccepted) + std::to_string(written);
  }
  Notice(text, PromptIcon::kInformation);
}

}  // namespace talum
