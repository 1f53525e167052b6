#include "server/posting_segments.h"

#include <algorithm>

#include "server/varint.h"

namespace talum {
namespace {

constexpr int kCodeTooMany = -7;

std::vector<Posting> Decode(std::string_view blob) {
  std::vector<Posting> postings;
  AppendSegment(blob, postings);
  return postings;
}

}  // namespace

void EncodeSegment(const Posting* postings, size_t count, std::string& out) {
  PutVarint(count, out);
  Posting before;
  for (size_t i = 0; i < count; ++i) {
    const Posting& p = postings[i];
    const bool same_mfn = i > 0 && p.mfn == before.mfn;
    const bool same_tag = same_mfn && p.tag == before.tag;
    const bool same_occ = same_tag && p.occ == before.occ;
    PutSignedVarint(int64_t{p.mfn} - before.mfn, out);
    PutSignedVarint(int64_t{p.tag} - before.tag, out);
    PutSignedVarint(same_tag ? int64_t{p.occ} - before.occ : p.occ, out);
    PutSignedVarint(same_occ ? int64_t{p.pos} - before.pos : p.pos, out);
    before = p;
  }
}

size_t SegmentSize(std::string_view blob) {
  const auto* at = reinterpret_cast<const unsigned char*>(blob.data());
  uint64_t count = 0;
  GetVarint(at, at + blob.size(), count);
  // Every posting takes at least four bytes.
  return static_cast<size_t>(std::min<uint64_t>(count, blob.size() / 4));
}

void AppendSegment(std::string_view blob, std::vector<Posting>& out) {
  const auto* at = reinterpret_cast<const unsigned char*>(blob.data());
  const auto* const end = at + blob.size();
  const size_t count = SegmentSize(blob);
  uint64_t ignored;
  GetVarint(at, end, ignored);
  out.reserve(out.size() + count);
  Posting before;
  for (size_t i = 0; i < count; ++i) {
    int64_t mfn, tag, occ, pos;
    if (!GetSignedVarint(at, end, mfn) || !GetSignedVarint(at, end, tag) ||
        !GetSignedVarint(at, end, occ) || !GetSignedVarint(at, end, pos)) {
      return;
    }
    Posting p;
    p.mfn = static_cast<int32_t>(before.mfn + mfn);
    const bool same_mfn = i > 0 && mfn == 0;
    const bool same_tag = same_mfn && tag == 0;
    const bool same_occ = same_tag && occ == 0;
    p.tag = static_cast<int32_t>(before.tag + tag);
    p.occ = static_cast<int32_t>(same_tag ? before.occ + occ : occ);
    p.pos = static_cast<int32_t>(same_occ ? before.pos + pos : pos);
    out.push_back(p);
    before = p;
  }
}

bool PostingSegments::Prepare(SqliteDb& db) {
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
  encoded_.clear();
  EncodeSegment(postings, count, encoded_);
  return PutEncoded(term_id, first_mfn, encoded_);
}

bool PostingSegments::PutEncoded(int64_t term_id, int32_t first_mfn, std::string_view blob) {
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
  if (count - start <= 2 * kSegmentPostings) return count;
  size_t end = start + kSegmentPostings;
  while (end < count && postings[end].mfn == postings[end - 1].mfn) ++end;
  return end;
}

bool PostingSegments::PutSplit(int64_t term_id, const Posting* postings, size_t count) {
  for (size_t start = 0, end; start < count; start = end) {
    end = SegmentEnd(postings, count, start);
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
  std::merge(segment.begin(), segment.end(), postings.begin(), postings.end(),
             std::back_inserter(merged));
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  if (found && key != merged.front().mfn && !Delete(term_id, key)) return false;
  if (merged.size() > 2 * kSegmentPostings) return PutSplit(term_id, merged.data(), merged.size());
  return Put(term_id, merged.front().mfn, merged.data(), merged.size());
}

bool PostingSegments::Remove(int64_t term_id, int32_t mfn) {
  find_.Reset();
  find_.Bind(1, term_id);
  find_.Bind(2, mfn);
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
  return segment.empty() || Put(term_id, segment.front().mfn, segment.data(), segment.size());
}

int PostingSegments::Read(int64_t term_id, std::vector<Posting>& out, size_t limit) {
  read_all_.Reset();
  read_all_.Bind(1, term_id);
  int code = 0;
  while (read_all_.Step() == SQLITE_ROW) {
    const std::string_view blob = read_all_.Blob(0);
    if (out.size() + SegmentSize(blob) > limit) {
      code = kCodeTooMany;
      break;
    }
    AppendSegment(blob, out);
  }
  read_all_.Reset();
  return code;
}

}  // namespace talum
