/*
 * Tests TIntList, a growable list of int32_t, through its public calls only: count, capacity
 * growth, index checks that throw EIntArrError, Put, Delete, IndexOf, Clear, Assign and Sort.
 * ListOf builds a list by repeated Add and Items reads it back through Count and Get, so each test
 * can compare whole contents against a std::vector. Several cases check that values left in
 * storage past the count, whether stale after Delete or zero after Clear, never show up in
 * searches, sorting or index checks.
 */
#include "records/int_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

namespace talum {
namespace {

// Reads only indices below Count, so the vector shows the items in use and never the storage
// behind them.
std::vector<int32_t> Items(const TIntList& list) {
  std::vector<int32_t> items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
  return items;
}

TIntList ListOf(const std::vector<int32_t>& values) {
  TIntList list;
  for (int32_t v : values) list.Add(v);
  return list;
}

TEST(IntListTest, GrowsByStepAndKeepsItems) {
  TIntList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 1000);
  // Filling to exactly the starting capacity of 1000 must not grow it; Add returns 0 on success.
  for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(list.Add(i * 3), 0);
  EXPECT_EQ(list.Capacity(), 1000);
  // Growth is by a step of 1000, so the 1001st item raises capacity from 1000 to 2000, and the
  // earlier items must survive the move.
  ASSERT_EQ(list.Add(-1), 0);  // the 1001st
  EXPECT_EQ(list.Capacity(), 2000);
  EXPECT_EQ(list.Count(), 1001);
  for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(list.Get(i), i * 3) << i;
  EXPECT_EQ(list.Get(1000), -1);
}

TEST(IntListTest, IndexChecksRaiseItemOutOfBounds) {
  TIntList list = ListOf({5, 6, 7});
  EXPECT_EQ(list.Get(2), 7);
  // -1 and 3 sit just outside the three items; INT32_MAX and INT32_MIN check that the bound test
  // holds at the ends of the int32_t range.
  for (int32_t bad : {-1, 3, INT32_MAX, INT32_MIN}) {
    EXPECT_THROW(list.Get(bad), EIntArrError) << bad;
    EXPECT_THROW(list.Put(bad, 0), EIntArrError) << bad;
    EXPECT_THROW(list.Delete(bad), EIntArrError) << bad;
  }
  try {
    list.Get(3);
    FAIL() << "no error raised";
  } catch (const EIntArrError& e) {
    EXPECT_STREQ(e.what(), "Item out of bounds");
  }
  // The index check follows the count, not the storage behind it.
  TIntList empty;
  EXPECT_THROW(empty.Get(0), EIntArrError);
  EXPECT_EQ(Items(list), (std::vector<int32_t>{5, 6, 7}));
}

TEST(IntListTest, PutAndDelete) {
  TIntList list = ListOf({1, 2, 3, 4});
  list.Put(0, 10);
  // Deleting index 1 of {10,2,3,4} shifts 3 and 4 down, giving {10,3,4}.
  EXPECT_EQ(list.Delete(1), 0);  // middle: the rest moves down
  EXPECT_EQ(Items(list), (std::vector<int32_t>{10, 3, 4}));
  EXPECT_EQ(list.Delete(2), 0);  // last: only the count drops
  EXPECT_EQ(Items(list), (std::vector<int32_t>{10, 3}));
  EXPECT_THROW(list.Get(2), EIntArrError);
}

TEST(IntListTest, IndexOfSeesOnlyItemsInUse) {
  TIntList list = ListOf({4, 9, 4, 7});
  EXPECT_EQ(list.IndexOf(4), 0);  // the first of repeated values
  EXPECT_EQ(list.IndexOf(7), 3);
  EXPECT_EQ(list.IndexOf(8), -1);
  list.Delete(3);  // 7 still sits in the storage behind the count
  EXPECT_EQ(list.IndexOf(7), -1);
  list.Clear();
  EXPECT_EQ(list.IndexOf(4), -1);
  EXPECT_EQ(list.IndexOf(0), -1);  // zeroed storage holds no items
}

TEST(IntListTest, ClearKeepsCapacity) {
  TIntList list;
  // 1500 items push capacity to 2000, and Clear must leave that capacity in place.
  for (int32_t i = 0; i < 1500; ++i) list.Add(i);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 2000);
  list.Add(8);
  EXPECT_EQ(Items(list), (std::vector<int32_t>{8}));
}

TEST(IntListTest, Assign) {
  TIntList list = ListOf({1, 2, 3});
  list.Assign(nullptr);  // missing: nothing happens
  EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 2, 3}));
  // Assigning a list to itself must not empty it before copying.
  list.Assign(&list);  // itself: still the same items
  EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 2, 3}));
  const TIntList other = ListOf({9, 8});
  list.Assign(&other);
  EXPECT_EQ(Items(list), (std::vector<int32_t>{9, 8}));
  const TIntList empty;
  list.Assign(&empty);
  EXPECT_EQ(list.Count(), 0);
  TIntList big;
  // 2500 items are more than the target's capacity of 2000, so Assign must grow the target to hold
  // them.
  for (int32_t i = 0; i < 2500; ++i) big.Add(i);
  list.Assign(&big);
  EXPECT_EQ(list.Count(), 2500);
  EXPECT_EQ(list.Get(2499), 2499);
}

TEST(IntListTest, SortOrdersItemsInUseOnly) {
  TIntList list = ListOf({5, -3, 5, INT32_MAX, 0, INT32_MIN, 2});
  list.Sort();  // the zeroed storage past the count must not come in
  EXPECT_EQ(Items(list), (std::vector<int32_t>{INT32_MIN, -3, 0, 2, 5, 5, INT32_MAX}));

  std::mt19937 random(7);
  std::vector<int32_t> values;
  // 5000 values in -100..99 give many repeats; std::sort of the same values is the reference
  // order.
  for (int i = 0; i < 5000; ++i) values.push_back(static_cast<int32_t>(random() % 200) - 100);
  TIntList many = ListOf(values);
  many.Sort();
  std::sort(values.begin(), values.end());
  EXPECT_EQ(Items(many), values);

  TIntList empty;
  empty.Sort();
  EXPECT_EQ(empty.Count(), 0);
}

}  // namespace
}  // namespace talum
