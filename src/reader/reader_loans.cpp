/*
 * Builds the table rows of a reader's loans from the reader record, using the loan field and
 * subfield codes in ReaderSettings. Stored YYYYMMDD dates are shown as dd.mm.yyyy. The on-loan and
 * overdue rules match those of CountLoans, with LoanDate deciding whether a due date is valid.
 */
#include "reader/reader_loans.h"

#include "records/record.h"

namespace talum {

std::string LoanDateShown(std::string_view date) {
  if (date.size() < 8) return std::string(date);
  // Example: "20240131" becomes "31.01.2024"; characters past the eighth are dropped.
  return std::string(date.substr(6, 2)) + "." + std::string(date.substr(4, 2)) + "." + std::string(date.substr(0, 4));
}

std::vector<LoanRow> LoanRows(const AnswerList& reader_record, const ReaderSettings& settings,
                              std::string_view on_loan_text, int32_t today) {
  std::vector<LoanRow> rows;
  for (int occurrence = 1;; ++occurrence) {
    const int field = RecFindField(reader_record, settings.loan_tag, occurrence);
    if (field < 0) break;
    const std::string loan = RecFieldValue(reader_record, field);
    // Reading stops at the first missing or empty occurrence, as in CountLoans, so the row numbers
    // stay contiguous from 1.
    if (loan.empty()) break;
    LoanRow row;
    row.cells.resize(kLoanColumns);
    row.cells[0] = std::to_string(occurrence);
    const std::string returned = SubfieldValue(loan, settings.on_loan_code);
    const std::string due = SubfieldValue(loan, settings.due_date_code);
    row.on_loan = returned.starts_with('*');
    // While a book is on loan, its return column shows on_loan_text instead of a date.
    row.cells[2] = row.on_loan ? std::string(on_loan_text) : LoanDateShown(returned);
    row.cells[3] = SubfieldValue(loan, settings.code_code);
    row.cells[4] = SubfieldValue(loan, settings.brief_code);
    row.cells[5] = LoanDateShown(SubfieldValue(loan, settings.issued_code));
    row.cells[6] = LoanDateShown(due);
    row.cells[7] = SubfieldValue(loan, settings.inventory_code);
    row.cells[8] = SubfieldValue(loan, settings.barcode_code);
    row.cells[9] = SubfieldValue(loan, settings.database_code);
    const std::optional<int32_t> due_date = LoanDate(due);
    // An invalid due date is shown as stored but never makes a row overdue.
    row.overdue = row.on_loan && due_date && today > *due_date;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace talum
