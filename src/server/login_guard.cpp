/*
 * Counts failed log-ins per address in one map under mutex_. A count restarts once its last
 * failure is older than the window, and the failures beyond the free ones become a delay that
 * doubles each time, up to the maximum.
 */
#include "server/login_guard.h"

#include <algorithm>

namespace talum {
namespace {

constexpr std::string_view kSharedEntry = "*";
constexpr int kMaxDoublings = 30;

}  // namespace

std::chrono::milliseconds LoginGuard::Failed(const std::string& address) {
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(mutex_);
  auto it = failures_.find(address);
  if (it == failures_.end()) {
    if (failures_.size() >= kMaxAddresses) {
      std::erase_if(failures_, [&](const auto& item) {
        return now - item.second.last > limits_.login_failure_window;
      });
    }
    // If pruning left the map full, the address uses the shared "*" entry, so the map stops
    // growing.
    const std::string key = failures_.size() >= kMaxAddresses ? std::string(kSharedEntry) : address;
    it = failures_.try_emplace(key).first;
  }
  Failures& entry = it->second;
  if (now - entry.last > limits_.login_failure_window) entry.count = 0;
  entry.last = now;
  ++entry.count;
  const int over = entry.count - limits_.free_login_failures;
  if (over <= 0) return std::chrono::milliseconds(0);
  std::chrono::milliseconds delay = limits_.login_delay;
  // Example: with free_login_failures 3, the fifth failure gives over 2 and one doubling, so the
  // delay is twice login_delay.
  for (int i = 1; i < over && i <= kMaxDoublings && delay < limits_.max_login_delay; ++i) delay *= 2;
  return std::min(delay, limits_.max_login_delay);
}

}  // namespace talum
