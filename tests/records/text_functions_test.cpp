/*
 * Tests small text helpers and file deletion by mask. The helper tests are table-driven checks of
 * edge positions, short inputs and letter case. The deletion tests run in a fresh temporary folder
 * set up by the fixture, fill it with files, and check both the returned count and the names that
 * remain.
 */
#include "records/text_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace talum {
namespace {

namespace fs = std::filesystem;

TEST(TextFunctionsTest, CleanFileNameAndReplaceControls) {
  // Backslash, slash, colon and blank each become '_', while non-ASCII letters pass through
  // unchanged.
  EXPECT_EQ(CleanFileName("C:\\dir/a b.jpg"), "C__dir_a_b.jpg");
  EXPECT_EQ(CleanFileName("книга.pdf"), "книга.pdf");
  // Bytes below 32, tab and NUL included, are replaced while byte 127 is kept; the length of 8
  // keeps the final NUL inside the string.
  EXPECT_EQ(ReplaceControls(std::string("a\x01\tb\x1F \x7F\0", 8), '~'), "a~~b~ \x7F~");
}

TEST(TextFunctionsTest, PosFrom) {
  struct Case {
    std::string needle, text;
    int start, pos;
  };
  // Positions are 1-based; a start below 1 or past the end, an empty needle or empty text gives 0,
  // and a match beginning exactly at the start position counts.
  const std::vector<Case> cases = {
      {"b", "abcabc", 1, 2},
      {"b", "abcabc", 2, 2},
      {"b", "abcabc", 3, 5},
      {"bc", "abcabc", 5, 5},
      {"bc", "abcabc", 6, 0},
      {"c", "abcabc", 6, 6},   // the last position
      {"b", "abcabc", 7, 0},   // beyond the end
      {"b", "abcabc", 0, 0},   // below 1
      {"b", "abcabc", -3, 0},
      {"", "abc", 1, 0},
      {"x", "", 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PosFrom(c.needle, c.text, c.start), c.pos) << c.needle << " in " << c.text << " from " << c.start;
  }
}

TEST(TextFunctionsTest, RepeatCharAndBytesToInt) {
  EXPECT_EQ(RepeatChar('-', 3), "---");
  EXPECT_EQ(RepeatChar('-', 0), "");
  EXPECT_EQ(RepeatChar('-', -2), "");
  // Only the first n bytes are read, so "2023abc" with 4 gives 2023; anything that is not a number
  // within them gives 0, as does n of 0 or less.
  EXPECT_EQ(BytesToInt("2023abc", 4), 2023);
  EXPECT_EQ(BytesToInt("20x3", 4), 0);
  EXPECT_EQ(BytesToInt("12", 5), 12);   // fewer bytes than asked
  EXPECT_EQ(BytesToInt("-7", 2), -7);
  EXPECT_EQ(BytesToInt("12", 0), 0);
  EXPECT_EQ(BytesToInt("12", -1), 0);
}

TEST(TextFunctionsTest, SwapDayMonth) {
  EXPECT_EQ(SwapDayMonth("25-12-2023"), "12-25-2023");
  // The two characters at positions 3 and 4 come first, then '-', then the first two, then
  // everything from position 5 on; so "25.12.2023 10:00" keeps ".2023 10:00".
  EXPECT_EQ(SwapDayMonth("25.12.2023 10:00"), "12-25.2023 10:00");
  EXPECT_EQ(SwapDayMonth("25-12"), "12-25");
  EXPECT_EQ(SwapDayMonth("25-1"), "1-25");   // short texts give what they have
  EXPECT_EQ(SwapDayMonth("2"), "-2");
  EXPECT_EQ(SwapDayMonth(""), "-");
}

TEST(TextFunctionsTest, IsPictureFile) {
  struct Case {
    std::string name;
    bool picture;
  };
  // Only .jpg, .jpeg and .gif count, in any letter case, and the extension is taken after the last
  // separator of either kind.
  const std::vector<Case> cases = {
      {"a.jpg", true},         {"A.JPEG", true},       {"scan.Gif", true},
      {"/w/@TALUM_11_x.JpG", true},
      {"a.png", false},        {"jpg", false},         {"a.jpg.txt", false},
      {"a.jpgx", false},       {"dir.gif/file", false}, {"dir.gif\\file", false},
      {"file.", false},        {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPictureFile(c.name), c.picture) << c.name;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class DeleteFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "talum-text-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the folder; the separate work folder inside
    // it leaves room beside it for files that deletion must not reach.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    folder_ = root_ / "work";
    fs::create_directory(folder_);
  }
  // remove_all clears everything under the root, links included, after each test.
  void TearDown() override { fs::remove_all(root_); }

  void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

  // Only names directly inside the work folder are listed.
  std::set<std::string> Left() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path root_, folder_;
};

TEST_F(DeleteFilesTest, MaskTakesOnlyMatchingNames) {
  struct Case {
    std::string mask;
    std::set<std::string> deleted;
  };
  // "*" also takes ".hidden", and "?.*" needs exactly one character before the dot.
  const std::vector<Case> cases = {
      {"*.txt", {"a.txt", "abc.txt"}},               // letter case counts
      {"?.*", {"a.txt", "b.TXT"}},
      {"a*", {"a.txt", "ab", "abc.txt"}},
      {"ab.*", {"ab"}},                              // ".*" also takes no extension
      {"a?c.t*t", {"abc.txt"}},
      {"*", {"a.txt", "b.TXT", "ab", "abc.txt", ".hidden"}},
      {"zz*", {}},
  };
  const std::set<std::string> all = {"a.txt", "b.TXT", "ab", "abc.txt", ".hidden"};
  for (const Case& c : cases) {
    // The files are recreated before each case, because the previous case deleted some of them.
    for (const std::string& name : all) Touch(folder_ / name);
    EXPECT_EQ(DeleteFilesByMask(folder_.string(), c.mask), static_cast<int>(c.deleted.size())) << c.mask;
    std::set<std::string> expected_left;
    std::set_difference(all.begin(), all.end(), c.deleted.begin(), c.deleted.end(),
                        std::inserter(expected_left, expected_left.end()));
    EXPECT_EQ(Left(), expected_left) << c.mask;
  }
}

TEST_F(DeleteFilesTest, LeavesLinksFoldersAndOutsideFilesAlone) {
  const fs::path outside_dir = root_ / "outside";
  fs::create_directory(outside_dir);
  Touch(outside_dir / "@TALUM_victim.txt");
  Touch(folder_ / "@TALUM_1_DB_pic.jpg");
  Touch(folder_ / "@TALUM_barcode");
  Touch(folder_ / "keep.txt");
  fs::create_directory(folder_ / "@TALUM_dir");
  Touch(folder_ / "@TALUM_dir" / "@TALUM_inner.txt");
  fs::create_symlink(outside_dir / "@TALUM_victim.txt", folder_ / "@TALUM_link.txt");
  fs::create_directory_symlink(outside_dir, folder_ / "@TALUM_linkdir");

  // Only the two regular files match; the subfolder and its file, the link to a file, the link to
  // a folder and the link targets all remain.
  EXPECT_EQ(DeleteFilesByMask(folder_.string(), "@TALUM_*.*"), 2);
  EXPECT_EQ(Left(), (std::set<std::string>{"keep.txt", "@TALUM_dir", "@TALUM_link.txt", "@TALUM_linkdir"}));
  EXPECT_TRUE(fs::exists(folder_ / "@TALUM_dir" / "@TALUM_inner.txt"));
  EXPECT_TRUE(fs::exists(outside_dir / "@TALUM_victim.txt"));

  // A mask cannot reach another folder.
  EXPECT_EQ(DeleteFilesByMask(folder_.string(), "../outside/*"), 0);
  // A mask that contains a path part matches nothing, so the outside file remains.
  EXPECT_TRUE(fs::exists(outside_dir / "@TALUM_victim.txt"));
}

TEST_F(DeleteFilesTest, MissingFolder) {
  // A folder that does not exist, or an empty folder name, gives -1 instead of a count.
  EXPECT_EQ(DeleteFilesByMask((root_ / "none").string(), "*"), -1);
  EXPECT_EQ(DeleteFilesByMask("", "*"), -1);
}

}  // namespace
}  // namespace talum
