// The full-text command: one link opens directly, several make a page in the
// work folder that opens where its links can be followed; a page that cannot be
// written is reported, not opened.
#include "display/full_text_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/record.h"

namespace talum {
namespace {

using Open = FullTextStep::Open;
// Field tag that the test records hold their full-text links in; every PlanFullText call gets this
// tag, so the count of such fields in RecordWith is what each plan sees.
constexpr int kTag = 951;

AnswerList RecordWith(int full_text_fields) {
  AnswerList record;
  RecNew(record);
  RecInsertField(record, 200, 0, "Title");
  for (int i = 0; i < full_text_fields; ++i) RecInsertField(record, kTag, 0, "^Ahttp://x/" + std::to_string(i));
  return record;
}

class FullTextCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder of its own, named from the run's random seed and the test name, so
    // tests do not share the page file.
    folder_ = std::filesystem::temp_directory_path() /
              ("full_text_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Plans against the test's folder, given with a trailing slash; the page maker counts its calls
  // in pages_made_ and returns the given page text.
  FullTextStep Plan(const AnswerList& record, const std::string& link, const std::string& page) {
    return PlanFullText(record, kTag, link, folder_.string() + "/", [&] {
      ++pages_made_;
      return page;
    });
  }
  std::string PageText() const {
    std::ifstream file(folder_ / std::string(kFullTextPageName));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
  int pages_made_ = 0;
};

TEST_F(FullTextCommandTest, OneFieldOpensItsLinkWithoutAPage) {
  // With one field, a link starting TALUM: opens as a server link and any other link opens as
  // given; an empty link or an empty record opens nothing, and no page is ever made.
  EXPECT_EQ(Plan(RecordWith(1), "TALUM:3,10,,book.pdf", "").open, Open::kTalumLink);
  const FullTextStep web = Plan(RecordWith(1), "http://x/0", "");
  EXPECT_EQ(web.open, Open::kLink);
  EXPECT_EQ(web.target, "http://x/0");
  EXPECT_EQ(Plan(RecordWith(1), "", "").open, Open::kNothing);
  EXPECT_EQ(Plan({}, "http://x/0", "").open, Open::kNothing);
  EXPECT_EQ(pages_made_, 0);
}

TEST_F(FullTextCommandTest, SeveralFieldsWriteThePageAndChooseWhereItOpens) {
  const std::string navigator_page = "<A HREF=\"TALUM:3,10,,a.pdf\">a</A>";
  // With two fields the page maker runs and its text goes to kFullTextPageName in the folder; the
  // target is that file, not the link passed in.
  const FullTextStep step = Plan(RecordWith(2), "http://x/0", navigator_page);
  EXPECT_EQ(step.open, Open::kPageInNavigator);
  EXPECT_EQ(step.target, (folder_ / std::string(kFullTextPageName)).string());
  EXPECT_EQ(PageText(), navigator_page);

  // A page holding only web links opens on the desktop, while the page of TALUM: links above
  // opened in the navigator.
  EXPECT_EQ(Plan(RecordWith(3), "http://x/0", "<A HREF=\"http://x/1\">b</A>").open, Open::kPageOnDesktop);
  EXPECT_EQ(PageText(), "<A HREF=\"http://x/1\">b</A>");  // the earlier page is replaced
  EXPECT_EQ(pages_made_, 2);
}

TEST_F(FullTextCommandTest, APageThatCannotBeWrittenIsReported) {
  // The folder "missing" does not exist, so writing the page fails; the plan still names the path
  // it tried.
  const FullTextStep step =
      PlanFullText(RecordWith(2), kTag, "http://x/0", (folder_ / "missing" / "").string(), [] { return "page"; });
  EXPECT_EQ(step.open, Open::kPageNotWritten);
  EXPECT_EQ(step.target, (folder_ / "missing" / std::string(kFullTextPageName)).string());
}

}  // namespace
}  // namespace talum
