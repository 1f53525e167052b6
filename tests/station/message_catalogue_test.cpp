#include "station/message_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talum {
namespace {

TEST(MessageCatalogueTest, MessageNIsLineNCountedFromZero) {
  // "Отмена" in Windows-1251 on line 2; lines end in CR LF, LF and a lone CR.
  const auto catalogue = MessageCatalogue::Parse("zero\r\none\n\xCE\xF2\xEC\xE5\xED\xE0\r  three \r\n");
  ASSERT_EQ(catalogue.size(), 4u);  // the final line break adds no empty message
  EXPECT_EQ(catalogue.Message(0), "zero");
  EXPECT_EQ(catalogue.Message(1), "one");
  EXPECT_EQ(catalogue.Message(2), "Отмена");
  EXPECT_EQ(catalogue.Message(3), "  three ");  // blanks belong to the text
  EXPECT_EQ(catalogue.Message(4), "");
  EXPECT_EQ(catalogue.Message(-1), "");
}

TEST(MessageCatalogueTest, EmptyLinesKeepTheirNumbers) {
  const auto catalogue = MessageCatalogue::Parse("\n\nsecond\n\n");
  ASSERT_EQ(catalogue.size(), 4u);
  EXPECT_EQ(catalogue.Message(2), "second");
}

TEST(MessageCatalogueTest, LocaliseReplacesOnlyReferencesToExistingMessages) {
  const MessageCatalogue catalogue({"message zero", "one", "two", "three"});
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"@1", "one"},
      {"@3", "three"},
      {"@0", "@0"},            // message 0 is never a reference
      {"@4", "@4"},            // one past the last line
      {"@99999999999", "@99999999999"},
      {"@-1", "@-1"},
      {"@x", "@x"},            // not a number counts as 0
      {"@", "@"},
      {"@2a", "@2a"},
      {"@ 2", "two"},          // read as a number, like any other number of the program
      {"@+2", "two"},
      {"x@2", "x@2"},          // only a leading "@" refers
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(catalogue.Localise(c.text), c.expected) << c.text;
  EXPECT_EQ(catalogue.Referenced("@2"), &catalogue.Message(2));
  EXPECT_EQ(catalogue.Referenced("@0"), nullptr);
}

TEST(MessageCatalogueTest, LoadFileReportsAMissingFile) {
  EXPECT_FALSE(MessageCatalogue::LoadFile(testing::TempDir() + "no-such-TALUMMSG.TXT").has_value());
}

}  // namespace
}  // namespace talum
