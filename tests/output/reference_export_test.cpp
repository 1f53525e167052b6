// The exports for reference managers and spreadsheets, written through the demo
// catalogue's mapping table from records of its kinds and read back the way
// other programs read them: RIS by a small reader here, BibTeX by python3's
// bibtexparser (Debian package python3-bibtexparser), CSV by python3's csv module.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "format/folder_format_host.h"
#include "output/bibtex_writer.h"
#include "output/export_run.h"
#include "memory_source.h"
#include "records/code_page.h"
#include "shell_command.h"

namespace talum {
namespace {

namespace fs = std::filesystem;
using ::talum::testing::MemorySource;
using ::talum::testing::ReadFile;
using ::talum::testing::Record;
using ::talum::testing::RunCommand;

// Elements of one record as a reader gives them back: name -> values in order.
using Fields = std::map<std::string, std::vector<std::string>>;
using Values = std::vector<std::string>;

// A book by one author, one by two, a volume of a multi-volume work, an article.
std::vector<AnswerList> CatalogueRecords() {
  // Each Record gets an MFN and pairs of field text and tag. The MFNs 11 to 14 reappear in the
  // BibTeX keys and CSV row names below, e.g. "Lomonosov1968-11" and rows["12"].
  return {Record(11, {{"^a978-5-06-001234-5^d1 р. 30 к.", 10},
                      {"rus", 101},
                      {"^aСтихотворения^fМ. В. Ломоносов", 200},
                      {"^aМосква^cВысшая школа^d1968", 210},
                      {"^a368 с.", 215},
                      {"^aРусская поэзия^y18 в.", 606},
                      {"^aЛомоносов^bМ. В.^gМихаил Васильевич", 700},
                      {"PAZK", 920}}),
          Record(12, {{"rus", 101},
                      {"^aДвенадцать стульев^eроман^fИ. Ильф, Е. Петров", 200},
                      {"^aМосква^cГослитиздат^d1953", 210},
                      {"^a832 с.", 215},
                      {"^aРусская проза^y20 в.", 606},
                      {"^aСатира {и} юмор, 100% & \"смех\"", 606},
                      {"^aИльф^bИ.", 700},
                      {"^aПетров^bЕ.", 701},
                      {"PAZK", 920}}),
          Record(13, {{"^aПолное собрание сочинений^eв 10 томах^vТ. 1^fА. С. Пушкин", 200},
                      {"^aЛенинград^cНаука^d1977", 210},
                      {"^a744 с.", 215},
                      {"^cПолное собрание сочинений^fА. С. Пушкин^w84Р1 СС-3355", 461},
                      {"^aПушкин^bА. С.", 700},
                      {"PAZK", 920}}),
          Record(14, {{"rus", 101},
                      {"^aОдин день Ивана Денисовича^eповесть^fА. И. Солженицын", 200},
                      {"^cНовый мир^j1962^h11^sС. 74-183^wНМ/1962/11", 463},
                      {"^aСолженицын^bА. И.", 700},
                      {"ASP", 920}})};
}

// Each test gets its own folder, the demo catalogue's mapping table parsed afresh, and a format
// engine for the runs.
class ReferenceExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the folder keeps the files of two tests in one process apart.
    folder_ = fs::temp_directory_path() /
              ("talum-references-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    // The shipped table, as the server serves it (Windows-1251).
    mapping_ = ParseExportMapping(Utf8ToAnsi(ReadFile(fs::path(TALUM_SOURCE_DIR) / "data/demo/src/db/CAT/EXPMAP.TAB")));
    // The message is built only when the assertion fails, so front() is only reached on a
    // non-empty list; any unknown line in the shipped table stops the test.
    ASSERT_TRUE(mapping_.unknown_lines.empty()) << mapping_.unknown_lines.front();
  }
  // Removes the folder with every file and script a test wrote into it.
  void TearDown() override { fs::remove_all(folder_); }

  // Writes the records through an in-memory source into a file in the folder and returns its path.
  // It checks that every record was written with no format failure, and keeps the run's summary in
  // summary_.
  fs::path Export(ExportForm form, const std::vector<AnswerList>& records, const std::string& name) {
    MemorySource source({records});
    ExportSettings settings;
    settings.form = form;
    settings.coding = ExportCoding::kWindows;  // these forms are UTF-8 whatever is chosen
    ExportRun run(engine_, "CAT", settings, nullptr, &mapping_);
    const fs::path path = folder_ / name;
    std::ofstream out(path, std::ios::binary);
    summary_ = run.Run(source, out);
    // The cast is there because written is int64_t while size() is unsigned.
    EXPECT_EQ(summary_.written, static_cast<int64_t>(records.size()));
    EXPECT_EQ(summary_.format_failures, 0);
    return path;
  }

