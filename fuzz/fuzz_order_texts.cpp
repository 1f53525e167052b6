// The texts of the order road on arbitrary bytes. The first byte picks: the
// issue lists of the issue dialog (expansion, the issue request of several rows
// and the issues it orders); an order record in the one-line form with the
// lines as the refusal menu (the cells of the three order grids, the loans of
// the same text as a reader record, the findings of a check format); a link of
// the description pane and the work-folder file it would write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "reader/issue_ranges.h"
#include "reader/order_pane_files.h"
#include "reader/order_record.h"
#include "reader/reader_loans.h"
#include "reader/reader_orders.h"
#include "station/retro_check.h"
#include "records/record.h"
#include "station/database_menus.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (const talum::TaggedLine& line : talum::SplitLines(text)) lines.push_back(line.text);
  return lines;
}

void CheckIssues(std::string_view text) {
  const talum::ExpandedIssues expanded = talum::ExpandIssueList(text);
  Check(expanded.count <= talum::kMaxOrderIssues);
  if (!expanded.too_many) {
    // What was expanded expands to itself.
    const talum::ExpandedIssues again = talum::ExpandIssueList(expanded.text);
    Check(!again.too_many && again.text == expanded.text);
  }
  // Each line a row: year, volume and issues split at the first two tabs.
  std::vector<talum::IssueRow> rows;
  for (const std::string& line : Lines(text)) {
    const size_t first = line.find('\t');
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    talum::IssueRow row;
    row.year = line.substr(0, first);
    if (first != std::string::npos) row.volume = line.substr(first + 1, second - first - 1);
    if (second != std::string::npos) row.issues = line.substr(second + 1);
    rows.push_back(std::move(row));
  }
  const talum::IssueRequest issue_request = talum::ComposeIssueRequest(rows, true);
  if (issue_request.too_many) return;
  // A typed "%" or "^" cannot add parts: no more issues than the cap.
  Check(talum::PeriodicalIssues("P", issue_request.text, {"Y", "V", "N"}).size() <= talum::kMaxOrderIssues);
}

void CheckOrder(std::string_view text) {
  talum::AnswerList order;
  talum::StoredLineToRec(text, order);
  talum::AnswerList lines = talum::SplitLines(text);
  const std::vector<talum::MenuPair> refusals = talum::ReadMenuPairs(lines);
  const talum::OrderListSettings settings;
  Check(talum::UnservedCells(order, settings, "y", "n").size() == 5);
  Check(talum::ReservedCells(order, settings).size() == 6);
  Check(talum::ServedCells(order, settings, refusals).size() == 5);
  talum::ReaderSettings reader;
  for (const talum::LoanRow& row : talum::LoanRows(order, reader, "*", 20240115)) {
    Check(row.cells.size() == talum::kLoanColumns);
    Check(!row.overdue || row.on_loan);
  }
  const talum::CheckFindings findings = talum::ReadCheckFindings(lines);
  Check(findings.texts.size() <= lines.size());
}

void CheckPane(std::string_view text) {
  const std::optional<talum::PaneResource> resource = talum::ReadPaneResource(text);
  const std::string database = resource ? resource->database : std::string(text.substr(0, text.size() / 2));
  const std::string name = resource ? resource->name : std::string(text.substr(text.size() / 2));
  const std::string path = talum::PaneResourceFile("/work/", 3, database, name);
  // One file directly in the work folder.
  Check(path.rfind('/') == std::string("/work/").size() - 1);
  for (char c : path) Check(static_cast<unsigned char>(c) >= 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: CheckIssues(text); break;
    case 1: CheckOrder(text); break;
    default: CheckPane(text); break;
  }
  return 0;
}
