/*
 * Tracks registrations in two maps that must stay in step. clients_ is keyed by client key and
 * holds each client's address and last activity; by_address_ counts live registrations per
 * address. Erase is the only removal path, and it updates both maps. Lapsed entries are swept when
 * the registry is full, and by HasRegistration at most once per sweep interval.
 */
#include "server/client_registry.h"

#include "net/return_codes.h"

namespace talum {
namespace {

constexpr std::chrono::seconds kSweepInterval{60};

}  // namespace

void ClientRegistry::Erase(std::map<std::string, Entry>::iterator it) {
  // An address's count is removed when it reaches zero, so contains() in HasRegistration means at
  // least one registration remains.
  const auto count = by_address_.find(it->second.address);
  if (count != by_address_.end() && --count->second == 0) by_address_.erase(count);
  clients_.erase(it);
}

void ClientRegistry::DropLapsed(Clock::time_point now) {
  last_sweep_ = now;
  for (auto it = clients_.begin(); it != clients_.end();) {
    // The successor is taken before Erase invalidates the current iterator.
    const auto next = std::next(it);
    if (now - it->second.last_seen > idle_time_) Erase(it);
    it = next;
  }
}

int ClientRegistry::Register(const std::string& key, const std::string& address) {
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(mutex_);
  const auto it = clients_.find(key);
  if (it != clients_.end()) {
    it->second.last_seen = now;
    return 0;
  }
  // A sweep happens only when the registry is full, so a new client is refused only if no lapsed
  // entry can be freed.
  if (clients_.size() >= capacity_) DropLapsed(now);
  if (clients_.size() >= capacity_) return kCodeClientLimit;
  clients_.emplace(key, Entry{address, now});
  ++by_address_[address];
  return 0;
}

bool ClientRegistry::Unregister(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto it = clients_.find(key);
  if (it == clients_.end()) return false;
  Erase(it);
  return true;
}

void ClientRegistry::Touch(const std::string& key) {
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(mutex_);
  const auto it = clients_.find(key);
  if (it != clients_.end()) it->second.last_seen = now;
}

bool ClientRegistry::HasRegistration(const std::string& address) {
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(mutex_);
  // Between sweeps, a registration that has lapsed less than a minute ago still counts for its
  // address.
  if (now - last_sweep_ > kSweepInterval) DropLapsed(now);
  return by_address_.contains(address);
}

}  // namespace talum
