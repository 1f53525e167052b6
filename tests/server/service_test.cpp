// Command handlers on packets as the workstation sends them: bytes in, answer
// lines out, against a temporary data folder.

#include "server/service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "records/record.h"
#include "server/request_parser.h"

namespace talum {
namespace {

namespace fs = std::filesystem;

// Canned formats standing in for the format engine: each name maps to a function
// of the record.
class CannedFormatter : public RecordFormatter {
 public:
  std::map<std::string, std::function<std::string(const AnswerList&)>, std::less<>> formats;
  int Format(std::string_view, const AnswerList& rec, std::string_view format,
             std::string& out) override {
    const auto it = formats.find(format);
    if (it == formats.end()) return -99;
    out = it->second(rec);
    return 0;
  }
};

std::string Field(const AnswerList& rec, int tag) {
  const int field = RecFindField(rec, tag, 1);
  return field < 0 ? std::string() : RecFieldValue(rec, field);
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("talum_service_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    WriteFile(root_ / "server/users.ini",
              "[reader]\nPassword=pw\nWorkstations=R\n"
              "[blocked]\nPassword=pw\nWorkstations=R\nBlocked=1\n"
              "[cataloguer]\nPassword=pw\nWorkstations=C\n");
    WriteFile(root_ / "server/workstations.ini", "[R]\nWrite=RQST\n[C]\nWrite=*\n");
    WriteFile(root_ / "server/profiles/R.ini", "[MAIN]\r\nBlockSocket=0\r\n");
    WriteFile(root_ / "server/profiles/C.ini", "[MAIN]\r\n");
    WriteFile(root_ / "db/IBIS/index.fst", "200 0 TITLE\n200 4 KEYWORDS\n");
    WriteFile(root_ / "db/IBIS/brief.pft", "v200\r\nv700\r\n");
    WriteFile(root_ / "db/IBIS/pages/page1.gif", std::string("GIF89a\0\1\2", 9));
    WriteFile(root_ / "db/dbnam.mnu", "IBIS\r\nCatalogue\r\n*****\r\n");
    fs::create_directories(root_ / "db/RQST");
    formatter_.formats["TITLE"] = [](const AnswerList& rec) { return "T=" + Field(rec, 200); };
    formatter_.formats["KEYWORDS"] = [](const AnswerList& rec) { return "K=" + Field(rec, 200); };
    // Sequential expressions: one verdict per record, or one digit per occurrence.
    formatter_.formats["!DIARY"] = [](const AnswerList& rec) {
      return Field(rec, 200).find("diary") != std::string::npos ? "1" : "0";
    };
    formatter_.formats["!WORDS"] = [](const AnswerList& rec) {
      return Field(rec, 200).starts_with("War") ? "01" : "00";
    };
    formatter_.formats["BRIEF"] = [](const AnswerList& rec) {
      return Field(rec, 200) + "\r\n" + Field(rec, 700);
    };
    folder_ = std::make_unique<DataFolder>(root_);
    service_ = std::make_unique<Service>(*folder_, &formatter_);
    for (const char* title : {"War and peace", "Peace treaty", "Wartime diary"}) {
      Write("C", "IBIS", "0#0\x1F\x1E" "0#0\x1F\x1E" "200#" + std::string(title) + "\x1F\x1E");
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  // Sends a request as the workstation frames it and returns the result lines.
  std::vector<std::string> Send(char command, const std::string& params,
                                const std::string& workstation = "R",
                                const std::string& user = "reader",
                                const std::string& client = "77") {
    const std::string body = workstation + "\n" + command + "\n" + client + "\n5\npw\n" + user +
                             "\n\n\n\n" + params;
    const std::string rest = std::string(1, command) + "\n" + body;
    RequestParser parser;
    EXPECT_EQ(parser.Feed(std::to_string(rest.size()) + "\n" + rest), ParseState::kComplete);
    last_ = service_->Handle(parser.Get());
    return last_.Lines();
  }
  std::vector<std::string> Write(const std::string& workstation, const std::string& db,
                                 const std::string& record) {
    return Send('D', db + "\n0\n1\n" + record, workstation,
                workstation == "C" ? "cataloguer" : "reader");
  }

  fs::path root_;
  CannedFormatter formatter_;
  std::unique_ptr<DataFolder> folder_;
  std::unique_ptr<Service> service_;
  Answer last_;
};

using Lines = std::vector<std::string>;

TEST_F(ServiceTest, Registration) {
  EXPECT_EQ(Send('A', "reader\npw"), (Lines{"0", "talumd", "[MAIN]", "BlockSocket=0"}));
  EXPECT_EQ(Send('A', "reader\nwrong"), (Lines{"-3333"}));
  EXPECT_EQ(Send('A', "nobody\npw"), (Lines{"-3333"}));
  // A blocked user and a workstation code the user may not use are refused alike.
  EXPECT_EQ(Send('A', "blocked\npw", "R", "blocked"), (Lines{"-3336"}));
  EXPECT_EQ(Send('A', "reader\npw", "C"), (Lines{"-3336"}));
  // Every request is checked by its own header.
  EXPECT_EQ(Send('N', "", "R", "nobody"), (Lines{"-3333"}));
  EXPECT_EQ(Send('N', ""), (Lines{"0"}));
  EXPECT_EQ(Send('Z', ""), (Lines{"-2"}));
}

TEST_F(ServiceTest, ReadWriteLockAndConflict) {
  EXPECT_EQ(Send('O', "IBIS"), (Lines{"4"}));
  EXPECT_EQ(Send('O', "NOSUCH"), (Lines{"-3"}));
  EXPECT_EQ(Send('C', "IBIS\n1\n0\n\n"), (Lines{"0", "1#0", "0#1", "200#War and peace"}));
  EXPECT_EQ(Send('C', "IBIS\n9\n0\n\n"), (Lines{"-605"}));

  // The reader workstation may not write the catalogue, only the order database.
  EXPECT_EQ(Write("R", "IBIS", "1#0\x1F\x1E" "0#1\x1F\x1E" "200#x\x1F\x1E"),
            (Lines{"-3336", "-3336"}));
  EXPECT_EQ(Write("R", "RQST", "0#0\x1F\x1E" "0#0\x1F\x1E" "920#ORDER\x1F\x1E"),
            (Lines{"0", "1#0"}));

  // A lock taken by one client makes another client's lock and write fail.
  EXPECT_EQ(Send('C', "IBIS\n2\n1\n\n", "C", "cataloguer", "1")[1], "2#64");
  EXPECT_EQ(Send('C', "IBIS\n2\n1\n\n", "C", "cataloguer", "2"), (Lines{"-605"}));
  EXPECT_EQ(Send('C', "IBIS\n2\n0\n\n", "C", "cataloguer", "2")[1], "2#64");
  EXPECT_EQ(Send('D', "IBIS\n0\n1\n2#0\x1F\x1E" "0#1\x1F\x1E" "200#Other\x1F\x1E", "C",
                 "cataloguer", "2"),
            (Lines{"-605", "-605"}));
  EXPECT_EQ(Send('D', "IBIS\n0\n1\n2#0\x1F\x1E" "0#1\x1F\x1E" "200#Peace pact\x1F\x1E", "C",
                 "cataloguer", "1"),
            (Lines{"0", "2#0"}));
  EXPECT_EQ(Send('C', "IBIS\n2\n0\n\n"), (Lines{"0", "2#0", "0#2", "200#Peace pact"}));
  // Unregistering frees the client's locks.
  EXPECT_EQ(Send('C', "IBIS\n1\n1\n\n", "C", "cataloguer", "1")[1], "1#64");
  EXPECT_EQ(Send('C', "IBIS\n1\n1\n\n", "C", "cataloguer", "2"), (Lines{"-605"}));
  EXPECT_EQ(Send('B', "cataloguer", "C", "cataloguer", "1"), (Lines{"0"}));
  EXPECT_EQ(Send('C', "IBIS\n1\n1\n\n", "C", "cataloguer", "2")[1], "1#64");

  // Writing a version that is no longer the stored one is a conflict; the answer
  // carries the stored record.
  EXPECT_EQ(Write("C", "IBIS", "2#0\x1F\x1E" "0#1\x1F\x1E" "200#Stale\x1F\x1E"),
            (Lines{"-608", "-608#0", "2#0\x1F\x1E" "0#2\x1F\x1E" "200#Peace pact\x1F\x1E"}));
  EXPECT_EQ(Write("C", "IBIS", "8#0\x1F\x1E" "0#1\x1F\x1E" "200#x\x1F\x1E"),
            (Lines{"-605", "-605"}));
  EXPECT_EQ(Write("C", "IBIS", "garbage"), (Lines{"-1", "-1"}));

  // Deleting a record makes it unreadable and takes its terms out of the dictionary.
  EXPECT_EQ(Write("C", "IBIS", "3#1\x1F\x1E" "0#1\x1F\x1E" "200#Wartime diary\x1F\x1E"),
            (Lines{"0", "3#1"}));
  EXPECT_EQ(Send('C', "IBIS\n3\n0\n\n"), (Lines{"-605"}));
  EXPECT_EQ(Send('K', "IBIS\n\"K=DIARY\"\n0\n1\n"), (Lines{"0", "0"}));
}

TEST_F(ServiceTest, DictionaryAndPostings) {
  EXPECT_EQ(Send('H', "IBIS\nK=P\n3"), (Lines{"0", "2#K=PEACE", "1#K=TREATY", "1#K=WAR"}));
  EXPECT_EQ(Send('P', "IBIS\nK=T\n2"), (Lines{"0", "2#K=PEACE", "1#K=DIARY"}));
  EXPECT_EQ(Send('P', "IBIS\n" + std::string(255, '\xFF') + "\n2"),
            (Lines{"0", "1#T=WARTIME DIARY", "1#T=WAR AND PEACE"}));
  EXPECT_EQ(Send('H', "IBIS\nK=A\nx"), (Lines{"-1"}));
  EXPECT_EQ(Send('H', "IBIS\nT=\n0"),
            (Lines{"0", "1#T=PEACE TREATY", "1#T=WAR AND PEACE", "1#T=WARTIME DIARY"}));
  // With a format, each term brings the text of the first record holding it.
  EXPECT_EQ(Send('H', "IBIS\nK=P\n2\nBRIEF"),
            (Lines{"0", "2#K=PEACE#War and peace\x1F\x1E", "1#K=TREATY#Peace treaty\x1F\x1E"}));
  EXPECT_EQ(Send('P', "IBIS\nK=T\n1\nTITLE"), (Lines{"0", "2#K=PEACE#T=War and peace"}));
  EXPECT_EQ(Send('H', "IBIS\nK=P\n1\nNOSUCHFORMAT"), (Lines{"-99"}));

  // Number of postings (0: all), then the first posting.
  EXPECT_EQ(Send('I', "IBIS\n0\n1\n\nK=PEACE"), (Lines{"2", "1#200#1#3", "2#200#1#1"}));
  EXPECT_EQ(Send('I', "IBIS\n0\n0\n\nK=PEACE"), (Lines{"2", "1#200#1#3", "2#200#1#1"}));
  EXPECT_EQ(Send('I', "IBIS\n1\n2\n\nK=PEACE"), (Lines{"2", "2#200#1#1"}));
  EXPECT_EQ(Send('I', "IBIS\n1\n1\nBRIEF\nK=TREATY"), (Lines{"1", "2#200#1#2#Peace treaty\x1F\x1E"}));
  EXPECT_EQ(Send('I', "IBIS\n0\n0\n\nK=WAR\nK=NONE\nK=DIARY"),
            (Lines{"0", "1#200#1#1", "0", "3#200#1#2"}));
  // V: a line per term with the boxes of the page words it names.
  EXPECT_EQ(Send('V', "IBIS\n1\nK=WAR$\nK=PEACE"), (Lines{"0", "", ""}));
  EXPECT_EQ(Send('V', "IBIS\n99\nK=WAR$"), (Lines{"-605"}));
  EXPECT_EQ(Send('V', "NOSUCH\n1\nK=WAR$"), (Lines{"-3"}));
  EXPECT_EQ(Write("C", "IBIS", "0#0\x1F\x1E" "0#0\x1F\x1E" "200#Page\x1F\x1E" "955#^AWar^B1,2,3,4\x1F\x1E"),
            (Lines{"0", "4#0"}));
  EXPECT_EQ(Send('V', "IBIS\n4\nKT=WAR$\nK=NONE"), (Lines{"0", "1#-131073#-262147", ""}));
}

TEST_F(ServiceTest, SearchPortionsAndFormats) {
  EXPECT_EQ(Send('K', "IBIS\n\"K=WAR$\"\n0\n1\n"), (Lines{"0", "2", "1", "3"}));
  EXPECT_EQ(Send('K', "IBIS\n\"K=WAR$\" + \"K=PEACE\"\n1\n2\nBRIEF"),
            (Lines{"0", "3", "2#Peace treaty\x1F\x1E"}));
  EXPECT_EQ(Send('K', "IBIS\n\"K=WAR\" . \"K=AND\"\n0\n1\n"), (Lines{"0", "1", "1"}));
  EXPECT_EQ(Send('K', "IBIS\n\"K=WAR\n0\n1\n"), (Lines{"-4"}));
  EXPECT_EQ(Send('K', "IBIS\n\"K=WAR\"\n0\n1\nNOSUCHFORMAT"), (Lines{"-99"}));

  // Full text: every word; with morphology each word loses its ending and is
  // truncated.
  const std::string line = std::string("peace war") + "\x1F\x1F" "0\x1F" "K=\x1F-1\x1F\x1F" "100";
  EXPECT_EQ(Send('R', "IBIS\n\n0\n1\n\n0\n0\n\n" + line), (Lines{"0", "1", "1"}));
  const std::string morph = std::string("war") + "\x1F\x1F" "1\x1F" "K=\x1F-1\x1F\x1F" "1";
  EXPECT_EQ(Send('R', "IBIS\n\n0\n1\n\n0\n0\n\n" + morph), (Lines{"0", "1", "1"}));
  Write("C", "IBIS", "0#0\x1F\x1E" "0#0\x1F\x1E" "200#\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB8\x1F\x1E");  // Книги
  const std::string russian = std::string("\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0") +  // книга
                              "\x1F\x1F" "1\x1F" "K=\x1F-1\x1F\x1F" "100";
  EXPECT_EQ(Send('R', "IBIS\n\n0\n1\n\n0\n0\n\n" + russian), (Lines{"0", "1", "4"}));
}

TEST_F(ServiceTest, SequentialSearchRunsTheExpressionAsAFormat) {
  EXPECT_EQ(Send('K', "IBIS\n\n0\n1\n\n1\n3\n!DIARY"), (Lines{"0", "1", "3"}));
  // "*": a "1" anywhere in the text keeps the record.
  EXPECT_EQ(Send('K', "IBIS\n\n0\n1\n\n1\n3\n!WORDS"), (Lines{"0", "0"}));
  EXPECT_EQ(Send('K', "IBIS\n\n0\n1\n\n1\n3\n*!WORDS"), (Lines{"0", "2", "1", "3"}));
  // Within the records of an expression, and within the MFN range.
  EXPECT_EQ(Send('K', "IBIS\n\"K=PEACE\"\n0\n1\n\n1\n3\n*!WORDS"), (Lines{"0", "1", "1"}));
  EXPECT_EQ(Send('K', "IBIS\n\n0\n1\n\n2\n3\n*!WORDS"), (Lines{"0", "1", "3"}));
}

TEST_F(ServiceTest, FormatOnServer) {
  EXPECT_EQ(Send('G', "IBIS\nBRIEF\n1\n2"), (Lines{"0", "2#Peace treaty\x1F\x1E"}));
  EXPECT_EQ(Send('G', "IBIS\nTITLE\n0\n2\n9"),
            (Lines{"0", "2#T=Peace treaty", "3#T=Wartime diary", "4#", "5#", "6#", "7#", "8#", "9#"}));
  EXPECT_EQ(Send('G', "IBIS\nTITLE\n2\n3\n1"), (Lines{"0", "3#T=Wartime diary", "1#T=War and peace"}));
  // A record sent whole gets its text back as plain lines, as the client's format
  // engine joins them.
  EXPECT_EQ(Send('G', "IBIS\nTITLE\n-2\n0#0\x1F\x1E" "0#0\x1F\x1E" "200#Virtual\x1F\x1E"),
            (Lines{"0", "T=Virtual"}));
  EXPECT_EQ(Send('G', "IBIS\nBRIEF\n-2\n0#0\x1F\x1E" "0#0\x1F\x1E" "200#Virtual\x1F\x1E"
                      "700#Someone\x1F\x1E"),
            (Lines{"0", "Virtual", "Someone"}));
}

// A search and the formatting of its hits read one state of the database, however
// the records change meanwhile: here the format of the first hit rewrites the
// second one.
TEST_F(ServiceTest, OneRequestReadsOneState) {
  bool written = false;
  formatter_.formats["WRITES"] = [&](const AnswerList& rec) {
    if (!written) {
      written = true;
      AnswerList changed;
      const auto database = service_->Databases().Get("IBIS");
      database->WithStore([&](Store& store) { return store.Read(3, changed); });
      changed.resize(3);
      changed.push_back({"Changed", 200});
      EXPECT_EQ(database->WriteForClient(changed, "other", &formatter_), 0);
    }
    return Field(rec, 200);
  };
  EXPECT_EQ(Send('K', "IBIS\n\"K=WAR$\"\n0\n1\nWRITES"),
            (Lines{"0", "2", "1#War and peace", "3#Wartime diary"}));
  EXPECT_EQ(Send('G', "IBIS\nTITLE\n1\n3"), (Lines{"0", "3#T=Changed"}));
}

// An MFN range up to the largest MFN ends there.
TEST_F(ServiceTest, RangeUpToTheLargestMfn) {
  const Lines answer = Send('G', "IBIS\nTITLE\n0\n2147483600\n2147483647");
  ASSERT_EQ(answer.size(), 49u);
  EXPECT_EQ(answer[1], "2147483600#");
  EXPECT_EQ(answer.back(), "2147483647#");
}

// Memory that runs out while an answer is made fails that request alone.
TEST_F(ServiceTest, MemoryRunningOutAnswersTooLarge) {
  formatter_.formats["GREEDY"] = [](const AnswerList&) -> std::string { throw std::bad_alloc(); };
  EXPECT_EQ(Send('G', "IBIS\nGREEDY\n1\n1"), (Lines{"-8"}));
  EXPECT_EQ(Send('G', "IBIS\nTITLE\n1\n1"), (Lines{"0", "1#T=War and peace"}));
}

TEST_F(ServiceTest, ServerFiles) {
  EXPECT_EQ(Send('L', "1..dbnam.mnu"), (Lines{"IBIS\x1F\x1E" "Catalogue\x1F\x1E*****\x1F\x1E"}));
  // Names are matched without regard to case; several files answer line by line.
  EXPECT_EQ(Send('L', "10.ibis.BRIEF.PFT\n10.IBIS.missing.pft\n10.NOSUCH.brief.pft"),
            (Lines{"v200\x1F\x1Ev700\x1F\x1E", "", ""}));
  // Nothing outside the served folders can be reached.
  EXPECT_EQ(Send('L', "10.IBIS.../server/users.ini\n0..\n1../etc/passwd\n2.IBIS.index.fst"),
            (Lines{"", "", "", "200 0 TITLE\x1E" "200 4 KEYWORDS\x1E"}));
  Send('L', "11.IBIS.@page1.gif");
  EXPECT_TRUE(last_.HasBinary());
  EXPECT_EQ(last_.Binary(), std::string("GIF89a\0\1\2", 9));
  Send('L', "11.IBIS.@none.gif");
  EXPECT_FALSE(last_.HasBinary());
}


// Full-text hits come best first: the query's words in the title (and the author
// lines) count more than the same words in the notes; the set and the count stay
// those of the search, and a profile with FullTextRanking=0 keeps MFN order.
TEST_F(ServiceTest, FullTextHitsAreRankedByRelevance) {
  WriteFile(root_ / "db/RANK/index.fst", "200 4 |KT=|v200\n300 4 |KT=|v300\n");
  formatter_.formats["|KT=|v200"] = [](const AnswerList& rec) { return "KT=" + Field(rec, 200); };
  formatter_.formats["|KT=|v300"] = [](const AnswerList& rec) { return "KT=" + Field(rec, 300); };
  const char* records[][2] = {{"Gardens", "war and peace"},
                              {"Peace", "after the war"},
                              {"Diary", "nothing here"},
                              {"War and peace", ""},
                              {"Orchards", "of war and of peace"}};
  for (const auto& [title, notes] : records) {
    Write("C", "RANK",
          "0#0\x1F\x1E" "0#0\x1F\x1E" "200#" + std::string(title) + "\x1F\x1E" + "300#" + notes + "\x1F\x1E");
  }
  const auto search = [&](const std::string& words, const std::string& maximum = "100") {
    return Send('R', "RANK\n\n0\n1\n\n0\n0\n\n" + words + "\x1F\x1F" "0\x1F" "KT=\x1F-1\x1F\x1F" + maximum);
  };
  // Both words in the title, then one, then only in the notes (shorter first).
  EXPECT_EQ(search("war peace"), (Lines{"0", "4", "4", "2", "1", "5"}));
  EXPECT_EQ(search("war"), (Lines{"0", "4", "4", "1", "2", "5"}));
  // The maximum keeps the first hits by MFN, as before; they are then ordered.
  EXPECT_EQ(search("war", "3"), (Lines{"0", "3", "4", "1", "2"}));

  WriteFile(root_ / "server/profiles/R.ini", "[MAIN]\r\n[Search]\r\nFullTextRanking=0\r\n");
  EXPECT_EQ(search("war peace"), (Lines{"0", "4", "1", "2", "4", "5"}));
}

}  // namespace
}  // namespace talum