  // Runs a python3 program on the file; its output lines "entry<TAB>field<TAB>value".
  static std::map<std::string, Fields> ReadWithPython(const std::string& program, const fs::path& file) {
    // The program sits beside the file it reads, e.g. "list.bib.py".
    const fs::path script = file.string() + ".py";
    std::ofstream(script) << program;
    // Debian's python3, where the package python3-bibtexparser installs.
    const auto result = RunCommand("/usr/bin/python3 " + script.string() + " " + file.string());
    // A nonzero status fails the test, but whatever output came is still parsed.
    EXPECT_EQ(result.status, 0) << result.output;
    std::map<std::string, Fields> entries;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
      // The line is split at its first two tabs, so the value keeps any later ones. With no tab at
      // all, tab+1 wraps to 0 and the second find also gives npos, so the line is skipped.
      const size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
      if (second == std::string::npos) continue;
      // Repeated entry and field pairs append, so a field printed twice keeps both values in
      // order.
      entries[line.substr(0, tab)][line.substr(tab + 1, second - tab - 1)].push_back(line.substr(second + 1));
    }
    return entries;
  }

  fs::path folder_;
  ExportMapping mapping_;
  FolderFormatHost host_{""};
  FormatEngine engine_{host_};
  ExportSummary summary_;
};

// RIS as reference managers read it: "XX  - value" lines, a record from TY to ER.
std::vector<Fields> ReadRis(const std::string& text) {
  std::vector<Fields> records;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // std::getline strips only the LF, so each line ending in '\r' shows the file uses CRLF
    // breaks; the '\r' is then dropped.
    EXPECT_TRUE(line.ends_with('\r')) << line;
    if (line.ends_with('\r')) line.pop_back();
    if (line.empty()) continue;
    // A RIS line is a two-letter tag, "  - ", and the value from column 6, e.g. "TY  - BOOK" gives
    // tag TY and value BOOK.
    EXPECT_EQ(line.substr(2, 4), "  - ") << line;
    const std::string tag = line.substr(0, 2);
    // TY opens a record. ER closes it and is not stored, so no map holds ER.
    if (tag == "TY") records.emplace_back();
    EXPECT_FALSE(records.empty()) << "a line before TY: " << line;
    // Lines before the first TY are reported above and then dropped.
    if (!records.empty() && tag != "ER") records.back()[tag].push_back(line.substr(6));
  }
  return records;
}

TEST_F(ReferenceExportTest, RisGivesTheMappedFields) {
  std::vector<Fields> records = ReadRis(ReadFile(Export(ExportForm::kRis, CatalogueRecords(), "list.ris")));
  ASSERT_EQ(records.size(), 4u);
  // Comparing the whole map shows nothing beyond these tags is written; the ^d of field 10 and
  // field 920 give no line.
  EXPECT_EQ(records[0], (Fields{{"TY", {"BOOK"}},
                                {"AU", {"Ломоносов, М. В."}},
                                {"TI", {"Стихотворения"}},
                                {"PY", {"1968"}},
                                {"PB", {"Высшая школа"}},
                                {"CY", {"Москва"}},
                                {"SN", {"978-5-06-001234-5"}},
                                {"SP", {"368 с."}},
                                {"LA", {"rus"}},
                                {"KW", {"Русская поэзия"}}}));
  // Fields 700 and 701 each give an AU line, in that order.
  EXPECT_EQ(records[1]["AU"], (Values{"Ильф, И.", "Петров, Е."}));
  // Subfields ^a and ^e of field 200 are joined with " : ".
  EXPECT_EQ(records[1]["TI"], Values{"Двенадцать стульев : роман"});
  // For the volume, the work's title from field 461 goes to T2 and ^v of field 200 to VL.
  EXPECT_EQ(records[2]["T2"], Values{"Полное собрание сочинений"});
  EXPECT_EQ(records[2]["VL"], Values{"Т. 1"});
  // For the article, field 463 gives T2, IS and PY, and its ^s "С. 74-183" is split at the hyphen
  // into SP "С. 74" and EP "183".
  EXPECT_EQ(records[3], (Fields{{"TY", {"JOUR"}},
                                {"AU", {"Солженицын, А. И."}},
                                {"TI", {"Один день Ивана Денисовича : повесть"}},
                                {"T2", {"Новый мир"}},
                                {"IS", {"11"}},
                                {"PY", {"1962"}},
                                {"SP", {"С. 74"}},
                                {"EP", {"183"}},
                                {"LA", {"rus"}}}));
}

