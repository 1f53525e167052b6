/*
 * Checks the typed readers of a workstation profile: the defaults of an empty profile, a key that
 * another key's value carries over to, case-insensitive sections and keys, and the cleaning of the
 * replacement character and the rubric group prefix.
 */
#include "station/workstation_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "station/profile_keys.h"

namespace talum {
namespace {

TEST(WorkstationProfileTest, EmptyProfileGivesTheDefaults) {
  const IniStore profile;
  EXPECT_TRUE(Read(profile, profile::kStartBlockSocket));
  EXPECT_EQ(Read(profile, profile::kWorkdir), "c:\\talumwrk\\");
  EXPECT_EQ(Read(profile, profile::kMaxBriefPortion), 3);
  EXPECT_EQ(Read(profile, profile::kRetroLandFlc), "!200r");
  EXPECT_EQ(Read(profile, profile::kRegistrTimer), 15);
  EXPECT_EQ(ReplacementChar(profile), '?');
  EXPECT_EQ(RubricGroupPrefix(profile), "G=");
  EXPECT_EQ(RequestFormatName(profile), "RQST");
}

// With no analytic kinds set each has its own default, but a set AnalVid2 is also what AnalVid3
// reads, while AnalVid1 keeps its default.
TEST(WorkstationProfileTest, AnalyticKindsShareTheSecondKey) {
  const IniStore none;
  EXPECT_EQ(Read(none, profile::kAnalVid1), "ASP");
  EXPECT_EQ(Read(none, profile::kAnalVid2), "AUNTD");
  EXPECT_EQ(Read(none, profile::kAnalVid3), "NJP");

  const IniStore set = IniStore::Parse("[MAIN]\nAnalVid2=XYZ\n");
  EXPECT_EQ(Read(set, profile::kAnalVid1), "ASP");
  EXPECT_EQ(Read(set, profile::kAnalVid2), "XYZ");
  EXPECT_EQ(Read(set, profile::kAnalVid3), "XYZ");
}

TEST(WorkstationProfileTest, KeysAreFoundWhateverCaseTheServerWritesSectionsIn) {
  // Lower-case section and key names still match, and the value "0" reads as false.
  const IniStore profile = IniStore::Parse(
      "[main]\nstartblocksocket=0\n[DISPLAY]\nmaxmarked=7\n[request]\nrqstdbn=ORD\n");
  EXPECT_FALSE(Read(profile, profile::kStartBlockSocket));
  EXPECT_EQ(Read(profile, profile::kMaxMarked), 7);
  EXPECT_EQ(RequestFormatName(profile), "ORD");  // RqstPft follows the order database
}

// Only the first byte counts and it must be printable ASCII: "*-+" gives '*', while an empty
// value, a control byte or a byte above 127 falls back to '?'.
TEST(WorkstationProfileTest, ReplacementCharIsTheFirstPrintableCharacter) {
  const struct {
    const char* text;
    char expected;
  } cases[] = {
      {"[Main]\nZABOYCHAR=#\n", '#'},  {"[Main]\nZABOYCHAR=*-+\n", '*'},
      {"[Main]\nZABOYCHAR=\n", '?'},   {"[Main]\nZABOYCHAR=\x01\n", '?'},
      {"[Main]\nZABOYCHAR=\xC0\n", '?'},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplacementChar(IniStore::Parse(c.text)), c.expected) << c.text;
}

TEST(WorkstationProfileTest, RubricGroupPrefixKeepsTenCharacters) {
  // Eleven Cyrillic letters in Windows-1251: ten survive, none cut in half.
  const IniStore profile = IniStore::Parse(
      "[Rubricator]\nPREFRUBGROUP=\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\n");
  // The ten-character limit counts characters, not bytes, and the result is compared in its UTF-8
  // form.
  EXPECT_EQ(RubricGroupPrefix(profile), "АБВГДЕЖЗИЙ");
  EXPECT_EQ(RubricGroupPrefix(IniStore::Parse("[Rubricator]\nPREFRUBGROUP=RG=\n")), "RG=");
}

TEST(WorkstationProfileTest, RequestFormatNameOverridesTheDatabaseName) {
  const IniStore profile = IniStore::Parse("[Request]\nRqstDBN=ORD\nRqstPft=ORDFMT\n");
  EXPECT_EQ(RequestFormatName(profile), "ORDFMT");
}

}  // namespace
}  // namespace talum
