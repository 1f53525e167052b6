/*
 * Checks how ReadSearchSettings turns an INI store into search settings: the numbered search kinds
 * with their keys and fallbacks, the qualifiers and web resources, the defaults of an empty store,
 * and the bounds on counts. Each test parses INI text with IniStore::Parse, reads the settings
 * from it and compares their fields.
 */
#include "search/search_settings.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

TEST(SearchSettingsTest, KindsWithTheirKeysAndDefaults) {
  // The section is written [SEARCH] here and [Search] below, and both are read. The prefix k=
  // comes back as K= and fullr as FULLR, and ItemTranc0=0 turns truncation off.
  const IniStore ini = IniStore::Parse(
      "[SEARCH]\nItemNumb=2\nItemName0=Keywords\nItemPref0=k=\nItemLogic0=4\nItemDictionType0=1\n"
      "ItemMenu0=vid.mnu\nItemPft0=fullr\nItemTranc0=0\nItemHint0=words\nItemAdv0=ATHR,A=,@X\n"
      "ItemLogic1=9\n");
  const SearchSettings settings = ReadSearchSettings(ini);
  ASSERT_EQ(settings.kinds.size(), 2u);
  const SearchKind& first = settings.kinds[0];
  EXPECT_EQ(first.name, "Keywords");
  EXPECT_EQ(first.prefix, "K=");
  EXPECT_EQ(first.logic, 4);
  EXPECT_EQ(first.dictionary_type, 1);
  EXPECT_EQ(first.menu, "vid.mnu");
  EXPECT_EQ(first.format, "FULLR");
  EXPECT_FALSE(first.truncation);
  EXPECT_EQ(first.hint, "words");
  EXPECT_EQ(first.expansion, "ATHR,A=,@X");
  const SearchKind& second = settings.kinds[1];
  // Kind 1 has only its logic key, so its other fields fall back to a name of Term plus its index,
  // logic 2, truncation on and an empty prefix.
  EXPECT_EQ(second.name, "Term1") << "no ItemName1";
  EXPECT_EQ(second.logic, 2) << "9 is no operator index";
  EXPECT_TRUE(second.truncation);
  EXPECT_TRUE(second.prefix.empty());
}

TEST(SearchSettingsTest, EmptyStoreGivesOneKindAndTheDefaults) {
  // An empty store still yields one kind, named like the fallback above.
  const SearchSettings settings = ReadSearchSettings(IniStore());
  ASSERT_EQ(settings.kinds.size(), 1u);
  EXPECT_EQ(settings.kinds[0].name, "Term0");
  EXPECT_EQ(settings.qualifier_prefix, "K=");
  EXPECT_EQ(settings.min_keyword_length, 4);
  EXPECT_EQ(settings.max_complex_items, 15);
  EXPECT_EQ(settings.simple_search_prefix, "DS=");
  EXPECT_TRUE(settings.restrictions);
  EXPECT_TRUE(settings.true_periodic);
  EXPECT_FALSE(settings.complex_search);
}

TEST(SearchSettingsTest, QualifiersResourcesAndFallbacks) {
  // CvalifValue0 is empty and still counts as a qualifier, so both qualifiers are kept.
  const IniStore ini = IniStore::Parse(
      "[Search]\nCvalifNumb=2\nCvalifName0=all\nCvalifValue0=\nCvalifName1=title\nCvalifValue1=/(200)\n"
      "WNNumb=1\nWNName0=Web\nWNLink0=http://x\nMaxComplItem=0\nComplSearch=1\n[Main]\nDebilPrefix=W=\n");
  const SearchSettings settings = ReadSearchSettings(ini);
  ASSERT_EQ(settings.qualifiers.size(), 2u);
  EXPECT_EQ(settings.qualifiers[1].name, "title");
  EXPECT_EQ(settings.qualifiers[1].value, "/(200)");
  ASSERT_EQ(settings.web_resources.size(), 1u);
  EXPECT_EQ(settings.web_resources[0].link, "http://x");
  EXPECT_EQ(settings.max_complex_items, 1) << "below 1 counts as 1";
  EXPECT_TRUE(settings.complex_search);
  EXPECT_EQ(settings.simple_search_prefix, "W=") << "from section MAIN of the same file";
}

TEST(SearchSettingsTest, AbsurdCountsAreBounded) {
  const SearchSettings settings = ReadSearchSettings(IniStore::Parse("[Search]\nItemNumb=2000000000\nCvalifNumb=-5\n"));
  // ItemNumb is capped at 1000 kinds, and a negative CvalifNumb yields no qualifiers.
  EXPECT_EQ(settings.kinds.size(), 1000u);
  EXPECT_TRUE(settings.qualifiers.empty());
}

}  // namespace
}  // namespace talum
