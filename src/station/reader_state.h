#pragma once
// The reader of the visit: who logged in at the workstation, when, and whether
// the reader may order. Set by the reader registration, read by the order and
// reader-information windows; the identifier is the key of every order.

#include <ctime>
#include <string>

#include "records/answer_list.h"

namespace talum {

struct ReaderState {
  std::string identifier;   // as typed, UTF-8; empty before the first log-in
  std::string description;  // first line of the brief format on the reader record
  std::string stamp;        // log-in time, "yymmddhhnnss"
  bool may_order = false;
  AnswerList record;        // the reader record of the last successful check
};

// "yymmddhhnnss" of a local time.
std::string LogInStamp(const std::tm& time);

}  // namespace talum
