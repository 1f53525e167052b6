/*
 * Collects the dictionary entries of a batch of records and turns them into sorted,
 * segment-encoded postings. AddTerm interns each term into one text buffer through an
 * open-addressing table and appends an entry that names the term by number and the record by its
 * place in the batch. Prepare then runs Group (a counting sort by term), puts MFNs in place of
 * record places, walks the terms in text order to sort, deduplicate and encode each one's
 * postings, and lists the distinct terms of each record. Clear empties every buffer but keeps the
 * size of the slot table for the next batch.
 */
#include "server/term_batch.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace talum {
namespace {

// A fast hash of short byte strings, eight bytes at a time.
uint64_t HashOf(std::string_view bytes) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  // Seeding with the length keeps apart terms that differ only in trailing zero bytes, which the
  // zero-padded tail chunk alone would mix up.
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
    // The last 1 to 7 bytes go into a zeroed chunk; a 10-byte term hashes one full chunk, then a
    // chunk of 2 bytes.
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
  // A term added before any NextRecord call opens record 0 itself.
  if (record_starts_.empty()) NextRecord();
  postings_.push_back({Intern(term), tag, occ, pos});
}

void TermBatch::Clear() {
  text_.clear();
  term_starts_.clear();
  term_lengths_.clear();
  term_hashes_.clear();
  // The table keeps its size and is only zeroed, so Grow runs again only once the terms outgrow
  // it.
  std::fill(slots_.begin(), slots_.end(), 0);
  record_starts_.clear();
  postings_.clear();
  ClearPrepared();
}

void TermBatch::ClearPrepared() {
  prepared_.terms.clear();
  prepared_.segments.clear();
  prepared_.blobs.clear();
  prepared_.mfns.clear();
  prepared_.record_starts.clear();
  prepared_.record_terms.clear();
}

uint32_t TermBatch::Intern(std::string_view term) {
  // Keeps the table at most half full, so the probe loop always meets a free slot. The first call,
  // on an empty table, grows it to 1024 slots; doubling from there keeps the size a power of two,
  // which the mask needs.
  if (2 * (term_starts_.size() + 1) > slots_.size()) Grow();
  const uint64_t hash = HashOf(term);
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t held = slots_[slot];
    if (held == 0) {
      const auto number = static_cast<uint32_t>(term_starts_.size());
      // Slots hold number + 1 so that 0 can mean free.
      slots_[slot] = number + 1;
      term_starts_.push_back(static_cast<uint32_t>(text_.size()));
      term_lengths_.push_back(static_cast<uint32_t>(term.size()));
      term_hashes_.push_back(hash);
      text_.append(term);
      return number;
    }
    // The stored hash is compared first, so most collisions cost no string comparison.
    if (term_hashes_[held - 1] == hash && Term(held - 1) == term) return held - 1;
  }
}

// Doubles the slot table and places every term again.
void TermBatch::Grow() {
  // Places terms again from their stored hashes without hashing their text anew.
  slots_.assign(std::max<size_t>(1024, 2 * slots_.size()), 0);
  const size_t mask = slots_.size() - 1;
  for (uint32_t number = 0; number < term_hashes_.size(); ++number) {
    size_t slot = term_hashes_[number] & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = number + 1;
  }
}

void TermBatch::Group() {
  const size_t terms = TermCount();
  group_starts_.assign(terms + 1, 0);
  // Counts land one place ahead, and the running sum turns them into starts: counts 2 and 1 for
  // terms 0 and 1 give starts 0, 2, 3.
  for (const Entry& entry : postings_) ++group_starts_[entry.term + 1];
  for (size_t t = 0; t < terms; ++t) group_starts_[t + 1] += group_starts_[t];
  std::vector<uint32_t> next(group_starts_.begin(), group_starts_.end() - 1);
  grouped_.resize(postings_.size());
  for (size_t record = 0; record < record_starts_.size(); ++record) {
    for (size_t i = record_starts_[record], end = RecordEnd(record); i < end; ++i) {
      const Entry& entry = postings_[i];
      // The record's place fills the mfn field for now; Prepare swaps it for the MFN.
      grouped_[next[entry.term]++] = {static_cast<int32_t>(record), entry.tag, entry.occ,
                                      entry.pos};
    }
  }
}

bool TermBatch::Prepare(std::span<const int32_t> mfns) {
  ClearPrepared();
  // More MFNs than records is accepted; the extra records get empty term lists.
  if (RecordCount() > mfns.size()) return false;
  bool any_skipped = false;
  int32_t last_mfn = 0;
  for (const int32_t mfn : mfns) {
    if (mfn == 0) {
      any_skipped = true;
      continue;
    }
    // Starting from 0, the first nonzero MFN must be positive, and every later one must be greater
    // than the one before it.
    if (mfn <= last_mfn) return false;
    last_mfn = mfn;
  }

  Prepared& out = prepared_;
  out.mfns.assign(mfns.begin(), mfns.end());
  Group();
  std::vector<uint32_t> order(TermCount());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [this](uint32_t a, uint32_t b) { return Term(a) < Term(b); });
  for (const uint32_t term : order) {
    Posting* const first = grouped_.data() + group_starts_[term];
    Posting* last = grouped_.data() + group_starts_[term + 1];
    // MFNs ascend with record places, so the postings stay in MFN order across records.
    for (Posting* p = first; p != last; ++p) p->mfn = mfns[p->mfn];
    if (any_skipped) {
      // Drops the postings of records whose MFN is 0, keeping the rest in order.
      last = std::remove_if(first, last, [](const Posting& p) { return p.mfn == 0; });
    }
    if (first == last) continue;
    // Records come in MFN order; the postings of one record may need ordering.
    int64_t records = 0;
    for (Posting* run = first; run != last; ++records) {
      Posting* run_end = run + 1;
      while (run_end != last && run_end->mfn == run->mfn) ++run_end;
      if (!std::is_sorted(run, run_end)) std::sort(run, run_end);
      run = run_end;
    }
    // Drops identical postings that are adjacent once sorted; each record keeps at least one, so
    // the count of records made above still holds.
    last = std::unique(first, last);
    const auto count = static_cast<size_t>(last - first);
    const auto first_segment = static_cast<uint32_t>(out.segments.size());
    for (size_t start = 0, end; start < count; start = end) {
      end = SegmentEnd(first, count, start);
      const size_t offset = out.blobs.size();
      EncodeSegment(first + start, end - start, out.blobs);
      out.segments.push_back({first[start].mfn, static_cast<uint32_t>(offset),
                              static_cast<uint32_t>(out.blobs.size() - offset)});
    }
    // Reached only when postings remain, so a term whose postings were all dropped gets no entry.
    out.terms.push_back({term, records, first_segment, static_cast<uint32_t>(out.segments.size())});
  }

  // The distinct terms of each record: a term is taken at its first entry in it.
  std::vector<size_t> last_record(TermCount(), SIZE_MAX);
  for (size_t record = 0; record < mfns.size(); ++record) {
    out.record_starts.push_back(static_cast<uint32_t>(out.record_terms.size()));
    // Skipped records and records beyond the batch still get a start, so the starts run to
    // mfns.size() + 1 entries.
    if (mfns[record] == 0 || record >= RecordCount()) continue;
    for (size_t i = record_starts_[record], end = RecordEnd(record); i < end; ++i) {
      const uint32_t term = postings_[i].term;
      if (last_record[term] == record) continue;
      last_record[term] = record;
      out.record_terms.push_back(term);
    }
  }
  out.record_starts.push_back(static_cast<uint32_t>(out.record_terms.size()));
  return true;
}

}  // namespace talum
