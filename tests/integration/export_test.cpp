// talum export against a real talumd serving the demo library: the ISO 2709 file
// must read back in yaz-marcdump record for record and without a diagnostic, and
// the text form must hold the records talum read prints.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "demo_library_suite.h"

namespace talum::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The demo library's suite with yaz-marcdump to read the files back.
class ExportIntegrationTest : public DemoLibrarySuite {
 protected:
  // Records and diagnostics (lines in parentheses) of yaz-marcdump reading a file.
  static std::pair<int, Lines> YazRead(const fs::path& file, std::string* dump = nullptr) {
    const ProgramResult result = RunProgram("yaz-marcdump", {"-p", file.string()}, *folder_);
    EXPECT_EQ(result.status, 0) << result.err;
    int records = 0;
    Lines diagnostics;
    for (const std::string& line : SplitLines(result.out)) {
      if (line.starts_with("<!-- Record ")) ++records;
      if (line.starts_with("(")) diagnostics.push_back(line);
    }
    if (dump) *dump = result.out;
    return {records, diagnostics};
  }

  // What talum read prints for the records, in the export's text form: without
  // the "MFN: n" lines, lines ended by CR LF.
  static std::string ReadAsTextForm(const std::string& database, const std::vector<std::string>& mfns) {
    Lines args{"read", database};
    args.insert(args.end(), mfns.begin(), mfns.end());
    const ProgramResult read = Talum(args);
    EXPECT_EQ(read.status, 0) << read.err;
    std::string text;
    for (const std::string& line : SplitLines(read.out)) {
      if (line.starts_with("MFN: ")) continue;
      text += line + "\r\n";
    }
    return text;
  }

};

TEST_F(ExportIntegrationTest, SearchResultToIsoReadsBackInYazAndTextMatchesRead) {
  if (!HaveProgram("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump is not installed";
  const std::string query = "\"A=ПУШКИН$\"";
  const std::vector<std::string> mfns = Hits(query);
  ASSERT_GT(mfns.size(), 10u);

  const ProgramResult iso = Talum({"export", "CAT", "--query", query, "--iso", "-o", File("search.iso")});
  ASSERT_EQ(iso.status, 0) << iso.err;
  EXPECT_EQ(iso.out, std::to_string(mfns.size()) + " records written to " + File("search.iso").string() + "\n");
  EXPECT_EQ(iso.err, "");
  const auto [records, diagnostics] = YazRead(File("search.iso"));
  EXPECT_EQ(records, static_cast<int>(mfns.size()));
  EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();

  const ProgramResult text = Talum({"export", "CAT", "--query", query, "--text", "-o", File("search.txt")});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(ReadFile(File("search.txt")), ReadAsTextForm("CAT", mfns));
}

TEST_F(ExportIntegrationTest, MarcExportWithTheLibrarysTable) {
  if (!HaveProgram("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump is not installed";
  const ProgramResult marc = Talum({"export", "CAT", "--query", "\"A=ТОЛСТОЙ$\"", "--iso", "--fst", "MARC",
                                    "--field-delimiter", "35", "-o", File("marc.iso")});
  ASSERT_EQ(marc.status, 0) << marc.err;
  std::string dump;
  const auto [records, diagnostics] = YazRead(File("marc.iso"), &dump);
  EXPECT_GT(records, 10);
  EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
  // Every leader carries the data of the table's field 999, which is gone; the
  // title is a MARC field with its subfields.
  int leaders = 0, titles = 0;
  for (const std::string& line : SplitLines(dump)) {
    if (line.size() == 24 && std::isdigit(static_cast<unsigned char>(line[0]))) {
      ++leaders;
      EXPECT_EQ(line.substr(5, 5), "nam a") << line;
      EXPECT_EQ(line.substr(17, 3), " i ") << line;
    }
    if (line.starts_with("245 10 $a ")) ++titles;
    EXPECT_FALSE(line.starts_with("999 ")) << line;
  }
  EXPECT_EQ(leaders, records);
  EXPECT_EQ(titles, records);
}

TEST_F(ExportIntegrationTest, RangesListsAndTheWindowsPage) {
  if (!HaveProgram("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump is not installed";
  ProgramResult result = Talum({"export", "CAT", "--mfn", "1-50", "--iso", "-o", File("range.iso")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(YazRead(File("range.iso")).first, 50);
  result = Talum({"export", "CAT", "--mfns", "3,5,7-9", "--iso", "-o", File("list.iso")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(YazRead(File("list.iso")).first, 5);

  // A range past the last record writes nothing.
  result = Talum({"export", "CAT", "--mfn", "999999-", "--iso", "-o", File("none.iso")});
  EXPECT_EQ(result.status, 2);
  EXPECT_FALSE(fs::exists(File("none.iso")));

  // The Windows page holds every character of the demo catalogue: iconv gives the
  // UTF-8 export back.
  if (!HaveProgram("iconv")) return;
  ASSERT_EQ(Talum({"export", "CAT", "--mfn", "1-300", "--text", "-o", File("utf8.txt")}).status, 0);
  ASSERT_EQ(
      Talum({"export", "CAT", "--mfn", "1-300", "--text", "--coding", "windows", "-o", File("1251.txt")}).status, 0);
  const ProgramResult back =
      RunProgram("iconv", {"-f", "CP1251", "-t", "UTF-8", File("1251.txt").string()}, *folder_);
  ASSERT_EQ(back.status, 0);
  EXPECT_EQ(back.out, ReadFile(File("utf8.txt")));
}

TEST_F(ExportIntegrationTest, MalformedQueryIsReportedNotWrittenAsSuccess) {
  const ProgramResult result = Talum({"export", "CAT", "--query", "\"K=((", "--iso", "-o", File("bad.iso")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "0 records written to " + File("bad.iso").string() + "\n");
  EXPECT_NE(result.err.find("the request for hits 1 on failed (the server answered -4: the search expression is malformed)"), std::string::npos)
      << result.err;
}

TEST_F(ExportIntegrationTest, IsoFileImportsIntoTalumdAsTheSameRecords) {
  const ProgramResult result = Talum({"export", "CAT", "--mfn", "1-100", "--iso", "-o", File("copy.iso")});
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_EQ(RunTalumd({"import", "--data", (*folder_ / "library").string(), "--db", "COPY",
                       File("copy.iso").string()}),
            0);
  std::vector<std::string> mfns;
  for (int mfn = 1; mfn <= 100; ++mfn) mfns.push_back(std::to_string(mfn));
  EXPECT_EQ(ReadAsTextForm("COPY", mfns), ReadAsTextForm("CAT", mfns));
}

}  // namespace
}  // namespace talum::testing
