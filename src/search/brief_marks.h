#pragma once
// The marked records of the brief list: two integer lists, the marked MFNs and
// their positions in the result (1-based), at most a configured number of
// them (`MaxMarked`). Printing, export and ordering read the MFNs; the brief
// list jumps between the positions.

#include <cstdint>

#include "records/int_list.h"

namespace talum {

enum class MarkResult {
  kMarked,
  kUnmarked,
  kLimitReached,  // MaxMarked records are marked already: nothing changed
};

class BriefMarks {
 public:
  static constexpr int kDefaultLimit = 100;

  void SetLimit(int limit) { limit_ = limit; }
  int limit() const { return limit_; }

  int Count() const { return mfns_.Count(); }
  bool Marked(int mfn) const { return mfns_.IndexOf(mfn) >= 0; }
  // Marks the record, or unmarks it when it is marked.
  MarkResult Toggle(int mfn, int position);
  void Clear();

  // The marked position the jump goes to from `position`, or 0 with no marks:
  // the first one after it (the first of all when none follows), the last one
  // before it (the last of all when none precedes), the smallest, the largest.
  // Both lists are sorted ascending first.
  int Next(int position);
  int Previous(int position);
  int First();
  int Last();

  // After a new order of the result the positions are made again from the
  // marked MFNs: `position_of(mfn)` gives the 1-based position, 0 when the
  // records at hand do not hold it (the record stays marked, without a
  // position to jump to).
  template <typename PositionOf>
  void Renumber(PositionOf position_of);

  const TIntList& mfns() const { return mfns_; }
  const TIntList& positions() const { return positions_; }

 private:
  void SortLists();

  TIntList mfns_;
  TIntList positions_;
  int limit_ = kDefaultLimit;
};

template <typename PositionOf>
void BriefMarks::Renumber(PositionOf position_of) {
  positions_.Clear();
  for (int32_t i = 0; i < mfns_.Count(); ++i) {
    const int position = position_of(mfns_.Get(i));
    if (position > 0) positions_.Add(position);
  }
}

}  // namespace talum
