// The navigator's reading of a "TALUM:" request: the address items, the query
// and the form data a page sends.
#include "web/navigator_request.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace talum {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct AddressCase {
  std::string address;
  Pairs expected;
};

// Each address is read with no post data and the default names, and the whole parameter list is
// compared as an ordered vector, so the names, their values and their order are all checked. For
// example, "TALUM:3,12,CAT,15,2" has a path code other than 0 or 1, so CAT is the database and all
// of "15,2" is the file name. With path 10 in the case before, the item after the file name
// ("more") is dropped.
TEST(NavigatorRequestTest, ReadsTheAddressItemsOfEachCommand) {
  const std::vector<AddressCase> cases = {
      // Command 0: everything after the second comma is the address, commas too.
      {"TALUM:0,,http://h/a,b", {{"C21COM", "0"}, {"URL", "http://h/a,b"}}},
      // Command 3: path codes 0 and 1 have no database.
      {"talum:3,0,,Talum_Navigator_Help0.html", {{"C21COM", "3"}, {"PATH", "0"}, {"FILENAME", "Talum_Navigator_Help0.html"}}},
      {"TALUM:3,10,CAT,page.htm,more", {{"C21COM", "3"}, {"PATH", "10"}, {"I21DBN", "CAT"}, {"FILENAME", "page.htm"}}},
      {"TALUM:3,12,CAT,15,2", {{"C21COM", "3"}, {"PATH", "12"}, {"I21DBN", "CAT"}, {"FILENAME", "15,2"}}},
      // Other commands: item 2 skipped; database, format and the rest as key.
      {"TALUM:1,x,CAT,FULLW,A=%D0%9F%D0%A3%D0%A8%D0%9A%D0%98%D0%9D, %D0%90.",
       {{"C21COM", "1"}, {"I21DBN", "CAT"}, {"PFTNAME", "FULLW"}, {"KEY", "A=ПУШКИН, А."}}},
      {"TALUM:2,,,BRIEF", {{"C21COM", "2"}, {"PFTNAME", "BRIEF"}}},
      // No items: everything comes from the query; "+" is a blank, "%XX" a byte.
      {"TALUM:?C21COM=2&S21STR=%D0%BC%D0%B0%D1%81%D1%82%D0%B5%D1%80+%D0%B8&&X",
       {{"C21COM", "2"}, {"S21STR", "мастер и"}, {"X", ""}}},
  };
  // Default-constructed names give the standard parameter names (C21COM, URL, PATH, I21DBN and so
  // on) that the expected pairs use.
  const NavigatorNames names;
  for (const AddressCase& c : cases) {
    // The address is streamed into the failure message so a failing case can be told apart from
    // the others.
    EXPECT_EQ(ReadNavigatorRequest(c.address, "", names).parameters, c.expected) << c.address;
  }
}

// The profile renames the command and database parameters, so the address items are stored under
// CMD and BASE. Value("CMD") reads "1" from the first item, not the query's own CMD=4.
TEST(NavigatorRequestTest, ParameterNamesComeFromTheProfile) {
  const IniStore profile = IniStore::Parse("[Navigator]\nPARNAME_COMMAND=CMD\nPARNAME_DBNAME=BASE\nMODTAG_LIST=2000\n");
  const NavigatorNames names = NavigatorNames::Read(profile);
  const NavigatorRequest request = ReadNavigatorRequest("TALUM:1,,RDR,F,@5?CMD=4", "", names);
  EXPECT_EQ(request.Value("CMD"), "1");
  EXPECT_EQ(request.Value("BASE"), "RDR");
  // MODTAG_LIST in the profile sets the list tag to 2000. The database-name tag is not in the
  // profile and reads 1000.
  EXPECT_EQ(names.Tag(ModTag::kList), 2000);
  EXPECT_EQ(names.Tag(ModTag::kDbName), 1000);
}

// Post data is read like a query (here "%41" gives "A") and its pairs follow the address's pairs.
// Post data that begins with "?" adds nothing.
TEST(NavigatorRequestTest, PostDataIsReadUnlessItBeginsWithAQuestionMark) {
  const NavigatorNames names;
  EXPECT_EQ(ReadNavigatorRequest("TALUM:?A=1", "B=2&C=%41", names).parameters,
            (Pairs{{"A", "1"}, {"B", "2"}, {"C", "A"}}));
  EXPECT_EQ(ReadNavigatorRequest("TALUM:?A=1", "?B=2", names).parameters, (Pairs{{"A", "1"}}));
}

// A line that looks like a part header inside a value does not start a new part, because no
// boundary line precedes it. The value keeps its inner line breaks, and only the break just before
// the next boundary is cut off; a part holding only that break is empty.
TEST(NavigatorRequestTest, MultipartValuesKeepTheirLinesAndNeverShiftIntoOtherFields) {
  // A text area of three lines, then an empty field and an ordinary one.
  const std::string body =
      "------b7\r\n"
      "Content-Disposition: form-data; name=\"330_0R21STR\"\r\n\r\n"
      "first line\r\nContent-Disposition: form-data; name=\"ENTRY_MFN\"\r\n\r\n"
      "------b7\r\n"
      "Content-Disposition: form-data; name=\"EMPTY\"\r\n\r\n"
      "\r\n"
      "------b7\r\n"
      "Content-Disposition: form-data; name=\"ENTRY_MFN\"\r\n\r\n"
      "0\r\n"
      "------b7--\r\n";
  NavigatorRequest request;
  ReadMultipart(body, request);
  EXPECT_EQ(request.parameters, (Pairs{{"330_0R21STR", "first line\r\nContent-Disposition: form-data; "
                                                         "name=\"ENTRY_MFN\"\r\n"},
                                       {"EMPTY", ""},
                                       {"ENTRY_MFN", "0"}}));
}

// Cases in order: an empty body gives nothing. A body whose first line is no boundary gives
// nothing. A last part with no closing boundary still gives its value. With bare newlines, a part
// whose name quote is not closed on its line is dropped and the next part is still read. A part
// without a name is dropped.
TEST(NavigatorRequestTest, BrokenMultipartDataGivesWhatIsWhole) {
  const std::vector<std::pair<std::string, Pairs>> cases = {
      {"", {}},
      {"no boundary\r\nname=\"A\"\r\n\r\nx\r\n", {}},
      {"--b\r\nContent-Disposition: form-data; name=\"A\"\r\n\r\nx", {{"A", "x"}}},
      {"--b\nContent-Disposition: form-data; name=\"A\nvalue\n--b\nname=\"B\"\n\nv\n--b--\n", {{"B", "v"}}},
      {"--b\r\nno name\r\n\r\nx\r\n--b--\r\n", {}},
  };
  for (const auto& [body, expected] : cases) {
    NavigatorRequest request;
    ReadMultipart(body, request);
    EXPECT_EQ(request.parameters, expected) << body;
  }
}

// The scheme is matched in any letter case, but "TALUMFILE:" is not a TALUM address although it
// begins with the same letters. TalumFilePath gives the path after "talumfile:" and nothing for
// other schemes.
TEST(NavigatorRequestTest, SchemesAreKnownInAnyLetterCase) {
  EXPECT_TRUE(IsTalumAddress("talum:1"));
  EXPECT_TRUE(IsTalumAddress("TaLuM:?"));
  EXPECT_FALSE(IsTalumAddress("TALUMFILE:/tmp/x"));
  EXPECT_EQ(TalumFilePath("talumfile:/home/r/a.pdf"), "/home/r/a.pdf");
  EXPECT_FALSE(TalumFilePath("file:///x"));
}

}  // namespace
}  // namespace talum
