#include "server/term_batch.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace talum {
namespace {

// A fast hash of short byte strings, eight bytes at a time.
uint64_t HashOf(std::string_view bytes) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t hash = bytes.size() * kMultiplier;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t chunk;
    std::memcpy(&chunk, bytes.data() + i, 8);
    hash = (hash ^ chunk) * kMultiplier;
    hash ^= hash >> 29;
  }
  if (i < bytes.size()) {
    uint64_t chunk = 0;
    std::memcpy(&chunk, bytes.data() + i, bytes.size() - i);
    hash = (hash ^ chunk) * kMultiplier;
    hash ^= hash >> 29;
  }
  return hash * kMultiplier;
}

}  // namespace

void TermBatch::NextRecord() { record_starts_.push_back(static_cast<uint32_t>(postings_.size())); }

void TermBatch::AddTerm(std::string_view term, int32_t tag, int32_t occ, int32_t pos) {
  if (term.empty()) return;
  if (record_starts_.empty()) NextRecord();
  postings_.push_back({Intern(term), tag, occ, pos});
}

void TermBatch::Clear() {
  text_.clear();
  term_starts_.clear();
  term_lengths_.clear();
  term_hashes_.clear();
  std::fill(slots_.begin(), slots_.end(), 0);
  record_starts_.clear();
  postings_.clear();
}

uint32_t TermBatch::Intern(std::string_view term) {
  if (2 * (term_starts_.size() + 1) > slots_.size()) Grow();
  const uint64_t hash = HashOf(term);
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t held = slots_[slot];
    if (held == 0) {
      const auto number = static_cast<uint32_t>(term_starts_.size());
      slots_[slot] = number + 1;
      term_starts_.push_back(static_cast<uint32_t>(text_.size()));
      term_lengths_.push_back(static_cast<uint32_t>(term.size()));
      term_hashes_.push_back(hash);
      text_.append(term);
      return number;
    }
    if (term_hashes_[held - 1] == hash && Term(held - 1) == term) return held - 1;
  }
}

// Doubles the slot table and places every term again.
void TermBatch::Grow() {
  slots_.assign(std::max<size_t>(1024, 2 * slots_.size()), 0);
  const size_t mask = slots_.size() - 1;
  for (uint32_t number = 0; number < term_hashes_.size(); ++number) {
    size_t slot = term_hashes_[number] & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = number + 1;
  }
}

void TermBatch::Group(Grouped& out) const {
  const size_t terms = TermCount();
  // A counting sort by term number keeps each term's postings in record order.
  out.starts.assign(terms + 1, 0);
  for (const Entry& entry : postings_) ++out.starts[entry.term + 1];
  for (size_t t = 0; t < terms; ++t) out.starts[t + 1] += out.starts[t];
  std::vector<uint32_t> next(out.starts.begin(), out.starts.end() - 1);
  out.postings.resize(postings_.size());
  for (size_t record = 0; record < record_starts_.size(); ++record) {
    const size_t end =
        record + 1 < record_starts_.size() ? record_starts_[record + 1] : postings_.size();
    for (size_t i = record_starts_[record]; i < end; ++i) {
      const Entry& entry = postings_[i];
      out.postings[next[entry.term]++] = {static_cast<int32_t>(record), entry.tag, entry.occ,
                                          entry.pos};
    }
  }
  out.order.resize(terms);
  std::iota(out.order.begin(), out.order.end(), 0u);
  std::sort(out.order.begin(), out.order.end(),
            [this](uint32_t a, uint32_t b) { return Term(a) < Term(b); });
}

}  // namespace talum
