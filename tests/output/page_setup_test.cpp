// The page setup: papers and orientation, the RTF page prefix, lengths as typed,
// and the profile keys read and written.
#include "output/page_setup.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

IniStore Profile(std::string_view text) { return IniStore::Parse(text); }

TEST(PageSetupTest, A4LandscapeWithTheDefaultMarginsMakesItsPrefix) {
  PageSetup page;
  ChoosePaper(page, PaperByName("A4"));
  SetOrientation(page, true);
  EXPECT_EQ(RtfPagePrefix(page), "\\paperw16839\\paperh11907\\margl1701\\margr850\\margt1134\\margb1134 \\lndscpsxn ");
  SetOrientation(page, false);
  EXPECT_EQ(RtfPagePrefix(page), "\\paperw11907\\paperh16839\\margl1701\\margr850\\margt1134\\margb1134 ");
}

TEST(PageSetupTest, PapersTakeTheirSidesByOrientation) {
  struct Case {
    std::string_view paper;
    bool landscape;
    double width, height;
  };
  for (const Case& c : {Case{"A5", false, 14.8, 21}, Case{"A6", true, 14.8, 10.5}, Case{"Folio", false, 21.6, 28},
                        Case{"Quarto", true, 35.6, 21.6}, Case{"Другой", false, 11, 23}}) {
    PageSetup page;
    page.landscape = c.landscape;
    ChoosePaper(page, PaperByName(c.paper));
    EXPECT_DOUBLE_EQ(page.width, c.width) << c.paper;
    EXPECT_DOUBLE_EQ(page.height, c.height) << c.paper;
  }
  // Turning a custom page that is already landscape changes nothing.
  PageSetup page;
  page.width = 30;
  page.height = 20;
  SetOrientation(page, true);
  EXPECT_EQ(page.width, 30);
  EXPECT_EQ(PaperByName("Letter"), kCustomPaper);
}

TEST(PageSetupTest, LengthsAsTypedAndWritten) {
  struct Case {
    std::string_view text;
    std::optional<double> centimetres;
  };
  for (const Case& c : {Case{"3", 3}, Case{"1.5", 1.5}, Case{" 29.7 ", 29.7}, Case{"2,25", 2.25}, Case{"0'5", 0.5},
                        Case{"", std::nullopt}, Case{".", std::nullopt}, Case{"1.2.3", std::nullopt},
                        Case{"-1", std::nullopt}, Case{"12cm", std::nullopt}, Case{"99999", std::nullopt}}) {
    const auto value = ParseCentimetres(c.text);
    ASSERT_EQ(value.has_value(), c.centimetres.has_value()) << c.text;
    if (value) {
      EXPECT_DOUBLE_EQ(*value, *c.centimetres) << c.text;
    }
  }
  EXPECT_EQ(CentimetresText(21), "21");
  EXPECT_EQ(CentimetresText(29.7), "29.7");
  EXPECT_EQ(CentimetresText(1.25), "1.25");
  // Twips are cut, never rounded up, and products that are whole stay whole.
  EXPECT_EQ(Twips(29.7), 16839);
  EXPECT_EQ(Twips(2), 1134);
  EXPECT_EQ(Twips(0.1), 56);
}

TEST(PageSetupTest, ProfileKeysOverTheDefaults) {
  const std::vector<std::string> fonts{"DejaVu Sans", "Liberation Serif"};
  {
    // A paper the list lacks selects the custom one and keeps the profile's sizes.
    PageSetup page;
    LoadPageSetup(Profile("[PRINT]\nPAGEFONT_ALIAS=Letter\nPAGEWIDTH=21.6\nPAGEHEIGHT=27.9\nPAGEORIENTATION=1\n"
                          "PAGELEFT=x\nPAGEFONT=Liberation Serif\n"),
                  fonts, "DejaVu Sans", page);
    EXPECT_EQ(page.paper, kCustomPaper);
    EXPECT_DOUBLE_EQ(page.width, 21.6);
    EXPECT_DOUBLE_EQ(page.height, 27.9);
    EXPECT_TRUE(page.landscape);
    EXPECT_EQ(page.left, 3);  // not a length: the field keeps its value
    EXPECT_EQ(page.font, "Liberation Serif");
  }
  {
    // A font that is not installed leaves the first installed one; without the
    // key the interface font is wanted.
    PageSetup page;
    LoadPageSetup(Profile("[PRINT]\nPAGEFONT=Times New Roman\n"), fonts, "DejaVu Sans", page);
    EXPECT_EQ(page.font, "DejaVu Sans");
    EXPECT_EQ(page.paper, 0);
    LoadPageSetup(Profile("[MAIN]\n"), fonts, "Liberation Serif", page);
    EXPECT_EQ(page.font, "Liberation Serif");
  }
}

TEST(PageSetupTest, DefaultWritesTheKeysThatLoadReadsBack) {
  PageSetup page;
  ChoosePaper(page, PaperByName("A5"));
  SetOrientation(page, true);
  page.left = 1.25;
  page.font = "Liberation Serif";
  IniStore profile = Profile("[PRINT]\nPAGEWIDTH=5\n");
  SavePageSetup(page, profile);
  EXPECT_EQ(Read(profile, profile::kPageWidth), "21");
  EXPECT_EQ(Read(profile, profile::kPageFontAlias), "A5");
  PageSetup again;
  LoadPageSetup(profile, {"Liberation Serif"}, "", again);
  EXPECT_EQ(RtfPagePrefix(again), RtfPagePrefix(page));
  EXPECT_EQ(again.paper, page.paper);
  EXPECT_EQ(again.font, page.font);
}

}  // namespace
}  // namespace talum
