/*
 * Limits how many pool jobs one address runs at once. Submit either counts a job against its
 * address and posts it, or queues it when the count has reached share_. A finished job, under the
 * mutex, hands its slot to the address's oldest waiting job, or lowers the count and erases the
 * entry at zero.
 */
#include "server/request_queue.h"

#include <algorithm>

#include <asio/post.hpp>

namespace talum {

RequestQueue::RequestQueue(size_t workers)
    : pool_(std::max<size_t>(workers, 1)), share_(std::max<size_t>(workers / 2, 1)) {}

RequestQueue::~RequestQueue() {
  Stop();
  pool_.join();
}

void RequestQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Waiting jobs are dropped; running counts are left as they are.
    for (auto& [address, entry] : addresses_) entry.waiting.clear();
  }
  pool_.stop();
}

void RequestQueue::Submit(const std::string& address, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    Address& entry = addresses_[address];
    if (entry.running >= share_) {
      entry.waiting.push_back(std::move(job));
      return;
    }
    ++entry.running;
  }
  Start(address, std::move(job));
}

void RequestQueue::Start(const std::string& address, std::function<void()> job) {
  asio::post(pool_, [this, address, job = std::move(job)]() mutable {
    try {
      job();
    } catch (...) {
      // A job reports its own failures; nothing may end a worker.
    }
    std::function<void()> next;
    {
      std::lock_guard lock(mutex_);
      const auto it = addresses_.find(address);
      if (it == addresses_.end()) return;
      if (it->second.waiting.empty()) {
        if (--it->second.running == 0) addresses_.erase(it);
        return;
      }
      next = std::move(it->second.waiting.front());
      it->second.waiting.pop_front();
    }
    // The slot passes straight on, so the address's running count stays unchanged.
    Start(address, std::move(next));
  });
}

}  // namespace talum
