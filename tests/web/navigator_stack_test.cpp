// The navigator's stack of pages and its visit history; the check-box selection.
#include "web/navigator_stack.h"

#include <gtest/gtest.h>

#include "web/navigator_selection.h"

namespace talum {
namespace {

// Builds an entry with only its address set.
StackEntry Page(const char* address) {
  StackEntry entry;
  entry.address = address;
  return entry;
}

// Back and Home on an empty stack give null. After pushing a, b and c, Back walks to b and then a,
// and a third Back gives null at the bottom. Pushing d while on b drops c, leaving a, b and d with
// nothing ahead. Home moves to a without dropping entries, so Forward then walks b and d.
TEST(NavigatorStackTest, BackForwardAndHomeMoveAndANewPageDropsWhatFollowed) {
  NavigatorStack stack;
  EXPECT_EQ(stack.Back(), nullptr);
  EXPECT_EQ(stack.Home(), nullptr);
  for (const char* address : {"a", "b", "c"}) stack.Push(Page(address));
  EXPECT_FALSE(stack.CanGoForward());
  EXPECT_EQ(stack.Back()->address, "b");
  EXPECT_EQ(stack.Back()->address, "a");
  EXPECT_EQ(stack.Back(), nullptr);
  EXPECT_EQ(stack.Forward()->address, "b");
  stack.Push(Page("d"));  // "c" is gone
  EXPECT_EQ(stack.size(), 3u);
  EXPECT_FALSE(stack.CanGoForward());
  EXPECT_EQ(stack.Home()->address, "a");
  EXPECT_EQ(stack.Forward()->address, "b");
  EXPECT_EQ(stack.Forward()->address, "d");
}

// Titles are cut to five characters: letters, not bytes, as "Запис" shows. A repeated visit with
// the same address and post data counts on the first entry and keeps its first title. Different
// post data makes a new entry, and an empty or blank title falls back to the cut address.
TEST(VisitHistoryTest, CountsRepeatedVisitsAndCutsTitles) {
  VisitHistory history(5);
  history.Visit("TALUM:1", "", "Запись каталога", ",CAT");
  history.Visit("TALUM:1", "", "Другое", ",CAT");
  history.Visit("TALUM:1", "A=1", "", ",CAT");  // other post data: another entry
  history.Visit("http://b/", "", "  ", "");
  ASSERT_EQ(history.entries().size(), 3u);
  EXPECT_EQ(history.entries()[0].title, "Запис");
  EXPECT_EQ(history.entries()[0].visits, 2);
  EXPECT_EQ(history.entries()[1].title, "TALUM");
  EXPECT_EQ(history.entries()[2].title, "http:");
  history.Sort(HistoryOrder::kVisits);
  EXPECT_EQ(history.entries()[0].visits, 2);
  history.Sort(HistoryOrder::kAddress);
  EXPECT_EQ(history.entries()[0].address, "TALUM:1");
  EXPECT_EQ(history.entries()[2].address, "http://b/");
  history.Sort(HistoryOrder::kTime);
  EXPECT_EQ(history.entries()[2].address, "http://b/");
  history.Remove(0);
  EXPECT_EQ(history.entries().size(), 2u);
}

// Only boxes whose name begins with the check name count (SEL1, SEL2 and SEL3 but not OTHER). A
// ticked value already held is not added twice, and the first-ticked order is kept. With an empty
// check name nothing is collected.
TEST(SelectedResultsTest, TickedBoxesOfTheCheckNameAddAndClearedOnesRemove) {
  SelectedResults selected;
  selected.Collect({{"SEL1", "A", true}, {"SEL2", "B", true}, {"OTHER", "C", true}, {"SEL3", "A", true}}, "SEL");
  EXPECT_EQ(selected.texts(), (std::vector<std::string>{"A", "B"}));
  // A later page with a box of the same value, not ticked, takes it away.
  selected.Collect({{"SELX", "A", false}}, "SEL");
  EXPECT_EQ(selected.texts(), (std::vector<std::string>{"B"}));
  selected.Collect({{"SELX", "D", true}}, "");
  EXPECT_FALSE(selected.Contains("D"));
}

}  // namespace
}  // namespace talum
