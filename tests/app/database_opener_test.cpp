// Opening a database against a scripted server: the requests, the settings
// chosen, the menus read and the texts for the status bar and the title.
#include "app/database_opener.h"

#include <gtest/gtest.h>

#include "app/start_resources.h"
#include "net/protocol.h"
#include "records/code_page.h"
#include "script_server.h"
#include "server_files.h"

namespace talum {
namespace {

// A catalogue with just the three lines the status bar and title texts are built from; every other
// line is empty.
MessageCatalogue Catalogue() {
  std::vector<std::string> lines(300);
  lines[219] = "Всего записей:";
  lines[241] = "АРМ";
  lines[243] = "БД:";
  return MessageCatalogue(std::move(lines));
}

StartupFiles Files() {
  StartupFiles files;
  files.catalogue = Catalogue();
  return files;
}

class DatabaseOpenerTest : public ::testing::Test {
 protected:
  // The profile gives the fallback search settings ("Profile kind", prefix "PS=") that a database
  // without its own settings file gets, and the full-text maximum of 50, which no database file
  // overrides.
  DatabaseOpenerTest() {
    workstation_.engine().SetServer("127.0.0.1", server_.Port(), "R");
    workstation_.SetProfile(IniStore::Parse(
        "[Search]\nItemNumb=1\nItemName0=Profile kind\nDebilPrefix=PS=\n[Navigator]\nFULLTEXTMAXRESULT=50\n"));
  }

  // Answers O with `next_mfn`, then L with the files, then L for the format
  // of the blank record from the same files.
  void ServeDatabase(const std::string& next_mfn, std::map<std::string, std::string> files) {
    // The order matches Open's requests: O for the record count, one L for all the database's
    // files, then an L for the blank record's format.
    server_.Add(testing::AnswerLines({next_mfn}));
    server_.Add(testing::ServeFiles(files));
    // The same files are served a second time so that the format fetch can find a .PFT given in
    // the map, as FULLR.PFT is in the per-record test.
    server_.Add(testing::ServeFiles(std::move(files)));
  }

  // The server is declared before the workstation so its port exists when the constructor body
  // points the engine at it.
  testing::ScriptServer server_;
  testing::ScriptedPrompt prompt_;
  Workstation workstation_{Files(), prompt_, {2000, 5000}};
  DatabaseOpener opener_{workstation_};
};

TEST_F(DatabaseOpenerTest, OpensWithItsOwnSettingsAndMenus) {
  ServeDatabase("42", {
      {"10.CAT.CAT.INI", "[Search]\nItemNumb=2\nItemName0=Ключевые слова\nItemPref0=K=\nItemName1=Автор\n"
                         "ItemPref1=A=\nDebilPrefix=DS=\n"},
      {"10.CAT.FORMAT.MNU", "FULLH\nПолное\nBRIEF\n\n*****\n"},
      {"10.CAT.PFT.OPT", "920\n5\nPAZK+ FULLH\n*****\n"},
      {"10.CAT.SORT.MNU", "1,SORTA\nПо автору\n*****\n"},
      {"10.CAT.RELATION.MNU", "RELAUTH\nТого же автора\n*****\n"},
      {"10.CAT.DEFAULT.WS", "200\nЗаглавие\n"},
  });
  // The third value is false here and true for the later databases in the second test; what it
  // changes isn't checked.
  const auto opened = opener_.Open({"CAT", "Каталог", false});
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->name, "CAT");
  // "42" gives 41: the answer is one more than the highest MFN.
  EXPECT_EQ(opened->record_count, 41) << "the server answers one more than the highest MFN";
  EXPECT_TRUE(opened->search_settings_read);
  ASSERT_EQ(opener_.Search().kinds.size(), 2u);
  EXPECT_EQ(opener_.Search().kinds[1].name, "Автор");
  ASSERT_EQ(opened->formats.size(), 2u);
  // A format menu entry joins its name and description with " - "; with an empty description, as
  // for BRIEF, only the name is left.
  EXPECT_EQ(opened->formats[0].text, "FULLH - Полное");
  EXPECT_EQ(opened->formats[1].text, "BRIEF");
  // The first line of PFT.OPT, 920, becomes the field whose value picks a format.
  EXPECT_EQ(opened->format_table.tag, 920);
  ASSERT_EQ(opened->sort_orders.size(), 1u);
  EXPECT_EQ(opened->sort_orders[0].format_name, "SORTA");
  ASSERT_EQ(opened->relations.size(), 1u);
  EXPECT_EQ(opened->worksheet.size(), 2u);
  EXPECT_EQ(opened->status_text, "БД: CAT Всего записей: 41");
  EXPECT_EQ(opened->title, "АРМ БД: CAT");
  // The database's DebilPrefix "DS=" replaces the profile's "PS=", while the maximum still comes
  // from the profile's Navigator section.
  EXPECT_EQ(workstation_.engine().FullText().prefix, "DS=");
  EXPECT_EQ(workstation_.engine().FullText().maximum, 50);

