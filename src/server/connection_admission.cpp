/*
 * Counts open connections in total and per address, and pending request bytes, all under one
 * mutex. Each successful Admit must be paired with one Leave for the same address, and each
 * successful HoldBytes with a ReleaseBytes of the same size.
 */
#include "server/connection_admission.h"

#include <algorithm>

namespace talum {

bool ConnectionAdmission::Admit(const std::string& address) {
  // Asked before the lock: the registry has its own.
  const bool registered = clients_.HasRegistration(address);
  std::lock_guard lock(mutex_);
  if (open_ >= limits_.connections) return false;
  // With 100 connections and 10 kept for registered clients, an address without a registration is
  // refused once 90 are open.
  if (!registered && open_ >= limits_.connections - limits_.registered_connections) return false;
  size_t& from_address = per_address_[address];
  if (from_address >= limits_.connections_per_address) return false;
  ++from_address;
  ++open_;
  return true;
}

void ConnectionAdmission::Leave(const std::string& address) {
  std::lock_guard lock(mutex_);
  const auto it = per_address_.find(address);
  // Leave for an address with no open place changes nothing, so open_ cannot drop below the places
  // actually taken.
  if (it == per_address_.end()) return;
  --open_;
  if (--it->second == 0) per_address_.erase(it);
}

bool ConnectionAdmission::HoldBytes(size_t bytes) {
  std::lock_guard lock(mutex_);
  // The check is written as a subtraction from the limit rather than as an addition, which avoids
  // overflowing held_bytes_ + bytes.
  if (bytes > limits_.pending_request_bytes - held_bytes_) return false;
  held_bytes_ += bytes;
  return true;
}

void ConnectionAdmission::ReleaseBytes(size_t bytes) {
  std::lock_guard lock(mutex_);
  held_bytes_ -= std::min(bytes, held_bytes_);
}

}  // namespace talum
