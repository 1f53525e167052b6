#pragma once
// The work one request may do, shared by all its parts: postings read, records
// read or formatted, and time. A handler spends from it as it goes and stops with
// -7 (kCodeWorkBudgetSpent) when it is spent, so that no request holds a worker
// longer than the budget allows, however many terms, records or formats it names.

#include <chrono>
#include <cstddef>

#include "server/server_limits.h"

namespace talum {

class WorkBudget {
 public:
  using Clock = std::chrono::steady_clock;

  // The budget of ServerLimits, its time counted from now.
  explicit WorkBudget(const ServerLimits& limits = ServerLimits())
      : postings_left_(limits.work_postings), records_left_(limits.work_records),
        deadline_(Clock::now() + limits.work_time) {}

  // How many postings may still be read.
  size_t PostingsLeft() const { return postings_left_; }
  // Counts `count` postings read; false when that is more than were left or the
  // time is up (the budget is then spent).
  bool SpendPostings(size_t count) {
    if (count > postings_left_) {
      postings_left_ = 0;
      spent_ = true;
    } else {
      postings_left_ -= count;
    }
    return !Spent();
  }
  // Counts one record read or formatted; false when none was left or the time is up.
  bool SpendRecord() {
    if (records_left_ == 0) spent_ = true;
    else --records_left_;
    return !Spent();
  }
  // True once a count ran out or the time is up.
  bool Spent() {
    if (!spent_ && Clock::now() >= deadline_) spent_ = true;
    return spent_;
  }

 private:
  size_t postings_left_;
  size_t records_left_;
  Clock::time_point deadline_;
  bool spent_ = false;
};

}  // namespace talum
