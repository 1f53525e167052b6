// Resolving the HTML of the full display before it is shown: "TALUM:" images
// (barcodes, server files, internal resources) and TALUM elements of Type 1.
#include "display/display_html.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace talum {
namespace {

// Answers from tables and records what it was asked.
class TableFiles : public DisplayFileSource {
 public:
  std::vector<std::string> asked;
  std::map<std::string, ResourceFile> resources;  // "DB,MFN,N"

  std::string BarcodeFile(std::string_view text) override {
    asked.push_back("barcode " + std::string(text));
    return "/w/@TALUM_barcode_" + std::string(text) + ".bmp";
  }
  std::string ServerFile(const ServerFileReference& r) override {
    asked.push_back("file " + std::to_string(r.path_code) + "," + r.database + "," + r.file_name + "," +
                    std::to_string(r.mfn));
    return "/w/" + LocalCopyName(r);
  }
  ResourceFile InternalResource(std::string_view database, int mfn, int occurrence) override {
    const std::string key = std::string(database) + "," + std::to_string(mfn) + "," + std::to_string(occurrence);
    asked.push_back("resource " + key);
    const auto found = resources.find(key);
    return found == resources.end() ? ResourceFile{} : found->second;
  }
};

struct Case {
  const char* html;
  const char* resolved;
  std::vector<std::string> asked;
};

TEST(DisplayHtmlTest, ImagesOfTheSchemeGetWorkFolderFiles) {
  const Case cases[] = {
      {"<p><img src=\"TALUM:!!123456!!\"></p>", "<p><img src=\"file:///w/%40TALUM_barcode_123456.bmp\"></p>",
       {"barcode 123456"}},
      // The source is read upper-cased, "%20" as a blank, entities decoded.
      {"<IMG alt='x' SRC='talum:!!ab%20c&amp;d!!'>", "<IMG alt='x' SRC=\"file:///w/%40TALUM_barcode_AB%20C%26D.bmp\">",
       {"barcode AB C&D"}},
      {"<img src=TALUM:10,,emblem.svg width=20>",
       "<img src=\"file:///w/%40TALUM_10_CAT_EMBLEM.SVG\" width=20>", {"file 10,CAT,EMBLEM.SVG,0"}},
      {"<img src=\"TALUM:11,TEZ,p1.jpg,25\">", "<img src=\"file:///w/%40TALUM_11_TEZ_P1.JPG\">",
       {"file 11,TEZ,P1.JPG,25"}},
      {"<img src=\"TALUM:0,ANY,logo.gif\">", "<img src=\"file:///w/%40TALUM_0__LOGO.GIF\">", {"file 0,,LOGO.GIF,0"}},
      // An internal resource without a file leaves an empty source.
      {"<img src=\"TALUM:12,,25,2\">", "<img src=\"\">", {"resource CAT,25,2"}},
      // Not resolved: other codes, the bare marks, other schemes, scripts, comments.
      {"<img src=\"TALUM:7,CAT,x\">", "<img src=\"TALUM:7,CAT,x\">", {}},
      {"<img src=\"TALUM:!!!!\">", "<img src=\"TALUM:!!!!\">", {}},
      {"<img src=\"http://example.org/a.png\">", "<img src=\"http://example.org/a.png\">", {}},
      {"<script>var s='<img src=\"TALUM:!!1!!\">';</script>", "<script>var s='<img src=\"TALUM:!!1!!\">';</script>", {}},
      {"<!-- <img src=\"TALUM:!!1!!\"> -->", "<!-- <img src=\"TALUM:!!1!!\"> -->", {}},
      {"a < b <img", "a < b <img", {}},
  };
  for (const Case& c : cases) {
    TableFiles files;
    EXPECT_EQ(ResolveDisplayHtml(c.html, "CAT", files), c.resolved) << c.html;
    EXPECT_EQ(files.asked, c.asked) << c.html;
  }
}

TEST(DisplayHtmlTest, TalumElementsBecomePicturesLinksOrNothing) {
  TableFiles files;
  files.resources["CAT,25,1"] = {"/w/@TALUM_12_CAT_25_1_CEE1EB.jpg", "Обложка"};
  files.resources["CAT,25,2"] = {"/w/@TALUM_12_CAT_25_2_.pdf", ""};
  files.resources["TEZ,7,1"] = {"/w/@TALUM_12_TEZ_7_1_41.doc", "Текст & <примечания>"};
  const Case cases[] = {
      {"<p><TALUM Type=\"1\" Value=\"CAT,25,1\"></TALUM></p>", "<p><img src=\"file:///w/%40TALUM_12_CAT_25_1_CEE1EB.jpg\"></p>",
       {"resource CAT,25,1"}},
      // An empty database is the record's, an occurrence that is no number is 1.
      {"<talum type=1 value=\",25,x\">", "<img src=\"file:///w/%40TALUM_12_CAT_25_1_CEE1EB.jpg\">", {"resource CAT,25,1"}},
      {"<TALUM Type=\"1\" Value=\"CAT,25,2\">caption</TALUM>!",
       "<a href=\"TALUMFILE:/w/@TALUM_12_CAT_25_2_.pdf\">Link...</a>!", {"resource CAT,25,2"}},
      {"<TALUM Type=\"1\" Value=\"TEZ,7\"/>", "<a href=\"TALUMFILE:/w/@TALUM_12_TEZ_7_1_41.doc\">Текст &amp; &lt;примечания&gt;</a>",
       {"resource TEZ,7,1"}},
      {"<TALUM Type=\"2\" Value=\"CAT,25,1\">gone</TALUM>.", ".", {}},
      {"<TALUM Type=\"1\" Value=\"CAT,0,1\">x</TALUM>", "", {}},
      {"<TALUM Type=\"1\" Value=\"CAT,abc\">", "", {}},
      {"<TALUM Type=\"1\" Value=\"CAT,99,1\">", "", {"resource CAT,99,1"}},
      // An element left open keeps the text after it; the next element is its own.
      {"<TALUM Type=2>a<TALUM Type=2>b</TALUM>c", "ac", {}},
  };
  for (const Case& c : cases) {
    files.asked.clear();
    EXPECT_EQ(ResolveDisplayHtml(c.html, "CAT", files), c.resolved) << c.html;
    EXPECT_EQ(files.asked, c.asked) << c.html;
  }
}

TEST(DisplayHtmlTest, PicturesByExtension) {
  for (const char* name : {"a.bmp", "a.JPG", "a.jpeg", "a.gif", "a.GIFF"}) EXPECT_TRUE(IsDisplayPicture(name)) << name;
  for (const char* name : {"a.png", "a.pdf", "gif", "a.gif.txt"}) EXPECT_FALSE(IsDisplayPicture(name)) << name;
}

}  // namespace
}  // namespace talum
