#pragma once
// What the open connections may take from talumd: places and memory. A new
// connection gets a place unless the server holds its maximum, its address holds
// its share, or only the places kept for registered workstations are left and its
// address holds no registration; it is then closed at once. The bytes of requests
// not yet complete are held within one total, so that many slow senders cannot
// take the server's memory. Thread-safe.

#include <map>
#include <mutex>
#include <string>

#include "server/client_registry.h"
#include "server/server_limits.h"

namespace talum {

class ConnectionAdmission {
 public:
  ConnectionAdmission(const ServerLimits& limits, ClientRegistry& clients)
      : limits_(limits), clients_(clients) {}

  // Takes a place for a connection from the address; false when it is to be closed.
  bool Admit(const std::string& address);
  // Gives the place of a connection from the address back.
  void Leave(const std::string& address);
  // Takes `bytes` more for an unfinished request; false, with nothing taken, when
  // that would pass the total.
  bool HoldBytes(size_t bytes);
  void ReleaseBytes(size_t bytes);

 private:
  const ServerLimits& limits_;
  ClientRegistry& clients_;
  std::mutex mutex_;
  size_t open_ = 0;
  std::map<std::string, size_t> per_address_;
  size_t held_bytes_ = 0;
};

}  // namespace talum
