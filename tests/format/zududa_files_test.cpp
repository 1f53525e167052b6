// Keys +9D, +9J and +9K: files of the work folder, and nothing outside it.

#include "zududa_fixture.h"

namespace talum {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ZududaTest {
 protected:
  FilesTest() {
    work = folder / "work";
    outside = folder / "outside";
    fs::create_directories(outside);
    Add(953, "^ajpg^bAB%00%FF+C");
    Add(953, "^atxt^bsecond");
  }
  fs::path work;
  fs::path outside;
};

TEST_F(FilesTest, WriteResource) {
  Check({
      {"&uf('+9D#pic')", ""},               // occurrence 1, ".jpg" added
      {"&uf('+9D2#note.dat')", ""},         // the name has an extension already
      {"&uf('+9D3#none')", ""},             // no such occurrence: nothing written
  });
  EXPECT_EQ(ReadFile(work / "pic.jpg"), std::string("AB\0\xFF C", 6));
  EXPECT_EQ(ReadFile(work / "note.dat"), "second");
  EXPECT_FALSE(fs::exists(work / "none.jpg"));
  EXPECT_EQ(Run("(if p(v953) then &uf('+9D*#pass') fi)"), "");
  EXPECT_EQ(ReadFile(work / "pass.txt"), "second");  // the later pass wrote last
  EXPECT_TRUE(fs::exists(work / "pass.jpg"));
}

TEST_F(FilesTest, WriteFailureIsText) {
  fs::create_directories(work / "taken.jpg");  // a folder where the file should go
  EXPECT_EQ(Run("&uf('+9D1#taken'),'|'"), "|");  // not an ordinary file: left alone, no text
  const std::string long_name(300, 'n');  // too long for the file system
  EXPECT_EQ(Run("&uf('+9D1#" + long_name + "'),'|'"), "Format error &uf('+9D1#" + long_name + "')|");
}

TEST_F(FilesTest, NamesOutsideTheWorkFolderTouchNothing) {
  WriteFile(outside / "keep.jpg", "keep");
  fs::create_symlink(outside / "keep.jpg", work / "link.jpg");
  fs::create_symlink(outside, work / "sub");
  for (const char* format :
       {"&uf('+9D1#../outside/keep.jpg')", "&uf('+9D1#/tmp/talum_zududa_never.jpg')", "&uf('+9D1#..\\\\x')",
        "&uf('+9D1#link.jpg')", "&uf('+9D1#sub/keep.jpg')", "&uf('+9D1#..')", "&uf('+9J../outside/*')",
        "&uf('+9Jlink.jpg')", "&uf('+9Jsub/*')", "&uf('+9K../outside/*')", "&uf('+9K*.jpg')",
        "&uf('+9Ksub/*')", "&uf('+9K/tmp/*')"}) {
    EXPECT_EQ(Run(format), "") << format;
  }
  EXPECT_EQ(ReadFile(outside / "keep.jpg"), "keep");
  EXPECT_TRUE(fs::is_symlink(work / "link.jpg"));  // +9K leaves links alone
  EXPECT_FALSE(fs::exists("/tmp/talum_zududa_never.jpg"));
}

TEST_F(FilesTest, ReadResource) {
  WriteFile(work / "b.gif", "second");
  WriteFile(work / "a.gif", "x y&z");
  WriteFile(work / "plain", "p");
  Check({
      {"&uf('+9J*.gif')", "^Agif^Bx%20y%26z"},  // the first by name
      {"&uf('+9Jb.*')", "^Agif^Bsecond"},
      {"&uf('+9Jplain')", "^A^Bp"},
      {"&uf('+9J*.png')", ""},
  });
  fs::create_directories(work / "dir.gif");
  EXPECT_EQ(Run("&uf('+9Jdir*')"), "");         // only ordinary files
}

TEST_F(FilesTest, DeleteByMask) {
  WriteFile(work / "@TALUM_1.jpg", "1");
  WriteFile(work / "@TALUM_2", "2");
  WriteFile(work / "other.jpg", "3");
  EXPECT_EQ(Run("&uf('+9K@TALUM_*.*')"), "");
  EXPECT_FALSE(fs::exists(work / "@TALUM_1.jpg"));
  EXPECT_FALSE(fs::exists(work / "@TALUM_2"));
  EXPECT_TRUE(fs::exists(work / "other.jpg"));
}

TEST_F(FilesTest, NoWorkFolderNoFiles) {
  Configure({});
  WriteFile(work / "a.gif", "a");
  Check({{"&uf('+9D1#x')", ""}, {"&uf('+9J*')", ""}, {"&uf('+9K*')", ""}});
  EXPECT_TRUE(fs::exists(work / "a.gif"));
  EXPECT_FALSE(fs::exists("x.jpg"));
}

}  // namespace
}  // namespace talum
