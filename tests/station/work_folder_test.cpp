/*
 * Checks how a work-folder setting written for Windows becomes a Linux folder path, given the
 * working directory and the home folder, and that the resulting folder can be created.
 */
#include "station/work_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace talum {
namespace {

// Drive-rooted, rooted and UNC values land under the home folder; relative and drive-relative ones
// under the working directory, with ".." stepping up from it; Linux paths are only normalised, and
// every result ends in a slash.
TEST(WorkFolderTest, WindowsValuesMapToLinuxFolders) {
  const std::string wd = "/srv/talum/work/";
  const std::string home = "/home/reader";
  const struct {
    const char* value;
    const char* folder;
  } cases[] = {
      {"", "/srv/talum/work/"},
      {"c:", "/srv/talum/work/"},                       // shorter than 3 characters
      {"c:\\talumwrk\\", "/home/reader/talumwrk/"},     // the default
      {"D:\\Temp\\Talum", "/home/reader/Temp/Talum/"},  // a final separator is added
      {"c:/talumwrk/", "/home/reader/talumwrk/"},
      {"\\talumwrk\\", "/home/reader/talumwrk/"},       // rooted on the current drive
      {"\\\\server\\share\\wrk\\", "/home/reader/server/share/wrk/"},
      {"temp\\", "/srv/talum/work/temp/"},
      {"c:temp\\", "/srv/talum/work/temp/"},
      {"c:.\\tmp\\", "/srv/talum/work/tmp/"},
      {".\\tmp\\", "/srv/talum/work/tmp/"},
      {"..\\tmp\\", "/srv/talum/tmp/"},                 // the parent, not "work.\tmp"
      {"./tmp/", "/srv/talum/work/tmp/"},
      {"~/talumwrk", "/home/reader/talumwrk/"},
      {"/var/tmp/talum", "/var/tmp/talum/"},            // a Linux path stands as it is
      {"/var/tmp/../tmp//talum/", "/var/tmp/talum/"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseWorkFolder(c.value, wd, home), c.folder) << c.value;
}

// With an empty home, the drive-rooted default is placed under the working directory instead.
TEST(WorkFolderTest, WithoutAHomeTheWorkingDirectoryStandsIn) {
  EXPECT_EQ(NormaliseWorkFolder("c:\\talumwrk\\", "/srv/talum/", ""), "/srv/talum/talumwrk/");
}

TEST(WorkFolderTest, CreateMakesMissingParents) {
  const std::string root = testing::TempDir() + "work_folder_test/";
  std::filesystem::remove_all(root);
  // The temporary root is passed as the home folder, so "/unused/" is never consulted for a
  // drive-rooted value; the second CreateWorkFolder shows that an existing folder still counts as
  // success.
  const std::string folder = NormaliseWorkFolder("c:\\a\\b\\c\\", "/unused/", root);
  EXPECT_EQ(folder, root + "a/b/c/");
  EXPECT_TRUE(CreateWorkFolder(folder));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(CreateWorkFolder(folder));  // already there
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace talum
