// Found words in the rich-text view: where an occurrence may start.
#include "display/display_highlight.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

TEST(RichTextHighlightTest, AWordStartsTheTextOrFollowsACharacterBelowA) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> words;
    std::vector<TextSpan> spans;
  } cases[] = {
      {u"ПУШКИН, А. С. ПУШКИНСКИЕ МЕСТА", {u"ПУШКИН"}, {{0, 6}, {14, 6}}},
      {u"А.С.ПУШКИН\nГРОЗА", {u"ПУШКИН", u"ГРОЗА"}, {{4, 6}, {11, 5}}},
      {u"КОЛОКОЛ", {u"КОЛ"}, {{0, 3}}},          // "О" is above "A": not a word start
      {u"ABC1ABC XABC", {u"ABC"}, {{0, 3}, {4, 3}}},
      {u"(ЛЕС)", {u"ЛЕС", u""}, {{1, 3}}},
      {u"", {u"ЛЕС"}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RichTextHighlights(c.text, c.words), c.spans);
}

TEST(BrowserDisplayScriptTest, WordsAndFontAreQuotedAsScriptStrings) {
  const std::string script = BrowserDisplayScript({"A\"B\\C", "ЛЕС\n"}, "Times \"New\"");
  EXPECT_NE(script.find("([\"A\\\"B\\\\C\",\"ЛЕС\\u000a\"], \"Times \\\"New\\\"\");"), std::string::npos);
}

}  // namespace
}  // namespace talum
