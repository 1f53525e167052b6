#pragma once
// Runs the work of requests (checking a header, handling a request) on a pool of
// workers apart from the threads that accept, read and write, so that connections
// are served while requests work. One address has at most half the workers at
// once; its further requests wait their turn in order, so that a peer sending
// many costly requests cannot hold every worker. Thread-safe.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <asio/thread_pool.hpp>

namespace talum {

class RequestQueue {
 public:
  explicit RequestQueue(size_t workers);
  // Waits for the work under way; work still waiting is dropped.
  ~RequestQueue();

  // Runs job on a worker now, or once the address's earlier jobs leave room.
  void Submit(const std::string& address, std::function<void()> job);
  // Stops taking work; the workers end after the jobs under way.
  void Stop();

 private:
  struct Address {
    size_t running = 0;
    std::deque<std::function<void()>> waiting;
  };
  // Posts the job; when it is done, the address's next waiting job takes its place.
  void Start(const std::string& address, std::function<void()> job);

  asio::thread_pool pool_;
  const size_t share_;
  std::mutex mutex_;
  std::map<std::string, Address> addresses_;
};

}  // namespace talum
