// References to server files in formatted records and the names of their copies
// in the work folder.
#include "display/server_file_reference.h"

#include <gtest/gtest.h>

#include "records/code_page.h"

namespace talum {
namespace {

TEST(ServerFileReferenceTest, ReadsCodeDatabaseAndFile) {
  // Each row gives the reference text, whether it reads, and the expected code, database, file,
  // MFN, occurrence and copy name; CAT is passed in as the current database.
  struct Case {
    const char* text;
    bool resolved;
    int code;
    const char* database;
    const char* file;
    int mfn;
    int occurrence;
    const char* copy;
  } cases[] = {
      {"10,,emblem.svg", true, 10, "CAT", "emblem.svg", 0, 1, "@TALUM_10_CAT_emblem.svg"},
      {"3,ATHR,dir/a b:c\\d.htm", true, 3, "ATHR", "dir/a b:c\\d.htm", 0, 1, "@TALUM_3_ATHR_dir_a_b_c_d.htm"},
      {"0,ANY,talum.ini", true, 0, "", "talum.ini", 0, 1, "@TALUM_0__talum.ini"},
      {"1,,dbnam3.mnu", true, 1, "", "dbnam3.mnu", 0, 1, "@TALUM_1__dbnam3.mnu"},
      {"2,,CAT.ini", true, 2, "CAT", "CAT.ini", 0, 1, "@TALUM_2_CAT_CAT.ini"},
      // Names from records never lead out of the work folder.
      {"10,../../etc,passwd", true, 10, "../../etc", "passwd", 0, 1, "@TALUM_10_.._.._etc_passwd"},
      {"11,,p1.jpg,25", true, 11, "CAT", "p1.jpg", 25, 1, "@TALUM_11_CAT_p1.jpg"},
      {"11,TEZ,p1.jpg", true, 11, "TEZ", "p1.jpg", 0, 1, "@TALUM_11_TEZ_p1.jpg"},
      {"12,,25,2", true, 12, "CAT", "", 25, 2, ""},
      {"12,TEZ,7,x", true, 12, "TEZ", "", 7, 1, ""},
      {"5,CAT,x", false, 0, "", "", 0, 1, ""},
      {"x,CAT,y", false, 0, "", "", 0, 1, ""},
      {"", false, 0, "", "", 0, 1, ""},
  };
  // From the rows: codes 0 and 1 drop any database, codes 2, 10, 11 and 12 fill an empty one with
  // CAT, code 11 may carry an MFN as a fourth part, code 12 reads an MFN and an occurrence that
  // stays 1 when unreadable, and code 5 or a non-numeric code does not read.
  for (const Case& c : cases) {
    const auto reference = ReadServerFileReference(c.text, "CAT");
    ASSERT_EQ(reference.has_value(), c.resolved) << c.text;
    if (!reference) continue;
    EXPECT_EQ(reference->path_code, c.code) << c.text;
    EXPECT_EQ(reference->database, c.database) << c.text;
    EXPECT_EQ(reference->file_name, c.file) << c.text;
    EXPECT_EQ(reference->mfn, c.mfn) << c.text;
    EXPECT_EQ(reference->occurrence, c.occurrence) << c.text;
    // The code-12 rows carry no copy name and the check skips kInternalResource references; copy
    // names turn '/', ' ', ':' and '\' into '_', so dir/a b:c\d.htm becomes dir_a_b_c_d.htm.
    if (c.code != kInternalResource) {
      EXPECT_EQ(LocalCopyName(*reference), c.copy) << c.text;
    }
  }
}

TEST(ServerFileReferenceTest, InternalResourceNamesCarryTheCaptionInHexadecimal) {
  // The caption is converted with Utf8ToAnsi first, so the hexadecimal written into the name is of
  // the converted bytes.
  const std::string caption = Utf8ToAnsi("Обложка");
  const std::string name = InternalResourceName("CAT", 25, 1, caption, "jpg");
  const std::string prefix = InternalResourcePrefix("CAT", 25, 1);
  EXPECT_EQ(prefix, "@TALUM_12_CAT_25_1_");
  EXPECT_EQ(name, prefix + "CEE1EBEEE6EAE0.jpg");
  EXPECT_EQ(InternalResourceCaption(name, prefix.size()), caption);
  // A name with nothing between the prefix and the extension reads back as an empty caption.
  EXPECT_EQ(InternalResourceCaption(prefix + ".bmp", prefix.size()), "");
  // The database in the prefix gets the same '/' to '_' change as copy names.
  EXPECT_EQ(InternalResourcePrefix("a/b", 1, 1), "@TALUM_12_a_b_1_1_");
}

TEST(ServerFileReferenceTest, FileUrlsEscapeWhatURLsCannotHold) {
  // '@' and the space become %40 and %20, '#' and '?' become %23 and %3F, and a non-ASCII letter
  // becomes the percent-encoded bytes of its UTF-8 form, while '/' and '.' stay.
  EXPECT_EQ(FileUrl("/tmp/w/@TALUM_barcode_1 2.bmp"), "file:///tmp/w/%40TALUM_barcode_1%202.bmp");
  EXPECT_EQ(FileUrl("/w/а#?.gif"), "file:///w/%D0%B0%23%3F.gif");
}

}  // namespace
}  // namespace talum
