// Keys on the configuration, menus and server files: I K +O +K +L +5 +9C U V.
// Menus and files on the server are in the single-byte code page.

#include "records/code_page.h"
#include "zududa_fixture.h"

namespace talum {
namespace {

class MenuKeysTest : public ZududaTest {
 protected:
  MenuKeysTest() {
    AddAnsi("lang.mnu",
            "rus\r\nРусский\r\neng\r\nEnglish\r\nRUS\r\nдубль\r\nfre\r\n\r\n*****\r\nx\r\ny\r\n");
    AddAnsi("ranges.mnu", "1\r\nА\r\n2\r\nГ\r\n3\r\nЛ\r\n4\r\nТ\r\n");
    AddAnsi("codes.mnu", "61\r\nМедицина\r\n61.1\r\nx\r\n61.12\r\ny\r\n7\r\nz\r\n");
    AddAnsi("words.txt", "один\r\nдва\r\n");
    Add(900, "a");
    Add(900, "b");
    Add(900, "c");
  }
  void AddAnsi(const std::string& name, std::string_view utf8) { host.AddFile(10, "IBIS", name, Utf8ToAnsi(utf8)); }
};

TEST_F(MenuKeysTest, ConfigurationValues) {
  ini["Main/Color"] = Utf8ToAnsi("Зелёный");
  ini["Main/Raw"] = "!\xD0\x96";  // given as it stands, the '!' kept
  ini["Main/Empty"] = "";
  Check({
      {"&uf('IMain,Color,red')", "Зелёный"},
      {"&uf('IMain,Raw,x')", "!Ж"},
      {"&uf('IMain,Empty,x')", ""},
      {"&uf('IMain,Missing,red, or blue')", "red, or blue"},
      {"&uf('IMain,Color')", ""},
  });
  Configure({});  // no configuration at all: the default
  EXPECT_EQ(Run("&uf('IMain,Color,red')"), "red");
}

TEST_F(MenuKeysTest, MenuTexts) {
  Check({
      {"&uf('Klang.mnu|rus')", "Русский"},
      {"&uf('Klang.mnu\\RUS')", "дубль"},
      {"&uf('Klang.mnu!RUS')", "Русский"},        // "!": letter case aside, the first match
      {"&uf('Klang.mnu|fre')", ""},                 // an empty text
      {"&uf('Klang.mnu|x')", ""},                   // after "*****"
      {"&uf('Klang.mnu|none')", ""},
      {"&uf('Kmissing.mnu|rus')", ""},
      {"&uf('Klang.mnu')", ""},
      {"&uf('+Olang.mnu!rus')", "Русский\rдубль"},
      {"&uf('+Olang.mnu|rus')", "Русский"},
      {"&uf('+Olang.mnu|none')", ""},
  });
  EXPECT_EQ(host.fetches.size(), 2u);  // each menu is fetched once
}

TEST_F(MenuKeysTest, RangeTable) {
  Check({
      {"&uf('+Kranges.mnu|Борис')", "1"},
      {"&uf('+Kranges.mnu|гоголь')", "2"},   // upper-cased
      {"&uf('+Kranges.mnu|Юрий')", "4"},
      {"&uf('+Kranges.mnu\\Л')", "3"},
      {"&uf('+Kranges.mnu|Йог')", "2"},      // a leading Й counts as И
      {"&uf('+Kranges.mnu|Ъ')", "4"},
      {"&uf(`+Kranges.mnu|'`)", "4"},        // "'" counts as Ъ
      {"&uf(`+Kranges.mnu|Р'`)", "3"},
      {"&uf('+Kranges.mnu|Ыз')", "Ы"},
      {"&uf('+Kranges.mnu|abc')", ""},       // below the first entry
      {"&uf('+Kranges.mnu!abc')", ""},
  });
}

TEST_F(MenuKeysTest, CodeChain) {
  Check({
      {"&uf('+Lcodes.mnu|61.123')", "^A61.12^B61.1^C61"},
      {"&uf('+Lcodes.mnu|61')", "^A61"},
      {"&uf('+Lcodes.mnu|7')", "^A7"},       // prefixes have two characters at least
      {"&uf('+Lcodes.mnu|99')", "^A99"},
      {"&uf('+Lcodes.mnu')", ""},
  });
  AddAnsi("long.mnu",
          "ab\r\n.\r\nabc\r\n.\r\nabcd\r\n.\r\nabcde\r\n.\r\nabcdef\r\n.\r\nabcdefg\r\n.\r\nabcdefgh\r\n.\r\n");
  EXPECT_EQ(Run("&uf('+Llong.mnu|abcdefgh')"), "^Aabcdefg^Babcdef^Cabcde^Dabcd^Fabc^Gab");
}

TEST_F(MenuKeysTest, FilesOnePerPass) {
  Check({
      {"&uf('+5Tlang.mnu')", "rus"},
      {"&uf('+5Flang.mnu')", "Русский"},
      {"(if p(v900) then &uf('+5Tlang.mnu'),',' fi)", "rus,eng,RUS,"},
      {"&uf('+5Fwords.txt')", "один"},
      {"(if p(v900) then &uf('+5Twords.txt'),',' fi)", "один,два,,"},
      {"&uf('+5Xwords.txt')", ""},
      {"&uf('+9C10,,words.txt')", "один\r\nдва"},
      {"(if p(v900) then &uf('+9C10,IBIS,words.txt'),',' fi)", "один,два,,"},
      {"&uf('+9Cx,,words.txt')", ""},
      {"&uf('+9C10,words.txt')", ""},
  });
  host.AddFile(0, "", "common.txt", "c");
  EXPECT_EQ(Run("&uf('+9C0,,common.txt')"), "");  // an empty database is this one
  host.AddFile(0, "IBIS", "common.txt", "c");
  EXPECT_EQ(Run("&uf('+9C0,,common.txt')"), "c");
}

TEST_F(MenuKeysTest, NumberingStatements) {
  EXPECT_EQ(Run("&uf('U1,2,3,5')"), "");  // without field 101 there is no text
  Add(101, "RUS");
  AddAnsi("jzmnth.mnu", "rus\r\nrus.alf\r\nger\r\nempty.alf\r\n");
  AddAnsi("rus.alf", "а\r\nб\r\nв\r\nг\r\n\r\n");
  Check({
      {"&uf('U1,2,3,5')", "1-3,5"},
      {"&uf('V1-3,5')", "1,2,3,5"},
      {"&uf('Uб,а,в,г')", "а-г"},
      {"&uf('Vа-в')", "а,б,в"},
  });
  RecSetField(record, RecFindField(record, 101, 1), "eng");  // not in the menu: no alphabet
  EXPECT_EQ(Run("&uf('Uа,б,в')"), "а,б,в");
}

}  // namespace
}  // namespace talum
