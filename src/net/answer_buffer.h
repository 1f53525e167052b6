#pragma once
// The receive buffer of one exchange: the bytes of the answer as they arrive.
// A transport asks for space, reads into it and commits what it read; the buffer
// says when a gateway answer is complete (it ends with the gateway's end marker),
// so every transport ends answers by the same rule. Memory grows with the answer
// (doubling) and is given back when an answer was very large. An answer longer
// than kMaxAnswerBytes is not kept: the buffer reports it complete and
// overflowed, and the exchange fails as an answer that failed its checks.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace talum {

// The largest answer a client takes: well above the largest the workstation asks
// for (a group of records fetched whole, a long formatted list) and four times the
// server's default answer budget.
constexpr size_t kMaxAnswerBytes = size_t{256} << 20;

class AnswerBuffer {
 public:
  // Capacity kept between exchanges; a larger buffer is freed by Reset.
  static constexpr size_t kKeptCapacity = size_t{4} << 20;

  // Empties the buffer for a new answer; `gateway` turns on the end-marker rule.
  void Reset(bool gateway);
  // Room for at least `at_least` more bytes after the data (never more than one
  // read beyond kMaxAnswerBytes).
  std::span<char> WriteSpace(size_t at_least);
  // Adds `count` bytes written into the last WriteSpace; true when the answer is
  // complete (gateway mode: the data, longer than the marker, ends with it) or
  // overflowed: nothing more is to be read.
  bool Commit(size_t count);
  // Copies bytes in (for transports that receive into their own buffers).
  bool Append(std::string_view bytes);

  std::string_view View() const { return {data_.get(), size_}; }
  size_t Size() const { return size_; }
  // Whether the answer grew beyond kMaxAnswerBytes; what it holds is then no answer.
  bool Overflowed() const { return size_ > kMaxAnswerBytes; }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool gateway_ = false;
};

}  // namespace talum
