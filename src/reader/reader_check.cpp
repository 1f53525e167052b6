/*
 * Checks a reader at log-in and before each order. ReadReaderSettings reads the profile keys that
 * every check uses. FullCheck searches the reader record by prefix and identifier, refuses a
 * blocked record, and counts loans with CountLoans, which uses LoanDate and the injected date. On
 * success it stores the record, brief description and may-order flag in the workstation's reader
 * state. IdentityCheck compares a typed identifier with the stored one and counts wrong tries in
 * wrong_, which StartConfirmation resets.
 */
#include "reader/reader_check.h"

#include <ctime>
#include <optional>

#include "net/commands.h"
#include "net/protocol.h"
#include "records/record.h"
#include "station/message_numbers.h"
#include "station/profile_keys.h"

namespace talum {
namespace {

// The whole record of each hit, as the server writes it.
constexpr std::string_view kRecordFormat = "mpl,&ZUDUDA('+0')";

// An empty profile value falls back to the key's fallback; either way only the first character is
// kept as the subfield code.
char SubfieldCode(const IniStore& profile, const TextKey& key) {
  const std::string code = Read(profile, key);
  return code.empty() ? key.fallback.front() : code.front();
}

// Accepts only ASCII digits; an empty text also passes, which LoanDate excludes with its length
// check.
bool IsDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// An identifier is searched as one whole term: a double quote would end the
// term and a final "$" would truncate it, so that "100$" or "$" would log in
// as whichever reader comes first.
bool SearchableIdentifier(std::string_view identifier) {
  return !identifier.empty() && identifier.find('"') == std::string_view::npos && identifier.back() != '$';
}

}  // namespace

std::optional<int32_t> LoanDate(std::string_view text) {
  // Example: "20240229" gives year 2024, month 2, day 29; 2024 is a leap year, so February allows
  // 29 and the result is 20240229.
  if (text.size() != 8 || !IsDigits(text)) return std::nullopt;
  const int year = std::stoi(std::string(text.substr(0, 4)));
  const int month = std::stoi(std::string(text.substr(4, 2)));
  const int day = std::stoi(std::string(text.substr(6, 2)));
  // Month lengths of a common year; February gains a day below in a leap year.
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
  // Gregorian rule: 1900 is not a leap year, 2000 is.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
  // The number orders like the date, so a later day compares greater, which the overdue test
  // relies on.
  return year * 10000 + month * 100 + day;
}

ReaderSettings ReadReaderSettings(const IniStore& profile) {
  ReaderSettings settings;
  settings.database = Read(profile, profile::kRdrDbn);
  settings.prefix = Read(profile, profile::kRdrPrefReader);
  settings.max_registration = Read(profile, profile::kMaxRegistration);
  settings.max_books = Read(profile, profile::kMaxBooks);
  settings.max_overdue = Read(profile, profile::kMaxDolgBooks);
  settings.reader_access = Read(profile, profile::kReaderAccess);
  settings.loan_tag = Read(profile, profile::kRdrTagRequest);
  settings.rights_tag = Read(profile, profile::kRdrTagRights);
  // Single-letter subfield codes go through SubfieldCode, so an empty key keeps the key's fallback
  // letter.
  settings.due_date_code = SubfieldCode(profile, profile::kRdrDelimReturnDate0);
  settings.on_loan_code = SubfieldCode(profile, profile::kRdrDelimReturnDate1);
  settings.brief_format = Read(profile, profile::kBriefPft);
  settings.code_code = SubfieldCode(profile, profile::kRdrDelimShifr);
  settings.inventory_code = SubfieldCode(profile, profile::kRdrDelimInv);
  settings.brief_code = SubfieldCode(profile, profile::kRdrDelimBrief);
  settings.issued_code = SubfieldCode(profile, profile::kRdrDelimTime1);
  settings.database_code = SubfieldCode(profile, profile::kRdrDelimDbName);
  settings.barcode_code = SubfieldCode(profile, profile::kRdrDelimBar);
  return settings;
}

Loans CountLoans(const AnswerList& record, const ReaderSettings& settings, int32_t today) {
  Loans loans;
  // Occurrences are read from 1 until one is missing or empty; occurrences after an empty one are
  // never counted.
  for (int occurrence = 1;; ++occurrence) {
    const int field = RecFindField(record, settings.loan_tag, occurrence);
    if (field < 0) break;
    const std::string value = RecFieldValue(record, field);
    if (value.empty()) break;
    // A loan counts only while its on-loan subfield begins with '*'; other loans are skipped
    // entirely.
    if (!SubfieldValue(value, settings.on_loan_code).starts_with('*')) continue;
    ++loans.on_loan;
    const std::string due_text = SubfieldValue(value, settings.due_date_code);
    const std::optional<int32_t> due = LoanDate(due_text);
    // An unreadable due date is listed in bad_dates; the loan still counts as on loan but never as
    // overdue.
    if (!due) {
      loans.bad_dates.push_back(due_text);
    } else if (today > *due) {
      ++loans.overdue;
    }
  }
  return loans;
}

int32_t Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the local std::tm rather than the shared static one that std::localtime
  // returns.
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections; 31 January 2024 gives
  // 20240131.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

ReaderCheck::ReaderCheck(Workstation& workstation, std::function<int32_t()> today)
    : workstation_(workstation), today_(std::move(today)) {}

void ReaderCheck::Notice(int message, PromptIcon icon) {
  workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(message), icon);
}