  const auto requests = server_.Requests();
  // Two requests and no third: the blank record has no field 920, and the table's only pattern
  // "PAZK+" needs a value, so no format is fetched.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(testing::RequestLines(requests[0])[1], "O");
  EXPECT_EQ(testing::RequestParameters(requests[0]), std::vector<std::string>{"CAT"});
  // The group request lists the files in its own order, not in the order of the map served.
  EXPECT_EQ(testing::RequestParameters(requests[1]),
            (std::vector<std::string>{"10.CAT.CAT.INI", "10.CAT.FORMAT.MNU", "10.CAT.DEFAULT.WS",
                                      "10.CAT.PFT.OPT", "10.CAT.SORT.MNU", "10.CAT.RELATION.MNU"}));
}

// Own settings, then none (the profile's), then none again (kept, not re-read).
TEST_F(DatabaseOpenerTest, DatabaseWithoutSettingsGetsTheProfilesOnlyAfterOneWithSettings) {
  // Three databases are queued at once; each Open takes its three answers in turn.
  ServeDatabase("5", {{"10.CAT.CAT.INI", "[Search]\nItemNumb=1\nItemName0=Own\n"}});
  ServeDatabase("5", {});
  ServeDatabase("5", {});
  ASSERT_TRUE(opener_.Open({"CAT", "", false}));
  EXPECT_EQ(opener_.Search().kinds[0].name, "Own");
  // ATHR has no settings file, so after CAT's own settings the profile's are read and marked as
  // read.
  const auto second = opener_.Open({"ATHR", "", true});
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->search_settings_read);
  EXPECT_EQ(opener_.Search().kinds[0].name, "Profile kind");
  EXPECT_EQ(workstation_.engine().FullText().prefix, "PS=");
  // TEZ also has none, but the profile's settings are already in place, so nothing is read and
  // search_settings_read stays false.
  const auto third = opener_.Open({"TEZ", "", true});
  ASSERT_TRUE(third);
  EXPECT_FALSE(third->search_settings_read);
  EXPECT_EQ(opener_.Search().kinds[0].name, "Profile kind");
  EXPECT_TRUE(third->formats.empty());
  EXPECT_TRUE(third->format_table.empty());
  EXPECT_TRUE(third->relations.empty());
}

TEST_F(DatabaseOpenerTest, FirstDatabaseWithoutSettingsGetsTheProfiles) {
  ServeDatabase("1", {});
  const auto opened = opener_.Open({"TEZ", "", false});
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->search_settings_read);
  EXPECT_EQ(opener_.Search().kinds[0].name, "Profile kind");
  // An answer of "1" means no records, 1 - 1 = 0.
  EXPECT_EQ(opened->record_count, 0) << "an empty database";
}

TEST_F(DatabaseOpenerTest, UnknownDatabaseCountsZeroAndBusyDoesNothing) {
  // A negative answer still opens the database, counting 0 records.
  ServeDatabase("-3", {});
  const auto opened = opener_.Open({"NONE", "", false});
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->record_count, 0);

  // While busy, Open returns nothing and sends no request, so the count stays at the three sent
  // for NONE.
  workstation_.engine().SetBusyState(kBusy);
  EXPECT_FALSE(opener_.Open({"CAT", "", false}));
  EXPECT_EQ(server_.Requests().size(), 3u) << "O, the files, the format named after the database";
}

