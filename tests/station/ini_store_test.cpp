/*
 * Tests IniStore: a table of parse cases checks which section and key pairs Find returns and with
 * what value, and further tests cover text read out of the single-byte code page, numbers and
 * switches with their fallbacks, and loading from disk. Section and key names match in any case,
 * while values keep their raw bytes until ReadString converts them. Each parameterised case is
 * named after its name field, which is used both for the generated test name and for printing.
 */
#include "station/ini_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

namespace talum {
namespace {

struct Lookup {
  const char* section;
  const char* key;
  const char* expected;  // nullptr: absent
};

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<Lookup> lookups;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class IniParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(IniParseTest, FindsWhatTheTextHolds) {
  const IniStore ini = IniStore::Parse(GetParam().text);
  for (const Lookup& l : GetParam().lookups) {
    // Find gives a pointer to the stored value, or nullptr when the section or key is absent.
    const std::string* value = ini.Find(l.section, l.key);
    if (!l.expected) {
      EXPECT_EQ(value, nullptr) << l.section << "/" << l.key;
    } else {
      // ASSERT rather than EXPECT, so a missing value ends the case before it is dereferenced.
      ASSERT_NE(value, nullptr) << l.section << "/" << l.key;
      EXPECT_EQ(*value, l.expected) << l.section << "/" << l.key;
    }
  }
}

// The cases pin down several rules. Repeated sections merge, and a key's first value wins. Lines
// before any section, "[Main" and lines without a key or "=" are skipped, and ";" does not start a
// key. "[]" opens a section with an empty name that still holds keys. CR, LF and CRLF each end a
// line, and a last line without a break still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniParseTest,
    testing::Values(
        ParseCase{"SectionsKeepTheirKeysApart",
                  "[Main]\nBriefPft=BRIEF\n[Display]\nMaxMarked=100\n",
                  {{"Main", "BriefPft", "BRIEF"},
                   {"Display", "MaxMarked", "100"},
                   {"Main", "MaxMarked", nullptr},
                   {"Display", "BriefPft", nullptr}}},
        ParseCase{"NamesIgnoreCase",
                  "[MAIN]\nDictionSence=250\n[reader]\nrdrdbn=RDR2\n",
                  {{"Main", "dictionsence", "250"}, {"main", "DICTIONSENCE", "250"}, {"READER", "RdrDBN", "RDR2"}}},
        ParseCase{"BlanksAroundNamesAndValuesGo",
                  "  [ Main ]  \n\t Key one =  a value with  inner blanks \t\n",
                  {{"Main", "Key one", "a value with  inner blanks"}}},
        ParseCase{"ValueSplitsAtTheFirstEquals",
                  "[Main]\nExpr=K=word=x\nEmpty=\n",
                  {{"Main", "Expr", "K=word=x"}, {"Main", "Empty", ""}}},
        ParseCase{"RepeatedSectionsMergeAndTheFirstValueOfAKeyCounts",
                  "[Main]\nA=1\nA=2\n[Other]\nB=x\n[MAIN]\nA=3\nC=4\n",
                  {{"Main", "A", "1"}, {"Main", "C", "4"}, {"Other", "B", "x"}}},
        ParseCase{"LinesOutsideSectionsAndMalformedLinesAreSkipped",
                  "Orphan=1\n[Main\n[]\nInEmptyName=1\n[Main]\n;Comment=1\nNoEquals\n=NoKey\nGood=1\n",
                  {{"", "Orphan", nullptr},
                   {"Main", "Orphan", nullptr},
                   {"Main", ";Comment", nullptr},
                   {"Main", "NoEquals", nullptr},
                   {"Main", "", nullptr},
                   {"", "InEmptyName", "1"},
                   {"Main", "Good", "1"}}},
        ParseCase{"EveryLineBreakCounts",
                  "[Main]\r\nA=1\r\nB=2\rC=3\nD=4",
                  {{"Main", "A", "1"}, {"Main", "B", "2"}, {"Main", "C", "3"}, {"Main", "D", "4"}}},
        ParseCase{"ValuesStayInTheCodePage",
                  // [Поиск] Вид=Автор, in Windows-1251
                  "[\xCF\xEE\xE8\xF1\xEA]\n\xC2\xE8\xE4=\xC0\xE2\xF2\xEE\xF0\n",
                  {{"Поиск", "Вид", "\xC0\xE2\xF2\xEE\xF0"}, {"ПОИСК", "вИД", "\xC0\xE2\xF2\xEE\xF0"}}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(IniStoreTest, ReadStringConvertsFromTheCodePageAndFallsBackOnlyWhenAbsent) {
  const IniStore ini = IniStore::Parse("[Main]\nName=\xD7\xE8\xF2\xE0\xF2\xE5\xEB\xFC\nEmpty=\n");
  // ReadString converts the stored bytes to UTF-8, while ReadAnsiString returns them unchanged.
  EXPECT_EQ(ini.ReadString("Main", "Name", "x"), "Читатель");
  EXPECT_EQ(ini.ReadAnsiString("Main", "Name", "x"), "\xD7\xE8\xF2\xE0\xF2\xE5\xEB\xFC");
  // A key that is present with an empty value gives "", not the fallback.
  EXPECT_EQ(ini.ReadString("Main", "Empty", "fallback"), "");
  EXPECT_EQ(ini.ReadString("Main", "Missing", "fallback"), "fallback");
}

TEST(IniStoreTest, NumbersAndSwitches) {
  const IniStore ini = IniStore::Parse(
      "[Main]\nN= 42\nNeg=-3\nBad=12abc\nEmpty=\nBig=99999999999\n"
      "B1=1\nB0=0\nB7=7\nBt=TRUE\nBf=false\nBy=Yes\nBn=no\nBon=On\nBoff=OFF\nBx=maybe\n");
  // A leading blank before the digits is accepted.
  EXPECT_EQ(ini.ReadInteger("Main", "N", 0), 42);
  EXPECT_EQ(ini.ReadInteger("Main", "Neg", 0), -3);
  // Trailing letters, an empty value and a number too large for the result all give the fallback,
  // like a missing key.
  EXPECT_EQ(ini.ReadInteger("Main", "Bad", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Main", "Empty", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Main", "Big", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Main", "Missing", 5), 5);

  // Any nonzero number reads as true, and true, yes and on or false, no and off are read in any
  // case; an unknown word or an empty value gives the fallback.
  const struct {
    const char* key;
    bool fallback;
    bool expected;
  } switches[] = {{"B1", false, true},  {"B0", true, false},  {"B7", false, true},
                  {"Bt", false, true},  {"Bf", true, false},  {"By", false, true},
                  {"Bn", true, false},  {"Bon", false, true}, {"Boff", true, false},
                  {"Bx", true, true},   {"Bx", false, false}, {"Empty", true, true},
                  {"Missing", true, true}};
  for (const auto& s : switches) EXPECT_EQ(ini.ReadBool("Main", s.key, s.fallback), s.expected) << s.key;
}

TEST(IniStoreTest, LoadFileReadsFromDiskAndReportsAMissingFile) {
  const std::string path = testing::TempDir() + "ini_store_test.ini";
  // Binary mode keeps the CRLF line ends as written, so LoadFile sees them.
  std::ofstream(path, std::ios::binary) << "[Main]\r\nServerIP=127.0.0.1\r\n";
  const auto ini = IniStore::LoadFile(path);
  ASSERT_TRUE(ini.has_value());
  EXPECT_EQ(ini->ReadString("MAIN", "serverip", ""), "127.0.0.1");
  std::remove(path.c_str());
  // Once the file is gone, LoadFile returns an empty optional instead of an empty store.
  EXPECT_FALSE(IniStore::LoadFile(path).has_value());
}

}  // namespace
}  // namespace talum