bool ReaderCheck::FullCheck(std::string_view identifier) {
  const ReaderSettings settings = ReadReaderSettings(workstation_.profile());
  AnswerList answer;
  // An identifier that fails SearchableIdentifier is never searched; the answer stays empty and
  // the reader is reported as not found.
  if (SearchableIdentifier(identifier)) {
    // The search term is the prefix joined to the identifier inside double quotes, sent to the
    // reader database.
    const std::string expression = "\"" + settings.prefix + std::string(identifier) + "\"";
    // A failed exchange has been put to the user by the engine already.
    if (Search(workstation_.engine(), settings.database, expression, 1, answer, kRecordFormat, 1) != kExchangeOk)
      return false;
  }
  // The record is expected at answer[2]; two lines or fewer mean no hit.
  if (answer.size() <= 2) {
    Notice(msg::kReaderNotFound, PromptIcon::kExclamation);
    return false;
  }
  AnswerList record;
  StoredLineToRec(answer[2].text, record);
  // A non-empty first occurrence of the rights field blocks the reader, whatever its value.
  if (!RecFieldValue(record, RecFindField(record, settings.rights_tag, 1)).empty()) {
    Notice(msg::kReaderBlocked, PromptIcon::kExclamation);
    return false;
  }

  AnswerList brief;
  // ".PFT" is appended to the brief format name; only the first formatted line becomes the
  // description, and it is empty when formatting returns nothing.
  workstation_.formats().FormatRecordByName(record, settings.database, settings.brief_format + ".PFT", brief);
  const std::string description = brief.empty() ? std::string() : brief.front().text;

  const Loans loans = CountLoans(record, settings, today_());
  // Each bad due date is shown as an error but does not refuse the reader on its own.
  for (const std::string& date : loans.bad_dates)
    workstation_.prompt().Tell(workstation_.Message(msg::kErrorCaption), date + " - is not valid date", PromptIcon::kError);
  int breaches = 0;
  // A limit of 0 or less is off. Example: with max_books 5, five books on loan are already a
  // breach.
  if (settings.max_books > 0 && loans.on_loan >= settings.max_books) {
    Notice(msg::kTooManyBooks, PromptIcon::kExclamation);
    ++breaches;
  }
  if (settings.max_overdue > 0 && loans.overdue >= settings.max_overdue) {
    Notice(msg::kOverdueBooks, PromptIcon::kExclamation);
    ++breaches;
  }
  bool may_order = true;
  // reader_access decides what a breach costs: 2 or more refuses the log-in, 1 allows it without
  // orders, and 0 or less ignores the breach after its notices.
  if (breaches > 0 && settings.reader_access >= 2) {
    Notice(msg::kLogInRefused, PromptIcon::kError);
    return false;
  }
  if (breaches > 0 && settings.reader_access == 1) {
    Notice(msg::kOrdersRefused, PromptIcon::kExclamation);
    may_order = false;
  }

  // The reader state changes only after every refusal has returned, so a failed check leaves the
  // previous reader's data in place.
  ReaderState& reader = workstation_.reader();
  reader.record = std::move(record);
  reader.description = description;
  reader.may_order = may_order;
  return true;
}

IdentityResult ReaderCheck::IdentityCheck(std::string_view identifier) {
  // A match does not reset wrong_; only StartConfirmation does.
  if (identifier == workstation_.reader().identifier) return IdentityResult::kConfirmed;
  Notice(msg::kWrongIdentifier, PromptIcon::kExclamation);
  ++wrong_;
  const int tolerated = ReadReaderSettings(workstation_.profile()).max_registration;
  // The limit is re-read from the profile on each try. Example with max_registration 2: the first
  // and second wrong tries give kWrong, the third gives kGiveUp.
  return wrong_ > tolerated ? IdentityResult::kGiveUp : IdentityResult::kWrong;
}

}  // namespace talum