// The blank record (field 1 a blank) goes through the per-record choice: a
// table whose patterns need a value fetches nothing, a catch-all pattern
// fetches its format, and without a table the database's own format is fetched.
TEST_F(DatabaseOpenerTest, BlankRecordFetchesTheFormatThePerRecordChoiceGivesIt) {
  // The catch-all "+++++" matches the blank record's empty field 920, so FULLR.PFT is fetched as
  // the third request.
  ServeDatabase("9", {{"10.CAT.PFT.OPT", "920\n5\nPAZK+ FULLH\n+++++ FULLR\n*****\n"},
                      {"10.CAT.FULLR.PFT", "'x'"}});
  // TEZ has no table, so its own TEZ.PFT is fetched as the sixth request.
  ServeDatabase("9", {});
  ASSERT_TRUE(opener_.Open({"CAT", "", false}));
  ASSERT_TRUE(opener_.Open({"TEZ", "", false}));
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(testing::RequestLines(requests[2])[1], "L");
  // Names are upper-cased before comparing, so the letter case of the requested name doesn't
  // matter.
  EXPECT_EQ(Utf8UpperCase(testing::RequestParameters(requests[2]).at(0)), "10.CAT.FULLR.PFT");
  EXPECT_EQ(Utf8UpperCase(testing::RequestParameters(requests[5]).at(0)), "10.TEZ.TEZ.PFT");
}

TEST_F(DatabaseOpenerTest, FileNamesFollowTheProfile) {
  const IniStore profile = IniStore::Parse(
      "[Main]\nSEARCHINI=common\nPFTMNU=f.mnu\nWSFDT=W\nPFTOPT=o.opt\nSORTMNU=s.mnu\nRelationMnu=r.mnu\n");
  // Each name is "10." + database + "." + the profile value; SEARCHINI gets ".ini" and WSFDT ".WS"
  // added, so "common" becomes "10.CAT.common.ini" and "W" becomes "10.CAT.W.WS".
  const DatabaseFileNames names = DatabaseFileNamesOf(profile, "CAT");
  EXPECT_EQ(names.settings, "10.CAT.common.ini");
  EXPECT_EQ(names.formats, "10.CAT.f.mnu");
  EXPECT_EQ(names.worksheet, "10.CAT.W.WS");
  EXPECT_EQ(names.format_table, "10.CAT.o.opt");
  EXPECT_EQ(names.sort_orders, "10.CAT.s.mnu");
  EXPECT_EQ(names.relations, "10.CAT.r.mnu");
}

// Reuses the opener fixture only for its server, profile and workstation.
class StartResourcesTest : public DatabaseOpenerTest {};

TEST_F(StartResourcesTest, OneGroupRequestForTheFourFiles) {
  // Three of the four requested files are served; 0..IRI.MNU is not.
  server_.Add(testing::ServeFiles({
      {"1..DBNAM3.MNU", "CAT\nКаталог\n*****\n"},
      {"0..TALUMACW.TAB", "65 66 x 300 -1 67\n 200\n"},
      {"10.RDR.KV.MNU", "АБ\nАбонемент\n"},
  }));
  const StartResources resources =
      FetchStartResources(workstation_.resources(), StartResourceNamesOf(workstation_.profile()));
  ASSERT_TRUE(resources.database_list);
  std::vector<DatabaseEntry> databases;
  EXPECT_EQ(CheckDatabaseList(resources.database_list, databases), DatabaseListCheck::kReady);
  ASSERT_EQ(databases.size(), 1u);
  EXPECT_EQ(databases[0].description, "Каталог");
  EXPECT_TRUE(resources.saved_queries.empty()) << "the server had none";
  // The two lines of 10.RDR.KV.MNU give two menu entries.
  EXPECT_EQ(resources.address_menu.size(), 2u);

  // From "65 66 x 300 -1 67" and " 200", "x", 300 and -1 add no letter, leaving 65, 66, 67 and
  // 200.
  const auto letters = ReadAlphabetTable(resources.alphabet);
  EXPECT_EQ(letters.count(), 4u);
  EXPECT_TRUE(letters.test(65) && letters.test(66) && letters.test(67) && letters.test(200));

  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(testing::RequestParameters(server_.Requests()[0]),
            (std::vector<std::string>{"1..DBNAM3.MNU", "0..TALUMACW.TAB", "0..IRI.MNU", "10.RDR.KV.MNU"}));
}

// A missing answer, a list holding only the end marker, and a list with entries give the three
// checks.
TEST(DatabaseListCheckTest, MissingEmptyAndReady) {
  std::vector<DatabaseEntry> databases;
  EXPECT_EQ(CheckDatabaseList(std::nullopt, databases), DatabaseListCheck::kMissing);
  EXPECT_EQ(CheckDatabaseList(AnswerList{{"*****", 0}}, databases), DatabaseListCheck::kEmpty);
  // "A" and "a" read as one name-and-description pair, so one database entry results.
  EXPECT_EQ(CheckDatabaseList(AnswerList{{"A", 0}, {"a", 0}}, databases), DatabaseListCheck::kReady);
  EXPECT_EQ(databases.size(), 1u);
}

}  // namespace
}  // namespace talum
