#pragma once
// The clients registered with command A and not yet unregistered with B: a client
// is its number and its address (ClientKey). A registration lapses when the client
// sends nothing for the registration time; the server holds at most a set number
// of them. The network side asks whether an address holds one, to keep a share of
// the connections for registered workstations. Thread-safe.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace talum {

class ClientRegistry {
 public:
  using Clock = std::chrono::steady_clock;

  ClientRegistry(size_t capacity, std::chrono::seconds idle_time)
      : capacity_(capacity), idle_time_(idle_time) {}

  // Registers the client `key` of `address`, or renews its registration. Returns 0,
  // or -3338 when the server already holds as many live registrations as it may.
  int Register(const std::string& key, const std::string& address);
  // Ends the client's registration; false when it held none.
  bool Unregister(const std::string& key);
  // Renews the client's registration when it holds one.
  void Touch(const std::string& key);
  // Whether some client of the address holds a live registration.
  bool HasRegistration(const std::string& address);

 private:
  struct Entry {
    std::string address;
    Clock::time_point last_seen;
  };
  // Drops the registrations that lapsed; the caller holds the mutex.
  void DropLapsed(Clock::time_point now);
  void Erase(std::map<std::string, Entry>::iterator it);

  const size_t capacity_;
  const std::chrono::seconds idle_time_;
  std::mutex mutex_;
  std::map<std::string, Entry> clients_;       // by ClientKey
  std::map<std::string, size_t> by_address_;  // live registrations per address
  Clock::time_point last_sweep_{};
};

}  // namespace talum
