// Text utilities of the "+" family.

#include "records/code_page.h"
#include "zududa_fixture.h"

namespace talum {
namespace {

TEST_F(ZududaTest, TitleStartAndEscapes) {
  Check({
      {"&uf('++A12. THE Title')", "THE Title"},
      {"&uf('++a-- Ab cdef')", "Ab cdef"},          // one blank between two letters is passed over
      {"&uf('++AAb  cd Word')", "Word"},             // two blanks break the run
      {"&uf('++AТоМ 1')", ""},                     // three letters are not enough
      {"&uf('++AТоМа 1')", "ТоМа 1"},
      {"&uf('++AАбвXyzw')", "Xyzw"},                // a run of one kind
      {"&uf('++Aabcd')", ""},                       // no capital
      {"&uf('++B')", ""},
      {"&uf('+3+a+b')", "a%2Bb"},
      {"&uf('+3Da%20b+c&d%2x')", "a b c\r\nd%2x"},
      {"&uf('+3Ea b/ю')", "a%20b%2F%D1%8E"},        // the bytes of the UTF-8 form
      {"&uf('+3H<a href=\"x\">&')", "&lt;a href=&quot;x&quot;&gt;&amp;"},
      {"&uf('+\\0a\\b')", "a\\\\b"},
      {"&uf('+\\1a\\\\b')", "a\\b"},
      {"&uf('+\\5a\\b')", "a\\b"},
  });
}

TEST_F(ZududaTest, PathsAndSubstrings) {
  Check({
      {"&uf('+91C:\\dir\\file.tar.gz')", "file.tar.gz"},
      {"&uf('+92C:\\dir\\file.tar.gz')", "C:\\dir\\"},
      {"&uf('+93C:\\dir\\file.tar.gz')", ".gz"},
      {"&uf('+94C:\\dir\\file.tar.gz')", "C:"},
      {"&uf('+93/a.b/file')", ""},
      {"&uf('+91/a/b.txt')", "b.txt"},
      {"&uf('+94\\\\server\\share\\x')", "\\\\server\\share"},
      {"&uf('+94/a/b')", ""},
      {"&uf('+95Привет')", "6"},
      {"&uf('+950')", "1"},
      {"&uf('+960*2.3#Привет')", "иве"},
      {"&uf('+960*2#Привет')", "ивет"},
      {"&uf('+961*3.2#Привет')", "ве"},             // from the end
      {"&uf('+961*9#abc')", "abc"},
      {"&uf('+960.2#abc')", "ab"},
      {"&uf('+960abc')", "abc"},                    // without "#" the rest of the argument
      {"&uf('+960x2#abc')", ""},
      {"&uf('+97Привет world')", "ПРИВЕТ WORLD"},
      {"&uf('+98ж-ёжик ж')", "ё-ик -"},
      {"&uf('+98a')", ""},
  });
}

TEST_F(ZududaTest, CharactersWordsAndReplacements) {
  Check({
      {"&uf('+9F198')", "Ж"},
      {"&uf('+9F')", "?"},
      {"&uf('+9F300')", "?"},
      {"&uf('+9GOne, two;три')", "One\r\ntwo\r\nтри"},
      {"&uf('+9G12 34')", ""},
      {"&uf('+9H-a-b-c')", "ab-c"},
      {"&uf('+9H-abc-')", ""},                     // x only as the last character
      {"&uf('+9H-abc')", ""},
      {"&uf('+9Hжаж')", ""},
      {"&uf('+9Hжжаб')", "аб"},
      {"&uf('+9I/x//y/xax')", "yay"},
      {"&uf('+9I/X//y/xax')", "yay"},               // letter case aside
      {"&uf('+9I/Ж/|ш|жаЖ')", "шаш"},
      {"&uf('+9I/a/||abc')", "bc"},                 // the new text may be empty
      {"&uf('+9I//|x|abc')", "abc"},                // an empty old text: the rest
      {"&uf('+9I/a/|x')", "x"},                     // a missing delimiter: the rest
      {"&uf('+9I/abc')", "abc"},
      {"&uf('+9I')", ""},
  });
  // The old text inside the new one is replaced again, 101 times at most.
  EXPECT_EQ(Run("&uf('+9I/a//ba/a')"), std::string(101, 'b') + "a");
}

TEST_F(ZududaTest, ThinningLinksAndAngles) {
  Check({
      {"&uf('+Habcdefghij')", "3abcefgij"},
      {"&uf('+Habc')", "1abc"},
      {"&uf('+Hab')", "0ab"},
      {"&uf('+Habcd')", "1abc"},
      {"&uf('+H')", "0"},
      {"&uf('+I|1,2|Text')", "{\\v \x1A|1,2|}Text{\\v \x1B}"},
      {"&uf('+I|0c:\\x|T')", "{\\v \x1A|0c:\\\\x|}T{\\v \x1B}"},   // backslashes doubled for data 0...
      {"&uf('+I|9c:\\x|T')", "{\\v \x1A|9c:\\x|}T{\\v \x1B}"},
      {"&uf('+I|open')", ""},
      {"&uf('+Rname.tar.gz')", "name.tar"},
      {"&uf('+Rname')", ""},
      {"&uf('+S0a<b=c>d<e>f')", "acdf"},
      {"&uf('+S1a<b=c>d<e>f')", "abd\xE2\x82\xAC" "e\xE2\x80\xB0" "f"},  // codes 136 and 137
      {"&uf('+S2a<b=c>d<e')", "ab=cd<e"},
  });
}

TEST_F(ZududaTest, OemCodePage) {
  EXPECT_EQ(Run("&uf('+Z0Привет!')"), "\x8F\xE0\xA8\xA2\xA5\xE2!");
  EXPECT_EQ(Run("&uf('+Z1\x8F\xE0\xA8\xA2\xA5\xE2!')"), "Привет!");
  Check({{"&uf('+Z0')", ""}, {"&uf('+Z2x')", ""}, {"&uf('+Z')", ""}});
}

}  // namespace
}  // namespace talum
