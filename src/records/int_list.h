#pragma once
// A growable list of 32-bit integers: sets of MFNs (marked records, records to print
// or export) and the scratch lists of the format language and numbering statements.

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace talum {

class EIntArrError : public std::out_of_range {
 public:
  EIntArrError() : std::out_of_range("Item out of bounds") {}
};

class TIntList {
 public:
  static constexpr int32_t kGrowthStep = 1000;

  TIntList();

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return static_cast<int32_t>(items_.size()); }

  // Index of the first item equal to value, or -1.
  int32_t IndexOf(int32_t value) const;
  // Appends; 0, or -1 (list unchanged) when the storage cannot grow.
  int Add(int32_t value);
  // Get, Put and Delete raise EIntArrError for an index outside 0 .. Count()-1.
  int32_t Get(int32_t index) const;
  void Put(int32_t index, int32_t value);
  int Delete(int32_t index);
  // Zeroes the whole storage and empties the list; the capacity stays.
  void Clear();
  // Becomes a copy of other's items; a missing list changes nothing.
  void Assign(const TIntList* other);
  void Sort();

 private:
  void CheckIndex(int32_t index) const;

  std::vector<int32_t> items_;
  int32_t count_ = 0;
};

}  // namespace talum
