#pragma once
// The dictionary entries of many records gathered for a bulk build (import,
// reindex). Each distinct term is kept once in one buffer and numbered; a posting
// names its term by that number and its record by the record's place in the batch,
// so gathering a record's terms allocates nothing once the buffers have grown.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/posting_segments.h"

namespace talum {

// Receives the terms the indexing makes from a record.
class TermSink {
 public:
  virtual ~TermSink() = default;
  virtual void AddTerm(std::string_view term, int32_t tag, int32_t occ, int32_t pos) = 0;
};

class TermBatch final : public TermSink {
 public:
  // Starts the terms of the next record; records are numbered from 0 in this order.
  void NextRecord();
  // Adds a term of the current record (an empty term is ignored).
  void AddTerm(std::string_view term, int32_t tag, int32_t occ, int32_t pos) override;
  void Clear();

  size_t RecordCount() const { return record_starts_.size(); }
  size_t TermCount() const { return term_starts_.size(); }
  size_t PostingCount() const { return postings_.size(); }
  std::string_view Term(uint32_t number) const {
    return std::string_view(text_).substr(term_starts_[number], term_lengths_[number]);
  }

  // The postings grouped by term: term numbers in ascending byte order of their
  // terms, and for each its postings (the record's number in place of the MFN) in
  // the order they were added, record by record.
  struct Grouped {
    std::vector<uint32_t> order;     // term numbers, sorted by term
    std::vector<uint32_t> starts;    // by term number: first posting in postings
    std::vector<Posting> postings;   // grouped by term number
  };
  void Group(Grouped& out) const;

  // The term numbers of record `record` (in the order added, repeats included).
  template <typename Fn>
  void ForEachTermOf(size_t record, Fn&& fn) const {
    const size_t end = record + 1 < record_starts_.size() ? record_starts_[record + 1]
                                                          : postings_.size();
    for (size_t i = record_starts_[record]; i < end; ++i) fn(postings_[i].term);
  }

 private:
  struct Entry {
    uint32_t term;
    int32_t tag;
    int32_t occ;
    int32_t pos;
  };
  uint32_t Intern(std::string_view term);
  void Grow();

  std::string text_;                    // every distinct term, back to back
  std::vector<uint32_t> term_starts_;   // by term number
  std::vector<uint32_t> term_lengths_;  // by term number
  std::vector<uint64_t> term_hashes_;   // by term number
  std::vector<uint32_t> slots_;         // open addressing: term number + 1, 0 when free
  std::vector<uint32_t> record_starts_;  // by record: its first entry in postings_
  std::vector<Entry> postings_;
};

}  // namespace talum
