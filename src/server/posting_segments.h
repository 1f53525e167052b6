#pragma once
// The postings of the dictionary, kept per term in segments: rows (term, first MFN)
// holding a sorted array of postings. A term's postings are read with a few rows
// whatever their number, and a record's write rewrites one small segment per term.
// All postings of one record for one term stay in one segment.
//
// A segment blob is the number of its postings (in 7-bit groups), a byte giving the
// width of each field (1 to 4 bytes), and then per posting its MFN, tag, occurrence
// and position as differences from the posting before, zigzag-coded (0, -1, 1, -2
// ... as 0, 1, 2, 3 ...), each in its width: most postings take five bytes, and a
// segment is read without a test per byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/sqlite_statement.h"

namespace talum {

struct Posting {
  int32_t mfn = 0;
  int32_t tag = 0;
  int32_t occ = 0;
  int32_t pos = 0;
  auto operator<=>(const Posting&) const = default;
};

constexpr size_t kSegmentPostings = 1024;  // a segment is split beyond twice this

class PostingSegments {
 public:
  bool Prepare(SqliteDb& db);
  // Adds the postings of one record (all with the same MFN, sorted) to a term.
  bool Add(int64_t term_id, const std::vector<Posting>& postings);
  // Writes a segment blob made by EncodeSegment of postings of records newer than
  // any the term holds, starting at first_mfn (bulk import).
  bool PutEncoded(int64_t term_id, int32_t first_mfn, std::string_view blob);
  // Removes every posting of the record from the term.
  bool Remove(int64_t term_id, int32_t mfn);
  // Appends the term's postings, sorted. Returns 0, or -7 beyond `limit`.
  int Read(int64_t term_id, std::vector<Posting>& out, size_t limit);

 private:
  bool Put(int64_t term_id, int32_t first_mfn, const Posting* postings, size_t count);
  bool Delete(int64_t term_id, int32_t first_mfn);
  // Writes a segment, split at record boundaries when it grew too long.
  bool PutSplit(int64_t term_id, const Posting* postings, size_t count);

  SqliteStatement read_all_, find_, first_, put_, delete_;
  std::string encoded_;  // the blob being written
};

// The end of the segment that starts at postings[start] when a term's sorted
// postings are cut into segments: about kSegmentPostings each, never between the
// postings of one record.
size_t SegmentEnd(const Posting* postings, size_t count, size_t start);
// Appends postings as a segment blob to out.
void EncodeSegment(const Posting* postings, size_t count, std::string& out);
// The number of postings a segment blob holds.
size_t SegmentSize(std::string_view blob);
// Appends the postings held in a segment blob; a blob cut short gives the whole
// postings before the cut.
void AppendSegment(std::string_view blob, std::vector<Posting>& out);
// Appends the postings of every segment blob the bound statement gives (column
// 0), then resets it. Returns 0, or -7 (the work budget) and stops before a
// segment that would take `out` past `limit`.
int AppendSegmentRows(SqliteStatement& rows, std::vector<Posting>& out, size_t limit);

}  // namespace talum
