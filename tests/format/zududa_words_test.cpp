// Keys on words and text: , B E F G H T X 9 Q = W.

#include "zududa_fixture.h"

namespace talum {
namespace {

TEST_F(ZududaTest, WordKeys) {
  Check({
      {"&uf(',Война и мир, том 2')", "Вимт"},      // first letters, whole characters
      {"&uf(',  ')", ""},
      {"&uf('Bab cd e')", "ecadb"},               // first characters from the last word on
      {"&uf('BЯ и 12')", "1иЯ2"},                 // digits make words too
      {"&uf('E2one two three')", "one two"},
      {"&uf('E0one two')", ""},
      {"&uf('E5one two')", "one two"},
      {"&uf('Exone two')", ""},
      {"&uf('F1one two three')", "two three"},
      {"&uf('F0one two')", "one two"},
      {"&uf('F3one two')", ""},
  });
  std::string long_text;
  for (int i = 0; i < 70; ++i) long_text += "w ";
  EXPECT_EQ(Run("&uf('," + long_text + "')"), std::string(64, 'w'));
  EXPECT_EQ(Run("&uf('B" + long_text + "')"), std::string(64, 'w'));
}

TEST_F(ZududaTest, SplitAtSeparator) {
  Check({
      {"&uf('G0-ab-cd')", "ab"},
      {"&uf('G1-ab-cd')", "-cd"},
      {"&uf('G2-ab-cd')", "cd"},
      {"&uf('GA-ab-cd')", "ab"},
      {"&uf('G0/abc')", "abc"},     // not found: modes 0 to 2 give the whole text
      {"&uf('G2/abc')", "abc"},
      {"&uf('GA/abc')", ""},        // and A to C nothing
      {"&uf('GC/abc')", ""},
      {"&uf('G0#ab12')", "ab"},     // "#": the first digit
      {"&uf('G2#ab12')", "2"},
      {"&uf('G1$12ab')", "ab"},     // "$": the first letter
      {"&uf('G2жaжb')", "b"},       // a separator of two bytes
      {"&uf('G9-a-b')", ""},
  });
}

TEST_F(ZududaTest, AngleBracketsAndQuotes) {
  Check({
      {"&uf('Hx<abcdefghi>y<12>z')", "<abcefgi><12>"},
      {"&uf('H<абвгд>')", "<абвд>"},
      {"&uf('Hno brackets')", ""},
      {"&uf('Xa<b>c<d>e')", "ace"},
      {"&uf('Xa<b')", "a<b"},       // no closing '>': nothing to remove
      {"&uf('Xa>b<c>')", "a>b"},
      {"&uf('9\"a\"b')", "ab"},
      {"&uf('QПРИВЕТ World')", "привет world"},
  });
}

TEST_F(ZududaTest, Transliteration) {
  Check({
      {"&uf('T Щука и ёж')", "Shchuka i ёzh"},  // ё is not in the table
      {"&uf('T Подъезд объекта \"Юг\"')", "Pod''ezd ob''ekta Iug"},
      {"&uf('T ЖЁЛТЫЙ')", "ZhЁLTYI"},
      {"&uf('T ьЬ Latin 123')", "'' Latin 123"},
      {"&uf('TЯблоко')", "bloko"},              // the first character is skipped
      {"&uf('T')", ""},
  });
}

TEST_F(ZududaTest, WildcardTest) {
  Check({
      {"&uf('=/A?C/ABCD')", "1"},
      {"&uf('=/A?C/AB')", "0"},
      {"&uf('=/A*/Axyz')", "1"},
      {"&uf('=/a?c/ABC')", "0"},                // letter case counts
      {"&uf('=|Ж?|ЖЖ')", "1"},                  // one single-byte character each
      {"&uf('=/A?C')", ""},                     // no second delimiter
  });
}

TEST_F(ZududaTest, ListMembership) {
  Check({
      {"&uf('WA2,A1-A3,B7')", "1"},
      {"&uf('Wb7,A1-A3, B7')", "1"},            // upper-cased, blanks removed
      {"&uf('WA4,A1-A3,B7')", "0"},
      {"&uf('W5,1-3,5-3')", "0"},               // 5-3 stays a piece of its own
      {"&uf('W5-3,1-3,5-3')", "1"},
      {"&uf('WA1')", "0"},
  });
}

}  // namespace
}  // namespace talum
