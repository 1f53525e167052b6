/*
 * Packs a term's sorted postings into compact segment blobs and keeps them in the posting_segments
 * table, one row per (term_id, first_mfn). EncodeSegment writes the blobs, and ReadHeader and
 * AppendSegment read them back by undoing the same zigzag differences and per-field widths. Add
 * and Remove use find_ to locate the one segment that holds a record, decode it, change it in
 * memory and write it back. They delete the old row when its first MFN moves, and split a segment
 * through SegmentEnd when it grows past twice kSegmentPostings. Prepare must succeed before any
 * other member runs, since each one uses its prepared statements.
 */
#include "server/posting_segments.h"

#include <algorithm>

#include "net/return_codes.h"
#include "server/varint.h"

namespace talum {
namespace {


// An invalid or empty blob gives an empty vector.
std::vector<Posting> Decode(std::string_view blob) {
  std::vector<Posting> postings;
  AppendSegment(blob, postings);
  return postings;
}

// The fields of a posting as differences from the posting before, modulo 2^32 and
// zigzag-coded (0, -1, 1, -2 ... as 0, 1, 2, 3 ...).
constexpr int kFields = 4;

// Example: a difference of -1 (0xFFFFFFFF) gives 0xFFFFFFFE ^ 0xFFFFFFFF = 1, and +1 gives 2, so
// small changes either way stay small.
inline uint32_t Zigzag(uint32_t difference) {
  return (difference << 1) ^ (0 - (difference >> 31));
}

inline uint32_t Unzigzag(uint32_t coded) { return (coded >> 1) ^ (0 - (coded & 1)); }

// The subtraction is unsigned, so it wraps modulo 2^32 instead of overflowing, and adding the
// difference back in the same unsigned arithmetic restores the value.
inline void Differences(const Posting& p, const Posting& before, uint32_t (&out)[kFields]) {
  out[0] = Zigzag(static_cast<uint32_t>(p.mfn) - static_cast<uint32_t>(before.mfn));
  out[1] = Zigzag(static_cast<uint32_t>(p.tag) - static_cast<uint32_t>(before.tag));
  out[2] = Zigzag(static_cast<uint32_t>(p.occ) - static_cast<uint32_t>(before.occ));
  out[3] = Zigzag(static_cast<uint32_t>(p.pos) - static_cast<uint32_t>(before.pos));
}

// Example: 300 needs 2 bytes and 70000 needs 3.
inline int BytesFor(uint32_t value) {
  return value < 0x100 ? 1 : value < 0x10000 ? 2 : value < 0x1000000 ? 3 : 4;
}

// The bytes are little-endian, the order in which EncodeSegment writes them.
inline uint32_t Read(const unsigned char* at, int width) {
  switch (width) {
    case 1: return at[0];
    case 2: return at[0] | uint32_t{at[1]} << 8;
    case 3: return at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16;
    default: return at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
  }
}

// The header of a blob: the count, the widths, and the first posting; false when
// cut short.
struct Header {
  size_t count = 0;  // postings held whole in the blob
  int widths[kFields] = {};
  // Bytes taken by each posting after the first: the sum of the four widths, so from 4 to 16.
  size_t stride = 0;
  Posting first;
  const unsigned char* rest = nullptr;  // the postings after the first
};

bool ReadHeader(std::string_view blob, Header& header) {
  const auto* at = reinterpret_cast<const unsigned char*>(blob.data());
  const auto* const end = at + blob.size();
  uint64_t count = 0;
  // A count of zero is rejected, so a blob written for no postings decodes to nothing.
  if (!GetVarint(at, end, count) || count == 0 || at == end) return false;
  const unsigned char widths = *at++;
  for (int f = 0; f < kFields; ++f) {
    // Each field has two bits, field f at bits 2f and 2f+1, holding its width minus one.
    header.widths[f] = ((widths >> (2 * f)) & 3) + 1;
    header.stride += header.widths[f];
  }
  uint64_t fields[kFields];
  for (uint64_t& field : fields) {
    if (!GetVarint(at, end, field)) return false;
  }
  header.first = {static_cast<int32_t>(Unzigzag(static_cast<uint32_t>(fields[0]))),
                  static_cast<int32_t>(Unzigzag(static_cast<uint32_t>(fields[1]))),
                  static_cast<int32_t>(Unzigzag(static_cast<uint32_t>(fields[2]))),
                  static_cast<int32_t>(Unzigzag(static_cast<uint32_t>(fields[3])))};
  header.rest = at;
  // The count is clamped to the postings that fit whole in the remaining bytes. Example: a count
  // of 10, a stride of 5 and 23 bytes left give 1 + min(9, 4) = 5. The stride is never zero, so
  // the division is defined.
  header.count = 1 + static_cast<size_t>(std::min<uint64_t>(
                         count - 1, static_cast<size_t>(end - at) / header.stride));
  return true;
}

}  // namespace

void EncodeSegment(const Posting* postings, size_t count, std::string& out) {
  PutVarint(count, out);
  if (count == 0) return;
  // Widths start at 1, so a field that never changes still takes one byte per posting.
  int widths[kFields] = {1, 1, 1, 1};
  uint32_t fields[kFields];
  // First pass: the widest difference of each field over the whole segment sets that field's
  // width.
  for (size_t i = 1; i < count; ++i) {
    Differences(postings[i], postings[i - 1], fields);
    for (int f = 0; f < kFields; ++f) widths[f] = std::max(widths[f], BytesFor(fields[f]));
  }
  unsigned char width_byte = 0;
  for (int f = 0; f < kFields; ++f) {
    width_byte |= static_cast<unsigned char>((widths[f] - 1) << (2 * f));
  }
  out.push_back(static_cast<char>(width_byte));
  // The first posting is stored as zigzag differences from an all-zero Posting, written as
  // varints.
  Differences(postings[0], Posting(), fields);
  for (const uint32_t field : fields) PutVarint(field, out);
  for (size_t i = 1; i < count; ++i) {
    Differences(postings[i], postings[i - 1], fields);
    for (int f = 0; f < kFields; ++f) {
      // Writes the low widths[f] bytes, little-endian, matching Read.
      for (int b = 0; b < widths[f]; ++b) out.push_back(static_cast<char>(fields[f] >> (8 * b)));
    }
  }
}

size_t SegmentSize(std::string_view blob) {
  Header header;
  return ReadHeader(blob, header) ? header.count : 0;
}

void AppendSegment(std::string_view blob, std::vector<Posting>& out) {
  Header header;
  if (!ReadHeader(blob, header)) return;
  const unsigned char* at = header.rest;
  const size_t first = out.size();
  // The vector is resized once and then filled through a pointer.
  out.resize(first + header.count);
  Posting* p = out.data() + first;
  *p = header.first;
  const auto [w_mfn, w_tag, w_occ, w_pos] = header.widths;
  // Running sums are kept in uint32_t so that the modulo-2^32 differences wrap back to the stored
  // values.
  auto mfn = static_cast<uint32_t>(p->mfn), tag = static_cast<uint32_t>(p->tag),
       occ = static_cast<uint32_t>(p->occ), pos = static_cast<uint32_t>(p->pos);
  for (size_t i = 1; i < header.count; ++i) {
    // The widths are the same for the whole segment, so the branches in Read go
    // the same way every time.
    mfn += Unzigzag(Read(at, w_mfn));
    at += w_mfn;
    tag += Unzigzag(Read(at, w_tag));
    at += w_tag;
    occ += Unzigzag(Read(at, w_occ));
    at += w_occ;
    pos += Unzigzag(Read(at, w_pos));
    at += w_pos;
    *++p = {static_cast<int32_t>(mfn), static_cast<int32_t>(tag), static_cast<int32_t>(occ),
            static_cast<int32_t>(pos)};
  }
}

bool PostingSegments::Prepare(SqliteDb& db) {
  // find_ picks the segment with the largest first_mfn not above the MFN, which is the segment
  // that would hold that record.
  return read_all_.Prepare(db, "SELECT data FROM posting_segments WHERE term_id = ?1 "
                               "ORDER BY first_mfn") &&
         find_.Prepare(db, "SELECT first_mfn, data FROM posting_segments WHERE term_id = ?1 AND "
                           "first_mfn <= ?2 ORDER BY first_mfn DESC LIMIT 1") &&
         first_.Prepare(db, "SELECT first_mfn, data FROM posting_segments WHERE term_id = ?1 "
                            "ORDER BY first_mfn LIMIT 1") &&
         put_.Prepare(db, "INSERT OR REPLACE INTO posting_segments(term_id, first_mfn, data) "
                          "VALUES(?1, ?2, ?3)") &&
         delete_.Prepare(db, "DELETE FROM posting_segments WHERE term_id = ?1 AND first_mfn = ?2");
}

bool PostingSegments::Put(int64_t term_id, int32_t first_mfn, const Posting* postings,
                          size_t count) {
  // encoded_ is reused between calls so that its capacity carries over.
  encoded_.clear();
  EncodeSegment(postings, count, encoded_);
  return PutEncoded(term_id, first_mfn, encoded_);
}

bool PostingSegments::PutEncoded(int64_t term_id, int32_t first_mfn, std::string_view blob) {
  // The statement is reset both before binding and after stepping, so no step is left open between
  // calls.
  put_.Reset();
  put_.Bind(1, term_id);
  put_.Bind(2, first_mfn);
  put_.BindBlob(3, blob);
  const bool ok = put_.Step() == SQLITE_DONE;
  put_.Reset();
  return ok;
}

bool PostingSegments::Delete(int64_t term_id, int32_t first_mfn) {
  delete_.Reset();
  delete_.Bind(1, term_id);
  delete_.Bind(2, first_mfn);
  const bool ok = delete_.Step() == SQLITE_DONE;
  delete_.Reset();
  return ok;
}

size_t SegmentEnd(const Posting* postings, size_t count, size_t start) {
  // A remainder of up to 2 * kSegmentPostings stays whole. Example: with 3000 postings, the first
  // cut falls at 1024 (pushed on past postings of the same MFN), and the remaining 1976 form the
  // second segment.
  if (count - start <= 2 * kSegmentPostings) return count;
  size_t end = start + kSegmentPostings;
  while (end < count && postings[end].mfn == postings[end - 1].mfn) ++end;
  return end;
}

bool PostingSegments::PutSplit(int64_t term_id, const Posting* postings, size_t count) {
  for (size_t start = 0, end; start < count; start = end) {
    end = SegmentEnd(postings, count, start);
    // Each piece is keyed by the MFN of its own first posting.
    if (!Put(term_id, postings[start].mfn, postings + start, end - start)) return false;
  }
  return true;
}

bool PostingSegments::Add(int64_t term_id, const std::vector<Posting>& postings) {
  if (postings.empty()) return true;
  const int32_t mfn = postings.front().mfn;
  find_.Reset();
  find_.Bind(1, term_id);
  find_.Bind(2, mfn);
  int32_t key = 0;
  std::vector<Posting> segment;
  bool found = find_.Step() == SQLITE_ROW;
  if (found) {
    key = static_cast<int32_t>(find_.Int(0));
    segment = Decode(find_.Blob(1));
  }
  find_.Reset();
  if (!found) {
    // Older than every segment: it joins the first one, which then starts here.
    first_.Reset();
    first_.Bind(1, term_id);
    found = first_.Step() == SQLITE_ROW;
    if (found) {
      key = static_cast<int32_t>(first_.Int(0));
      segment = Decode(first_.Blob(1));
    }
    first_.Reset();
  }
  std::vector<Posting> merged;
  merged.reserve(segment.size() + postings.size());
  // Both ranges must already be sorted for std::merge; std::unique then drops postings that are
  // equal in all four fields.
  std::merge(segment.begin(), segment.end(), postings.begin(), postings.end(),
             std::back_inserter(merged));
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  // Put replaces a row only under the same key, so when the first MFN changes, the old row must be
  // deleted first or its postings would be stored twice.
  if (found && key != merged.front().mfn && !Delete(term_id, key)) return false;
  if (merged.size() > 2 * kSegmentPostings) return PutSplit(term_id, merged.data(), merged.size());
  return Put(term_id, merged.front().mfn, merged.data(), merged.size());
}

bool PostingSegments::Remove(int64_t term_id, int32_t mfn) {
  find_.Reset();
  find_.Bind(1, term_id);
  find_.Bind(2, mfn);
  // With no segment at or below the MFN, the term holds nothing of this record, and that counts as
  // success.
  if (find_.Step() != SQLITE_ROW) {
    find_.Reset();
    return true;
  }
  const int32_t key = static_cast<int32_t>(find_.Int(0));
  std::vector<Posting> segment = Decode(find_.Blob(1));
  find_.Reset();
  const size_t before = segment.size();
  std::erase_if(segment, [mfn](const Posting& p) { return p.mfn == mfn; });
  if (segment.size() == before) return true;
  if (!Delete(term_id, key)) return false;
  // The old row is deleted before Put because removing the first record moves the segment's key.
  // An emptied segment is just dropped.
  return segment.empty() || Put(term_id, segment.front().mfn, segment.data(), segment.size());
}

int PostingSegments::Read(int64_t term_id, std::vector<Posting>& out, size_t limit) {
  read_all_.Reset();
  read_all_.Bind(1, term_id);
  // Rows come ordered by first_mfn, so the appended postings stay sorted.
  return AppendSegmentRows(read_all_, out, limit);
}

int AppendSegmentRows(SqliteStatement& rows, std::vector<Posting>& out, size_t limit) {
  int code = 0;
  while (rows.Step() == SQLITE_ROW) {
    const std::string_view blob = rows.Blob(0);
    // The size is checked from the header before decoding, so out never goes past limit and no
    // segment is appended in part.
    if (out.size() + SegmentSize(blob) > limit) {
      code = kCodeWorkBudgetSpent;
      break;
    }
    AppendSegment(blob, out);
  }
  rows.Reset();
  return code;
}

}  // namespace talum
