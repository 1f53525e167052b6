// Alphabetical, case-insensitive order of list texts: Ё sorts as Е.
#include "records/text_collation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace talum {
namespace {

// Empty text sorts first, digits compare as text so "10" precedes "2", Latin comes before
// Cyrillic, and Ё falls in with Е between ЕДА and ель.
TEST(CollationKeyTest, OrdersByTheAlphabetIgnoringCase) {
  std::vector<std::string> texts = {"Ящик", "жук", "Ёлка", "ЕДА", "ель", "Zebra", "apple", "10", "2", ""};
  std::stable_sort(texts.begin(), texts.end(),
                   [](const std::string& a, const std::string& b) { return CollationKey(a) < CollationKey(b); });
  EXPECT_EQ(texts, (std::vector<std::string>{"", "10", "2", "apple", "Zebra", "ЕДА", "Ёлка", "ель", "жук", "Ящик"}));
  // Case is folded for Cyrillic too, while a different last letter still changes the key.
  EXPECT_EQ(CollationKey("Книга"), CollationKey("КНИГА"));
  EXPECT_NE(CollationKey("Книга"), CollationKey("Книги"));
  EXPECT_EQ(CollationKey("\xFF\xFE"), CollationKey("\xEF\xBF\xBD\xEF\xBF\xBD")) << "malformed bytes sort as U+FFFD";
}

}  // namespace
}  // namespace talum
