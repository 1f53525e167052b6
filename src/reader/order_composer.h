#pragma once
// Placing an order: whether the reader may order now (the may-order flag, the
// allowance of unserved orders), the copy information shown before an order, and
// the composing and writing of the order records of the displayed record: one
// ordinary order, one order per issue of a periodical present in the catalogue,
// or a retro-fund order described in a worksheet. Duplicates are refused through
// the order identity term. Every notice goes through the workstation's prompt,
// caption message 138.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/order_settings.h"
#include "station/retro_check.h"
#include "records/answer_list.h"
#include "station/workstation.h"

namespace talum {

// The fixed texts of the order road.
inline constexpr std::string_view kAllowanceReached = "Вы создали максимально возможное кол-во ЗАКАЗОВ";
inline constexpr std::string_view kNoFreeCopies = "Для Вас нет свободных/доступных экземпляров данного издания";
inline constexpr std::string_view kOrderExists = "заказ уже существует";
inline constexpr std::string_view kRetroOrder = "ЗАКАЗ ПО РЕТРОФОНДУ";

// Nothing was written, and nothing more is to be said.
inline constexpr int kNothingWritten = -1;

struct OrderRequest {
  AnswerList record;         // the catalogue record (or the retro-fund record)
  std::string database;      // the open catalogue database
  std::string additional;    // issue request or other additional data
  std::string notes;         // UTF-8
  std::string place;         // "code - text"
  bool print = false;        // the print wish, for the order printout
  bool issue_by_issue = true;  // the database's TRUEPERIODIC
};

std::tm LocalTime();

class OrderComposer {
 public:
  explicit OrderComposer(Workstation& workstation, std::function<std::tm()> now = LocalTime);

  // Refuses a reader who may not order (message 155) or who has reached the
  // allowance of unserved orders. True when the order may go on.
  bool MayOrder();

  // The copy information: the InfoForReaderPft format on the record, which
  // carries the reader identifier in field 1002 meanwhile. Empty (after the
  // notice) when STRONGREQUEST asks for a place and none is listed.
  std::optional<std::vector<std::string>> Information(const AnswerList& record, std::string_view database);

  // The record's kind (first TagVid, upper case) is the periodical kind.
  bool IsPeriodical(const AnswerList& record) const;

  // Composes and writes the orders of the request: kNothingWritten, or the
  // number of orders written (their records, with their MFNs, in written()).
  int ComposeAndWrite(const OrderRequest& request);
  // The retro-fund check format (RETROLANDFLC, in the reader database) on the
  // record the worksheet filled; a format error is an error finding.
  CheckFindings CheckRetroRecord(AnswerList& record);
  // Message 156, 157 or 158 with the number; nothing for kNothingWritten.
  void ReportResult(int written);

  const std::vector<AnswerList>& written() const { return written_; }
  const OrderSettings& settings() const { return settings_; }
  // Reads the order keys of the profile again (after a log-in).
  void ReadSettings();

 private:
  struct Item;
  std::string Brief(AnswerList& record, std::string_view database);
  // For each term of `database`'s dictionary whether it has a posting; empty
  // when the exchange failed or the answer lacks terms.
  std::optional<std::vector<bool>> TermsPresent(std::string_view database, const std::vector<std::string>& terms);
  void TellExists(std::string_view code);
  int WriteOne(const OrderRequest& request, const Item& item);
  int WritePeriodical(const OrderRequest& request, const Item& item);
  int Notice(std::string_view text, PromptIcon icon);

  Workstation& workstation_;
  std::function<std::tm()> now_;
  OrderSettings settings_;
  std::vector<AnswerList> written_;
};

}  // namespace talum