TEST_F(ReferenceExportTest, BibTexIsReadByBibtexparserWithUniqueStableKeys) {
  // A missing module skips the test rather than failing it.
  if (RunCommand("/usr/bin/python3 -c 'import bibtexparser'").status != 0) {
    GTEST_SKIP() << "python3-bibtexparser is not installed (scripts/deps installs it)";
  }
  // The reader prints every field of each entry, ID and ENTRYTYPE included, sorted, with newlines
  // turned into spaces so each value stays on one line.
  constexpr std::string_view kReader = R"(import sys, bibtexparser
from bibtexparser.bparser import BibTexParser
with open(sys.argv[1], encoding='utf-8') as f:
    db = bibtexparser.load(f, parser=BibTexParser(common_strings=False))
for e in db.entries:
    for k, v in sorted(e.items()):
        print(e['ID'] + '\t' + k + '\t' + v.replace('\n', ' '))
)";
  const std::vector<AnswerList> records = CatalogueRecords();
  auto entries = ReadWithPython(std::string(kReader), Export(ExportForm::kBibTex, records, "list.bib"));
  ASSERT_EQ(entries.size(), 4u);
  // The key is the first author's surname in Latin letters, the year and the MFN: Ломоносов, 1968,
  // MFN 11 gives "Lomonosov1968-11".
  EXPECT_EQ(entries["Lomonosov1968-11"], (Fields{{"ENTRYTYPE", {"book"}},
                                                 {"ID", {"Lomonosov1968-11"}},
                                                 {"author", {"Ломоносов, М. В."}},
                                                 {"title", {"Стихотворения"}},
                                                 {"year", {"1968"}},
                                                 {"publisher", {"Высшая школа"}},
                                                 {"address", {"Москва"}},
                                                 {"isbn", {"978-5-06-001234-5"}},
                                                 {"pages", {"368 с."}},
                                                 {"language", {"rus"}},
                                                 {"keywords", {"Русская поэзия"}}}));
  // TeX's special characters come back as TeX writes them, braces balanced.
  EXPECT_EQ(entries["Ilf1953-12"]["author"], Values{"Ильф, И. and Петров, Е."});
  // The two field 606 values are joined with ", ". The braces of "{и}" become \textbraceleft{} and
  // \textbraceright{}, and % and & are escaped, while the quotes pass unchanged.
  EXPECT_EQ(entries["Ilf1953-12"]["keywords"],
            Values{"Русская проза, Сатира \\textbraceleft{}и\\textbraceright{} юмор, 100\\% \\& \"смех\""});
  EXPECT_EQ(entries["Pushkin1977-13"]["booktitle"], Values{"Полное собрание сочинений"});
  EXPECT_EQ(entries["Solzhenitsyn1962-14"]["ENTRYTYPE"], Values{"article"});
  EXPECT_EQ(entries["Solzhenitsyn1962-14"]["journal"], Values{"Новый мир"});

  // The same record keeps its key in another selection and order.
  auto again = ReadWithPython(std::string(kReader), Export(ExportForm::kBibTex, {records[3], records[1]}, "two.bib"));
  // Only records 14 and 12 are exported, in reverse order. The set compares the two keys whatever
  // order the map holds them in.
  EXPECT_EQ((std::set<std::string>{again.begin()->first, std::next(again.begin())->first}),
            (std::set<std::string>{"Ilf1953-12", "Solzhenitsyn1962-14"}));
  // Two records alike but for the MFN get two keys.
  MappedRecord first, second;
  // The two records share only an author and differ in MFN, so the MFN alone tells their keys
  // apart.
  first.mfn = 11;
  second.mfn = 15;
  first.values[static_cast<size_t>(ExportElement::kAuthor)] = second.values[static_cast<size_t>(ExportElement::kAuthor)] =
      {"Ломоносов, М. В."};
  EXPECT_NE(BibTexKey(first), BibTexKey(second));
}

TEST_F(ReferenceExportTest, CsvIsReadByPythonsCsvModule) {
  // The reader names each row by its mfn column, so rows are looked up by MFN.
  constexpr std::string_view kReader = R"(import sys, csv
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    rows = list(csv.DictReader(f))
for row in rows:
    for k, v in row.items():
        print(row['mfn'] + '\t' + k + '\t' + v.replace('\n', ' '))
)";
  auto rows = ReadWithPython(std::string(kReader), Export(ExportForm::kCsv, CatalogueRecords(), "list.csv"));
  ASSERT_EQ(rows.size(), 4u);
  // CSV joins several values with "; " rather than BibTeX's " and ".
  EXPECT_EQ(rows["12"]["author"], Values{"Ильф, И.; Петров, Е."});
  // No TeX escaping here: braces, % and & stay, and the quotes survive the CSV quoting.
  EXPECT_EQ(rows["12"]["subject"], Values{"Русская проза; Сатира {и} юмор, 100% & \"смех\""});
  EXPECT_EQ(rows["14"]["type"], Values{"article"});
  // CSV keeps the page range whole, where RIS splits it.
  EXPECT_EQ(rows["14"]["pages"], Values{"С. 74-183"});
  EXPECT_EQ(rows["11"]["isbn"], Values{"978-5-06-001234-5"});
  // An element the record lacks still has its column, left empty.
  EXPECT_EQ(rows["11"]["editor"], Values{""});
  // One column per export element, plus one for the mfn the rows are keyed by.
  EXPECT_EQ(rows["11"].size(), kExportElementCount + 1);
}

}  // namespace
}  // namespace talum
