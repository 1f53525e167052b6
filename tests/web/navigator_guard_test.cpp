// What the navigator refuses: requests from other pages, files outside the
// work folder, names with folders in them, other schemes for downloads.
#include "web/navigator_guard.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "web/navigator_names.h"
#include "web/navigator_parameter_record.h"
#include "web/navigator_request.h"

namespace talum {
namespace {

// A page may request when it is a talum: or about:blank address, or when its scheme, host and port
// all match a site. The case of the host and a user name are ignored, and a host that appears only
// in the query does not count.
TEST(NavigatorGuardTest, OnlyTheNavigatorsOwnPagesAndTheSitesHostsMayRequest) {
  const std::vector<std::string> sites{"TALUM:3,10,CAT,start.htm", "http://Library.example:8080/opac/"};
  const std::vector<std::pair<std::string, bool>> cases = {
      {"talum:2,,CAT,BRIEF?x=1", true},
      {"about:blank", true},
      {"http://library.example:8080/other/page?x", true},
      {"http://reader@library.example:8080/", true},
      {"http://library.example/opac/", false},        // another port
      {"https://library.example:8080/opac/", false},  // another scheme
      {"http://evil.example/?library.example:8080", false},
      {"http://127.0.0.1:8000/page.html", false},
      {"file:///etc/passwd", false},
      {"data:text/html,x", false},
      {"ftp://library.example:8080/", false},
  };
  for (const auto& [page, allowed] : cases) EXPECT_EQ(PageMayRequest(page, "/tmp/nowhere/", sites), allowed) << page;
}

TEST(NavigatorGuardTest, FilesOpenOnlyInsideTheWorkFolder) {
  QTemporaryDir root;
  const std::string work = root.path().toStdString() + "/talumwrk/";
  std::filesystem::create_directories(work + "sub");
  std::ofstream(work + "a.pdf") << "x";
  std::ofstream(root.path().toStdString() + "/secret") << "x";
  // A link inside the work folder that leads to a file outside it.
  std::filesystem::create_symlink(root.path().toStdString() + "/secret", work + "link");
  EXPECT_EQ(WorkFolderFile(work + "a.pdf", work), work + "a.pdf");
  // '..' is resolved before the check, and a file that does not exist yet still counts when its
  // path lies inside.
  EXPECT_TRUE(WorkFolderFile(work + "sub/../a.pdf", work));
  EXPECT_TRUE(WorkFolderFile(work + "not-yet-there.htm", work));
  EXPECT_FALSE(WorkFolderFile(work + "../secret", work));
  EXPECT_FALSE(WorkFolderFile(work + "link", work));  // a link that leads out
  // The folder itself is refused. So is a sibling whose name only begins with the folder's name,
  // and so is a relative name.
  EXPECT_FALSE(WorkFolderFile(work, work));
  EXPECT_FALSE(WorkFolderFile(root.path().toStdString() + "/talumwrk2/x", work));
  EXPECT_FALSE(WorkFolderFile("a.pdf", work));
  EXPECT_TRUE(PageMayRequest("file://" + work + "temp.htm", work, {}));
  EXPECT_FALSE(PageMayRequest("file://" + root.path().toStdString() + "/secret", work, {}));
}

TEST(NavigatorGuardTest, NamesFromRecordsAndAddressesStayInTheirFolder) {
  // Slashes, spaces, colons and backslashes become underscores while dots stay, so ../../.bashrc
  // becomes a single name with no separator.
  EXPECT_EQ(ServerFileCopyName(10, "CAT", "../../.bashrc"), "@TALUM_10_CAT_.._.._.bashrc");
  EXPECT_EQ(ServerFileCopyName(3, "A B", "c:\\x y.pdf"), "@TALUM_3_A_B_c__x_y.pdf");
  const std::vector<std::pair<std::string, std::optional<std::string>>> downloads = {
      {"http://h/files/book.pdf?session=1", "book.pdf"},
      {"HTTPS://h/a/b/c.djvu#p2", "c.djvu"},
      {"http://h/files/..", std::nullopt},
      {"http://h/", std::nullopt},
      {"http://h", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"ftp://h/x.pdf", std::nullopt},
      {"/local/x.pdf", std::nullopt},
  };
  // Only http and https, in either case, give a name: the last path segment without query or
  // fragment. An empty segment or '..' gives none.
  for (const auto& [address, name] : downloads) EXPECT_EQ(DownloadFileName(address), name) << address;
  EXPECT_EQ(BareFileName("..\\..\\x.txt"), "x.txt");
  // BareFileName keeps what follows the last slash or backslash; if nothing follows, it gives
  // none.
  EXPECT_EQ(BareFileName("/etc/"), std::nullopt);
}

TEST(NavigatorGuardTest, PortionsAreBounded) {
  // A zero or negative portion falls back to the given default, and a huge one is cut to
  // kMaxPagePortion.
  EXPECT_EQ(BoundedPortion(0, 20), 20);
  EXPECT_EQ(BoundedPortion(-5, 20), 20);
  EXPECT_EQ(BoundedPortion(50, 20), 50);
  EXPECT_EQ(BoundedPortion(2000000000, 20), kMaxPagePortion);
}

TEST(NavigatorGuardTest, FreeParametersCannotBreakTheFormatLiteral) {
  const NavigatorNames names;
  NavigatorRequest request;
  // Decoded, FREEPAR0 holds a quote, comma, ampersand and plus that would close the literal and
  // add a call if copied as they stand; FREEPAR2 holds a CR LF.
  ReadQueryString("FREEPAR0=a')%2C%26uf('%2B2rm&FREEPAR2=x%0D%0A5%23y", request);
  const std::string format = ResultFormat(request, names, "BRIEF");
  const std::string head = "&uf('+7'),&uf('+99";
  ASSERT_TRUE(format.starts_with(head));
  // The only quote after the head is the one that closes the literal.
  EXPECT_EQ(format.find('\''), 4u);
  // The tail from the closing quote to the end is 10 bytes, so no quote from the value survives
  // between the head and that tail.
  EXPECT_EQ(format.find('\'', head.size()), format.size() - 10);
  EXPECT_TRUE(format.ends_with("'),\x1C" "BRIEF\x1D"));
  // A line break in a value cannot start a line for another variable.
  EXPECT_EQ(format.find("%0A5%23"), std::string::npos);
  NavigatorRequest none;
  // With no free parameters, the format is only a reference to BRIEF.
  EXPECT_EQ(ResultFormat(none, names, "BRIEF"), "@BRIEF");
}

}  // namespace
}  // namespace talum
