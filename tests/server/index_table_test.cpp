#include "server/index_table.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace talum {
namespace {

std::vector<std::string> Terms(std::string_view line, int method) {
  std::vector<IndexEntry> entries;
  AddTerms(line, method, 200, 3, entries);
  std::vector<std::string> out;
  for (const IndexEntry& e : entries) {
    EXPECT_EQ(e.tag, 200);
    EXPECT_EQ(e.occ, 3);
    out.push_back(e.term + "@" + std::to_string(e.pos));
  }
  return out;
}

using Strings = std::vector<std::string>;

TEST(IndexTableTest, MethodsMakeTerms) {
  EXPECT_EQ(Terms("K=War and peace", 4), (Strings{"K=WAR@1", "K=AND@2", "K=PEACE@3"}));
  EXPECT_EQ(Terms("DS=Война, мир!", 4),
            (Strings{"DS=ВОЙНА@1", "DS=МИР@2"}));
  EXPECT_EQ(Terms("no prefix here", 4), (Strings{"NO@1", "PREFIX@2", "HERE@3"}));
  // Quotes, dashes and the number sign outside ASCII separate words as ASCII
  // punctuation does; accents and letters of other scripts stay in them.
  EXPECT_EQ(Terms("K=«Поэмы» — №5, Ёлка заме\u0301тки Δέλτα", 4),
            (Strings{"K=ПОЭМЫ@1", "K=5@2", "K=ЁЛКА@3", "K=ЗАМЕ\u0301ТКИ@4", "K=ΔΈΛΤΑ@5"}));
  EXPECT_EQ(Terms("T=War and peace ", 0), (Strings{"T=WAR AND PEACE@1"}));
  // A line holding only its prefix is a term of method 0 (top rubrics, thesaurus
  // roots) and gives no word of method 4.
  EXPECT_EQ(Terms("G=", 0), (Strings{"G=@1"}));
  EXPECT_EQ(Terms("K=", 4), (Strings{}));
  EXPECT_EQ(Terms("   ", 0), (Strings{}));
  EXPECT_EQ(Terms(std::string(300, 'a'), 0), (Strings{std::string(255, 'A') + "@1"}));
}

// Cyrillic letters are told from other characters without ICU; the answer must be
// ICU's for every character of the block.
TEST(IndexTableTest, CyrillicBlockSplitsWordsAsIcuDoes) {
  for (UChar32 code = 0x400; code <= 0x4FF; ++code) {
    char bytes[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, code);
    const std::string line = "a" + std::string(bytes, length) + "b";
    std::vector<IndexEntry> entries;
    AddTerms(line, 4, 200, 1, entries);
    const bool in_word = u_isalnum(code) || (U_GET_GC_MASK(code) & U_GC_M_MASK) != 0;
    EXPECT_EQ(entries.size(), in_word ? 1u : 2u) << std::hex << code;
  }
  // A lead byte without its second byte stays in the word, as any broken sequence.
  EXPECT_EQ(Terms("K=ab\xD0", 4).size(), 1u);
  EXPECT_EQ(Terms("K=ab\xD0 c", 4).size(), 2u);
}

TEST(IndexTableTest, ParseSkipsCommentsAndBadLines) {
  IndexTable table;
  table.Parse("* keywords\r\n200 4 |K=|v200^a\r\n\r\nbad line\r\n700 0 (|A=|v700^a/)\r\n7x 0 v1\n");
  ASSERT_EQ(table.Lines().size(), 2u);
  EXPECT_EQ(table.Lines()[0].tag, 200);
  EXPECT_EQ(table.Lines()[0].method, 4);
  EXPECT_EQ(table.Lines()[0].format, "|K=|v200^a");
  EXPECT_EQ(table.Lines()[1].format, "(|A=|v700^a/)");
}

}  // namespace
}  // namespace talum
