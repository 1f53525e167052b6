#pragma once
// The reader's loans for the reader information window: one row per occurrence
// of the loan field of the reader record, up to the first empty one; a loan
// still on loan is marked, and overdue when today is later than its due date.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reader/reader_check.h"
#include "records/answer_list.h"

namespace talum {

inline constexpr int kLoanColumns = 10;

struct LoanRow {
  std::vector<std::string> cells;  // kLoanColumns cells; column 1 stays empty
  bool on_loan = false;
  bool overdue = false;
};

// `on_loan_text` is message 646; `today` YYYYMMDD as a number.
std::vector<LoanRow> LoanRows(const AnswerList& reader_record, const ReaderSettings& settings,
                              std::string_view on_loan_text, int32_t today);

// YYYYMMDD shown as dd.mm.yyyy; a shorter text as it is.
std::string LoanDateShown(std::string_view date);

}  // namespace talum
