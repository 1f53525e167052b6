/*
 * Keeps the items in a vector whose size is the capacity, grown by kGrowthStep zeroed slots at a
 * time; only the first count_ slots hold items, and index checks use count_, not the capacity.
 */
#include "records/int_list.h"

#include <algorithm>
#include <new>

namespace talum {

TIntList::TIntList() : items_(kGrowthStep, 0) {}

int32_t TIntList::IndexOf(int32_t value) const {
  const auto end = items_.begin() + count_;
  const auto it = std::find(items_.begin(), end, value);
  return it == end ? -1 : static_cast<int32_t>(it - items_.begin());
}

int TIntList::Add(int32_t value) {
  if (count_ == Capacity()) {
    // Growth that would pass the int32 range of Capacity() is refused, and the list stays
    // unchanged.
    if (Capacity() > INT32_MAX - kGrowthStep) return -1;
    try {
      items_.resize(items_.size() + kGrowthStep, 0);
    } catch (const std::bad_alloc&) {
      return -1;
    }
  }
  items_[count_++] = value;
  return 0;
}

int32_t TIntList::Get(int32_t index) const {
  CheckIndex(index);
  return items_[index];
}

void TIntList::Put(int32_t index, int32_t value) {
  CheckIndex(index);
  items_[index] = value;
}

int TIntList::Delete(int32_t index) {
  CheckIndex(index);
  // Later items move one place left; the old last slot keeps its value but lies past count_.
  std::copy(items_.begin() + index + 1, items_.begin() + count_, items_.begin() + index);
  --count_;
  return 0;
}

void TIntList::Clear() {
  std::fill(items_.begin(), items_.end(), 0);
  count_ = 0;
}

void TIntList::Assign(const TIntList* other) {
  // Assigning a list to itself would clear the source before copying it, so it returns early.
  if (other == nullptr || other == this) return;
  Clear();
  for (int32_t i = 0; i < other->count_; ++i) Add(other->items_[i]);
}

void TIntList::Sort() {
  // Only the used part is sorted, so the zeroed spare slots never mix in.
  std::sort(items_.begin(), items_.begin() + count_);
}

void TIntList::CheckIndex(int32_t index) const {
  if (index < 0 || index >= count_) throw EIntArrError();
}

}  // namespace talum
