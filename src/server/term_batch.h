#pragma once
// The dictionary entries of many records gathered for a bulk build (import,
// reindex). Each distinct term is kept once in one buffer and numbered; a posting
// names its term by that number and its record by the record's place in the batch,
// so gathering a record's terms allocates nothing once the buffers have grown.

#include <cstdint>
#include <span>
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

  // Readies the batch for storing, after its last term (on any thread, as the batch
  // is not shared): record i gets the MFN mfns[i]
  // (0: it keeps no postings); the postings of each term are ordered, counted and
  // encoded as segments, and the distinct terms of each record listed. False when
  // the MFNs do not ascend or are fewer than the records.
  bool Prepare(std::span<const int32_t> mfns);

  struct Prepared {
    struct Term {
      uint32_t number;         // the term (see Term())
      int64_t records;         // records holding it
      uint32_t first_segment;  // its segments, from here
      uint32_t end_segment;    // to here
    };
    struct Segment {
      int32_t first_mfn;
      uint32_t offset;  // of its blob in blobs
      uint32_t size;
    };
    std::vector<Term> terms;        // in ascending byte order of their text
    std::vector<Segment> segments;  // each term's in MFN order
    std::string blobs;              // the segment blobs, back to back
    std::vector<int32_t> mfns;      // by record
    std::vector<uint32_t> record_starts;  // by record (and one more): into record_terms
    std::vector<uint32_t> record_terms;   // the distinct term numbers of each record
  };
  // What Prepare made.
  const Prepared& Ready() const { return prepared_; }
  std::string_view Blob(const Prepared::Segment& segment) const {
    return std::string_view(prepared_.blobs).substr(segment.offset, segment.size);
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
  size_t RecordEnd(size_t record) const {
    return record + 1 < record_starts_.size() ? record_starts_[record + 1] : postings_.size();
  }
  // Groups the postings by term number (counting sort: each term's postings stay in
  // record order), the record's number in place of the MFN.
  void Group();
  void ClearPrepared();

  std::string text_;                    // every distinct term, back to back
  std::vector<uint32_t> term_starts_;   // by term number
  std::vector<uint32_t> term_lengths_;  // by term number
  std::vector<uint64_t> term_hashes_;   // by term number
  std::vector<uint32_t> slots_;         // open addressing: term number + 1, 0 when free
  std::vector<uint32_t> record_starts_;  // by record: its first entry in postings_
  std::vector<Entry> postings_;
  std::vector<uint32_t> group_starts_;  // by term number: its first posting in grouped_
  std::vector<Posting> grouped_;
  Prepared prepared_;
};

}  // namespace talum
