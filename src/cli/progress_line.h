#pragma once
// The progress of a long command on standard error, when that is a terminal.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <string_view>

namespace talum {

// The progress line on a terminal: rewritten in place, at most a few times a second.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, std::string_view command)
      : err_(err), command_(command), shown_(&err == &std::cerr && ::isatty(STDERR_FILENO)) {}

  bool operator()(int64_t fetched, int64_t expected) {
    if (!shown_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return true;
    last_ = now;
    err_ << "\rtalum " << command_ << ": " << fetched;
    if (expected > 0) err_ << " of " << expected;
    err_ << " records";
    if (expected > 0) err_ << " (" << std::min<int64_t>(100, fetched * 100 / expected) << "%)";
    err_ << "\x1b[K" << std::flush;
    drawn_ = true;
    return true;
  }

  void Clear() {
    if (drawn_) err_ << "\r\x1b[K" << std::flush;
  }

 private:
  std::ostream& err_;
  std::string_view command_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace talum
