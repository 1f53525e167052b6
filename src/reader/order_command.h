#pragma once
// What the main window asks of the reader services when the reader orders: the
// order command on the record shown, and the retro-fund command. The main window
// knows the order road only through this.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"

namespace talum {

// The caption of the retro-fund command (and of its worksheet).
inline constexpr std::string_view kRetroOrderCommand = "Заказ по РЕТРОФОНДУ";

// Prints the orders just written (the records as written, with their MFNs) when
// the reader wished them printed.
using OrderPrintout = std::function<void(const std::vector<AnswerList>& orders)>;

enum class OrderOutcome {
  kDone,      // ordered, refused or abandoned; nothing more to do
  kNewLogIn,  // the reader did not confirm the identity: a new log-in starts
};

class OrderCommand {
 public:
  virtual ~OrderCommand() = default;

  // The record shown in `database`, whose settings order periodicals issue by
  // issue when `issue_by_issue` (TRUEPERIODIC).
  virtual OrderOutcome Order(const AnswerList& record, const std::string& database, bool issue_by_issue) = 0;
  // The retro-fund order: the reader describes in a worksheet an item the
  // catalogue lacks; the order names `database`, the one open.
  virtual void OrderRetro(const std::string& database) = 0;
  // After a log-in: the profile's order keys.
  virtual void ApplyProfile() = 0;
  // What prints the orders of a reader who wished a printout; without it
  // nothing is printed.
  virtual void SetPrintout(OrderPrintout printout) = 0;
};

}  // namespace talum
