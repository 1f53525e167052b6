// The format a search kind asks for, and the reader's own choice given back.
#include "search/kind_format_choice.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

TEST(KindFormatChoiceTest, AKindFormatReplacesTheChoiceAndTheReadersChoiceComesBack) {
  const std::vector<std::string> names = {"FULLW", "INFORMI", "KRAT", "Формат"};
  struct Step {
    int current;
    const char* kind_format;
    std::optional<int> chosen;
  };
  const Step steps[] = {
      {3, "", std::nullopt},         // nothing remembered: the choice stays
      {3, "KRAT", 2},                // the reader chose 3
      {2, "KRAT", std::nullopt},     // already shown in it
      {2, "INFORMI", 1},             // a second kind format keeps 3 to give back
      {1, "NOSUCH", std::nullopt},   // a format the menu lacks changes nothing
      {1, "", 3},                    // a query without a kind format: the reader's choice
      {3, "", std::nullopt},         // given back once
  };
  KindFormatChoice choice;
  for (const Step& step : steps)
    EXPECT_EQ(choice.Choose(names, step.current, step.kind_format), step.chosen)
        << step.current << " " << step.kind_format;

  EXPECT_EQ(choice.Choose(names, 0, "KRAT"), 2);
  choice.Forget();  // the selector was rebuilt for another database
  EXPECT_EQ(choice.Choose(names, 2, ""), std::nullopt);
}

TEST(KindFormatChoiceTest, TheItemNameIsTheTextUpToTheFirstBlank) {
  EXPECT_EQ(FormatItemName("KRAT - Краткое описание"), "KRAT");
  EXPECT_EQ(FormatItemName("FULLW"), "FULLW");
  EXPECT_EQ(FormatItemName(""), "");
}

}  // namespace
}  // namespace talum
