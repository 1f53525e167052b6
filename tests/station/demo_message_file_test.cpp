// The message file the build makes for the demo library must hold a text for
// every message number the workstation's windows and messages use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "station/message_catalogue.h"
#include "station/message_numbers.h"

namespace talum {
namespace {

// Every message number named by a caption, hint, item, column header, question
// or error of the workstation.
constexpr int kUsedMessages[] = {
    0,    3,    7,    9,    10,   13,   15,   18,   19,   22,   23,   24,   26,   28,   32,   33,
    34,   35,   36,   37,   38,   39,   42,   43,   47,   49,   50,   53,   55,   56,   66,   67,
    68,   71,   72,   80,   81,   82,   85,   89,   90,   91,   92,   95,   96,   97,   98,   99,
    101,  102,  103,  104,  105,  106,  107,  109,  110,  111,  112,  113,  114,  115,  116,  117,
    118,  119,  120,  121,  122,  123,  124,  125,  126,  127,  128,  129,  130,  131,  132,  133,
    138,  139,  140,  141,  143,  144,  146,  147,  148,  149,  150,  152,  153,  154,  155,  156,
    157,  158,  165,  166,  168,  169,  170,  171,  172,  173,  175,  176,  177,  178,  179,  180,
    181,  182,  183,  185,  186,  187,  188,  189,  190,  191,  192,  193,  194,  195,  196,  197,
    198,  199,  201,  202,  203,  204,  205,  206,  207,  208,  209,  210,  211,  212,  213,  219,
    227,  241,  242,  243,  262,  273,  296,  298,  304,  305,  306,  311,  312,  313,  315,  319,
    320,  321,  322,  326,  328,  329,  331,  344,  354,  355,  361,  373,  375,  377,  378,  382,
    389,  391,  393,  482,  544,  545,  549,  556,  569,  570,  591,  592,  637,  640,  641,  645,
    646,  655,  670,  671,  672,  705,  710,  718,  720,  721,  760,  762,  799,  800,  801,  802,
    803,  804,  818,  819,  828,  835,  836,  837,  838,  839,  840,  841,  864,  866,  870,  871,
    872,  873,  874,  892,  893,  905,  906,  907,  930,  931,  932,  933,  940,  944,  950,  955,
    957,  961,  966,  970,  972,  974,  977,  981,  985,  986,  987,  991,  995,  1001, 1013, 1019,
    1020, 1024, 1025, 1026, 1237, 1238, 1250, 1251, 1252, 1260, 1261, 1262, 1263, 1264, 1265, 1270,
    1296, 1297, 1302, 1450, 1451, 1452, 1453, 1454, 1455, 1456, 1457, 1470, 1471, 1472, 1473, 1474, 1475,
    1476, 1477, 1478, 1479, 1480, 1481, 1482, 1483, 1484, 1485, 1486, 1487, 1488, 1489,
};

class DemoMessageFileTest : public testing::Test {
 protected:
  // The catalogue is loaded once for the whole suite. A failed ASSERT here leaves catalogue_ null,
  // which is why every test first asserts that it is set.
  static void SetUpTestSuite() {
    auto loaded = MessageCatalogue::LoadFile(TALUM_BINARY_DIR "/data/demo/TALUMMSG.TXT");
    ASSERT_TRUE(loaded.has_value()) << "the build makes data/demo/TALUMMSG.TXT";
    // The suite owns this heap copy and deletes it in TearDownTestSuite.
    catalogue_ = new MessageCatalogue(std::move(*loaded));
  }
  static void TearDownTestSuite() {
    delete catalogue_;
    catalogue_ = nullptr;
  }
  static MessageCatalogue* catalogue_;
};

MessageCatalogue* DemoMessageFileTest::catalogue_ = nullptr;

TEST_F(DemoMessageFileTest, EveryUsedMessageHasText) {
  ASSERT_NE(catalogue_, nullptr);
  for (int n : kUsedMessages) {
    const std::string& text = catalogue_->Message(n);
    // A text made only of blanks counts as empty: find_first_not_of(' ') then finds no other
    // character.
    EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << "message " << n << " is empty";
  }
}

TEST_F(DemoMessageFileTest, EveryMessageOfTheStartUpAndTheMainWindowHasText) {
  ASSERT_NE(catalogue_, nullptr);
  for (int n : msg::kAll) {
    EXPECT_NE(catalogue_->Message(n).find_first_not_of(' '), std::string::npos) << "message " << n;
  }
}

// Every "@N" caption written in the workstation's window code names a message
// with text (N = 0 is no reference).
TEST_F(DemoMessageFileTest, EveryCaptionReferenceInTheWindowCodeHasText) {
  ASSERT_NE(catalogue_, nullptr);
  namespace fs = std::filesystem;
  // Matches a quoted literal of the form "@N" and captures its digits.
  const std::regex reference("\"@([0-9]+)\"");
  int references = 0;
  for (const char* folder : {"app", "widgets", "search", "reader", "output", "web"}) {
    const fs::path path = fs::path(TALUM_SOURCE_DIR) / "src" / folder;
    // A folder that does not exist is skipped rather than failing the test.
    if (!fs::exists(path)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
      if (entry.path().extension() != ".cpp") continue;
      std::ifstream file(entry.path());
      std::stringstream text;
      text << file.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator it(source.begin(), source.end(), reference), end; it != end; ++it) {
        const int n = std::stoi((*it)[1]);
        if (n == 0) continue;
        ++references;
        EXPECT_NE(catalogue_->Message(n).find_first_not_of(' '), std::string::npos)
            << entry.path().filename() << ": message " << n;
      }
    }
  }
  // At least 21 references must be found, so the test cannot pass with nothing checked if the
  // folders or the caption form change.
  EXPECT_GT(references, 20);
}

TEST_F(DemoMessageFileTest, FileIsWindows1251WithMessageNOnLineNPlusOne) {
  ASSERT_NE(catalogue_, nullptr);
  EXPECT_EQ(catalogue_->size(), 1516u);  // up to message 1515
  EXPECT_EQ(catalogue_->Message(92), "Отмена");
  EXPECT_EQ(catalogue_->Message(866), "Таблица символов");
  // Shown right after message 1238, so it keeps its leading blank.
  EXPECT_EQ(catalogue_->Message(143), " Повторить попытку?");
  // Message 1 has a line in the file, but its text is empty.
  EXPECT_EQ(catalogue_->Message(1), "");
}

}  // namespace
}  // namespace talum
