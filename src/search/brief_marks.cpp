/*
 * Holds the marked MFNs and their result positions as two separate integer lists. Toggle adds or
 * removes an entry in each, but the lists are searched by value rather than paired by index. The
 * jumps sort both lists, then scan the positions, wrapping around at either end.
 */
#include "search/brief_marks.h"

namespace talum {

// Unmarking removes the MFN and the first stored position equal to the one given.
MarkResult BriefMarks::Toggle(int mfn, int position) {
  const int32_t marked = mfns_.IndexOf(mfn);
  if (marked >= 0) {
    mfns_.Delete(marked);
    const int32_t at = positions_.IndexOf(position);
    if (at >= 0) positions_.Delete(at);
    return MarkResult::kUnmarked;
  }
  if (mfns_.Count() >= limit_) return MarkResult::kLimitReached;
  // A list that cannot grow leaves the record unmarked rather than half marked.
  if (mfns_.Add(mfn) != 0) return MarkResult::kLimitReached;
  if (positions_.Add(position) != 0) {
    mfns_.Delete(mfns_.Count() - 1);
    return MarkResult::kLimitReached;
  }
  return MarkResult::kMarked;
}

void BriefMarks::Clear() {
  mfns_.Clear();
  positions_.Clear();
}

void BriefMarks::SortLists() {
  mfns_.Sort();
  positions_.Sort();
}

int BriefMarks::Next(int position) {
  if (positions_.Count() == 0) return 0;
  SortLists();
  for (int32_t i = 0; i < positions_.Count(); ++i)
    if (positions_.Get(i) > position) return positions_.Get(i);
  // The search wraps: with marks at 3 and 9, Next(9) gives 3.
  return positions_.Get(0);
}

int BriefMarks::Previous(int position) {
  if (positions_.Count() == 0) return 0;
  SortLists();
  for (int32_t i = positions_.Count() - 1; i >= 0; --i)
    if (positions_.Get(i) < position) return positions_.Get(i);
  return positions_.Get(positions_.Count() - 1);
}

int BriefMarks::First() {
  if (positions_.Count() == 0) return 0;
  SortLists();
  return positions_.Get(0);
}

int BriefMarks::Last() {
  if (positions_.Count() == 0) return 0;
  SortLists();
  return positions_.Get(positions_.Count() - 1);
}

}  // namespace talum
