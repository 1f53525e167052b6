/*
 * Keeps one answer's bytes as they arrive: a transport takes room from WriteSpace, reads into it
 * and passes the count to Commit, whose true result means reading should stop; Append does both
 * steps for bytes already received elsewhere. Reset starts each answer.
 */
#include "net/answer_buffer.h"

#include <algorithm>
#include <cstring>

#include "net/protocol.h"

namespace talum {

void AnswerBuffer::Reset(bool gateway) {
  gateway_ = gateway;
  size_ = 0;
  if (capacity_ > kKeptCapacity) {
    data_.reset();
    capacity_ = 0;
  }
}

std::span<char> AnswerBuffer::WriteSpace(size_t at_least) {
  if (capacity_ - size_ < at_least) {
    // Doubling, but not past the largest answer and one read: that read tells an
    // answer that is too long.
    const size_t wanted = std::max(
        size_ + at_least, std::min(std::max(capacity_ * 2, kReadChunk), kMaxAnswerBytes + kReadChunk));
    auto grown = std::make_unique_for_overwrite<char[]>(wanted);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = wanted;
  }
  return {data_.get() + size_, capacity_ - size_};
}

bool AnswerBuffer::Commit(size_t count) {
  // The count is clamped to the free room, so an oversized count cannot push size_ past capacity_.
  size_ += std::min(count, capacity_ - size_);
  if (Overflowed()) return true;
  return gateway_ && size_ > kGatewayEndMarker.size() && View().ends_with(kGatewayEndMarker);
}

bool AnswerBuffer::Append(std::string_view bytes) {
  std::span<char> space = WriteSpace(bytes.size());
  if (!bytes.empty()) std::memcpy(space.data(), bytes.data(), bytes.size());
  return Commit(bytes.size());
}

}  // namespace talum
