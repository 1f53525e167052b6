#pragma once
// The reader's log-in check. The full check finds the reader's record in the
// reader database by the identifier, refuses a reader whose record carries the
// rights field, counts the books on loan and the overdue ones against the
// library's limits and decides whether the reader may order. The identity
// check, used before each order, compares a typed identifier with the reader's
// and gives up after too many wrong ones. Every notice goes through the
// workstation's prompt, caption message 138 unless said otherwise.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"
#include "station/ini_store.h"
#include "station/workstation.h"

namespace talum {

// The [Reader] keys of the check, and the brief format that describes the reader.
struct ReaderSettings {
  std::string database;        // RdrDBN
  std::string prefix;          // RdrPrefReader
  int max_registration = 2;    // wrong identifiers tolerated before an order gives up
  int max_books = 0;           // 0: no limit
  int max_overdue = 0;         // MaxDolgBooks; 0: no limit
  int reader_access = 1;       // a breach: 0 nothing, 1 no orders, 2 or more no log-in
  int loan_tag = 40;           // RDRTAGREQUEST
  int rights_tag = 29;         // RDRTAGRIGHTS
  char due_date_code = 'E';    // RDRDELIMRETURNDATE0, YYYYMMDD
  char on_loan_code = 'F';     // RDRDELIMRETURNDATE1, "*..." while on loan
  std::string brief_format;    // BriefPft
  // The further subfields of the loan field, for the reader information.
  char code_code = 'A';        // RDRDELIMSHIFR
  char inventory_code = 'B';   // RDRDELIMINV
  char brief_code = 'C';       // RDRDELIMBRIEF
  char issued_code = 'D';      // RDRDELIMTIME1
  char database_code = 'G';    // RDRDELIMDBNAME
  char barcode_code = 'H';     // RDRDELIMBAR
};
ReaderSettings ReadReaderSettings(const IniStore& profile);

// The loans of a reader record: occurrences of the loan field from the first
// up to the first empty one. A loan counts while its return subfield begins
// with "*"; it is overdue when today is later than its due date. A due date
// that is no real YYYYMMDD date is listed and the loan is not overdue.
struct Loans {
  int on_loan = 0;
  int overdue = 0;
  std::vector<std::string> bad_dates;
};
// `today` is YYYYMMDD as a number (20240131).
Loans CountLoans(const AnswerList& record, const ReaderSettings& settings, int32_t today);

// A YYYYMMDD text as that number when it is a real date.
std::optional<int32_t> LoanDate(std::string_view text);

// YYYYMMDD of the local date.
int32_t Today();

enum class IdentityResult { kConfirmed, kWrong, kGiveUp };

class ReaderCheck {
 public:
  // `today` gives the date loans are measured against (default: the local date).
  explicit ReaderCheck(Workstation& workstation, std::function<int32_t()> today = Today);

  // The full check of a log-in. True when the reader passes; the reader's
  // record, description and may-order flag are then in the workstation's reader
  // state (the identifier and stamp are the caller's, set on a log-in).
  bool FullCheck(std::string_view identifier);

  // The identity check before an order. Starting a confirmation sets the count
  // of wrong identifiers to 0; a wrong one shows message 173, and the one past
  // MaxRegistration gives up.
  void StartConfirmation() { wrong_ = 0; }
  IdentityResult IdentityCheck(std::string_view identifier);

 private:
  void Notice(int message, PromptIcon icon);

  Workstation& workstation_;
  std::function<int32_t()> today_;
  int wrong_ = 0;
};

}  // namespace talum
