#pragma once
// Slows repeated failed log-ins from one address: the first few are answered at
// once, each further one is held back, twice as long as the one before, up to a
// maximum. An address is forgotten when it has not failed for the window. The
// delay falls on the failing address only: a user logging in rightly from another
// address is never slowed, and a right password is never held back. Thread-safe.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "server/server_limits.h"

namespace talum {

class LoginGuard {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LoginGuard(const ServerLimits& limits) : limits_(limits) {}

  // Counts a failed log-in of the address; returns how long its answer is held back.
  std::chrono::milliseconds Failed(const std::string& address);

 private:
  // Addresses tracked at once; beyond that, new ones share one entry.
  static constexpr size_t kMaxAddresses = 65536;
  struct Failures {
    int count = 0;
    Clock::time_point last;
  };

  const ServerLimits& limits_;
  std::mutex mutex_;
  std::map<std::string, Failures> failures_;
};

}  // namespace talum
