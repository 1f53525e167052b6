#include "format/folder_format_host.h"

#include <gtest/gtest.h>

#include <fstream>

#include "format/format_engine.h"
#include "records/record.h"

namespace talum {
namespace {

class FolderFormatHostTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, named from the run's random seed and the test name, with a
  // subfolder, so the host can be shown refusing a file that lies below its folder.
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("talum_folder_host_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder / "sub");
    Write("Brief.PFT", "v200/* c\r\n,'!'\r\n");
    Write("sub/inner.pft", "'hidden'");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the CRLF line ends as written, and the served text must return them byte
    // for byte.
    std::ofstream(folder / name, std::ios::binary) << text;
  }

  std::filesystem::path folder;
};

TEST_F(FolderFormatHostTest, ServesFilesWithoutRegardToCase) {
  FolderFormatHost host(folder);
  EXPECT_EQ(host.GetServerText(10, "IBIS", "brief.pft"), "v200/* c\r\n,'!'\r\n");
  // The path code and database differ from the call above, yet the same file is served, so only
  // the name decides the lookup.
  EXPECT_EQ(host.GetServerText(0, "", "BRIEF.pft"), "v200/* c\r\n,'!'\r\n");
  EXPECT_EQ(host.GetServerText(10, "IBIS", "missing.pft"), "");
  EXPECT_EQ(host.GetServerText(10, "IBIS", "sub/inner.pft"), "");
  EXPECT_EQ(host.GetServerText(10, "IBIS", "../x"), "");
  EXPECT_EQ(host.GetServerText(10, "IBIS", "sub"), "");
}

TEST_F(FolderFormatHostTest, RunsNamedFormatsAndCountsServerRequests) {
  FolderFormatHost host(folder);
  FormatEngine engine(host);
  AnswerList rec;
  RecNew(rec);
  RecInsertField(rec, 200, 0, "T");
  std::string output;
  EXPECT_EQ(engine.FormatNamed(rec, "IBIS", "brief", output), 0);
  EXPECT_EQ(output, "T!");
  EXPECT_EQ(engine.FormatText(rec, "IBIS", "ref(1,v1)", output), FolderFormatHost::kNoServer);
  EXPECT_EQ(host.server_requests(), 1);
  FolderFormatHost empty({});
  EXPECT_EQ(empty.GetServerText(10, "IBIS", "brief.pft"), "");
}

}  // namespace
}  // namespace talum
