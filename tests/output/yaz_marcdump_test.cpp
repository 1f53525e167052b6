// Our ISO 2709 files as another MARC tool reads them: yaz-marcdump (Debian
// package yaz) must read every record without a diagnostic, and for MARC-shaped
// records its own writer must give back our bytes (binary -> line form -> binary).
// The line form of a small MARC export is kept as a golden file. Our MARCXML,
// read back by yaz-marcdump, gives the fields of our ISO 2709 file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "format/folder_format_host.h"
#include "output/export_run.h"
#include "memory_source.h"
#include "records/code_page.h"
#include "records/record.h"
#include "shell_command.h"

namespace talum {
namespace {

namespace fs = std::filesystem;

using ::talum::testing::CommandResult;
using ::talum::testing::MemorySource;
using ::talum::testing::Record;
using ::talum::testing::ReadFile;
using ::talum::testing::RunCommand;

std::string Repeat(std::string_view text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// A catalogue record as the server holds it.
AnswerList NativeBook() {
  return Record(1, {{"^a978-5-02-000000-1", 10},
                    {"^aТолстой^bЛ. Н.", 700},
                    {"^aВойна и мир^fЛ. Н. Толстой", 200},
                    {"^aМосква^cНаука^d2001", 210},
                    {"^aЛитература русская", 606},
                    {"^aИстория России^y19 в.", 606}});
}

constexpr std::string_view kMarcTable =
    "20 0 if p(v10^a) then '  ^a'v10^a fi\n"
    "100 0 '1 ^a'v700^a,|, |v700^b\n"
    "245 0 '10^a'v200^a,| /^c|v200^f\n"
    "260 0 '  ^a'v210^a,| :^b|v210^c,|,^c|v210^d\n"
    "650 0 (if p(v606) then ' 4^a'v606^a,|^y|v606^y/ fi)\n"
    "0 0 'no field'\n"
    "999 0 'nam a i '\n";

// Records already in MARC shape: a control field, a field cut at 9,998 bytes, a
// record cut at 99,999 bytes.
std::vector<AnswerList> MarcShaped() {
  AnswerList big = Record(3, {{"nam a i ", 999}, {"10^aLarge record", 245}});
  for (int i = 0; i < 12; ++i) big.push_back({"  ^a" + Repeat("Примечание. ", 800), 500});
  return {Record(2, {{"nam a i ", 999},
                     {"ctl-2", 1},
                     {"10^aLong note", 245},
                     {"  ^a" + Repeat("Аннотация ", 1300), 520}}),
          big};
}

class YazMarcdumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunCommand("command -v yaz-marcdump").status != 0) GTEST_SKIP() << "yaz-marcdump is not installed";
    folder_ = fs::temp_directory_path() /
              ("talum-yaz-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // Exports the records (one portion) to a file; returns its path.
  fs::path Export(const std::vector<AnswerList>& records, ExportSettings settings, const FstTable* fst,
                  const std::string& name) {
    MemorySource source({records});
    const fs::path path = folder_ / name;
    std::ofstream out(path, std::ios::binary);
    ExportRun run(engine_, "CAT", settings, fst);
    summary_ = run.Run(source, out);
    return path;
  }

  static FstTable MarcTable() {
    return LoadFstTable("MARC", [](std::string_view) { return std::string(kMarcTable); });
  }

  static ExportSettings Marc() {
    ExportSettings settings;
    settings.marc = true;
    return settings;
  }

  // Records yaz found and its diagnostics (lines in parentheses).
  static std::pair<int, std::vector<std::string>> Dump(const fs::path& file) {
    const CommandResult result = RunCommand("yaz-marcdump -p " + file.string());
    EXPECT_EQ(result.status, 0) << result.output;
    int records = 0;
    std::vector<std::string> diagnostics;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("<!-- Record ")) ++records;
      if (line.starts_with("(")) diagnostics.push_back(line);
    }
    return {records, diagnostics};
  }

  fs::path folder_;
  FolderFormatHost host_{""};
  FormatEngine engine_{host_};
  ExportSummary summary_;
};

TEST_F(YazMarcdumpTest, ReadsEveryRecordWithoutADiagnostic) {
  const FstTable fst = MarcTable();
  const std::vector<AnswerList> marc = MarcShaped();
  AnswerList native = NativeBook();
  native.push_back({"Local note", 1001});
  std::vector<AnswerList> records{native};
  records.insert(records.end(), marc.begin(), marc.end());
  // A MARC export through the table, and records written as the server holds them
  // (long tags, Cyrillic) in each code page.
  const auto [marc_records, marc_diagnostics] = Dump(Export({NativeBook()}, Marc(), &fst, "marc.iso"));
  EXPECT_EQ(marc_records, 1);
  EXPECT_TRUE(marc_diagnostics.empty()) << marc_diagnostics.front();

  for (const ExportCoding coding : {ExportCoding::kUtf8, ExportCoding::kWindows, ExportCoding::kDos}) {
    ExportSettings settings;
    settings.coding = coding;
    const auto [count, diagnostics] = Dump(Export(records, settings, nullptr, "native.iso"));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
    EXPECT_EQ(summary_.cut, (std::vector<int32_t>{2, 3}));
  }
}

TEST_F(YazMarcdumpTest, RoundTripThroughItsLineFormGivesOurBytes) {
  const fs::path iso = Export(MarcShaped(), Marc(), nullptr, "shaped.iso");
  ASSERT_EQ(summary_.written, 2);
  EXPECT_EQ(summary_.cut, (std::vector<int32_t>{2, 3}));
  const fs::path line = folder_ / "shaped.line";
  const fs::path back = folder_ / "back.iso";
  ASSERT_EQ(RunCommand("yaz-marcdump -o line " + iso.string() + " > " + line.string()).status, 0);
  ASSERT_EQ(RunCommand("yaz-marcdump -i line -o marc " + line.string() + " > " + back.string()).status, 0);
  const std::string ours = ReadFile(iso);
  const std::string theirs = ReadFile(back);
  EXPECT_EQ(ours.size(), theirs.size());
  EXPECT_TRUE(ours == theirs) << "yaz writes the records differently";
}

TEST_F(YazMarcdumpTest, GoldenLineFormOfAMarcExport) {
  const FstTable fst = MarcTable();
  // A second book without ISBN and subjects: those lines give no field.
  const AnswerList poems = Record(4, {{"^aСтихотворения^fА. С. Пушкин", 200},
                                      {"^aПушкин^bА. С.", 700},
                                      {"^aСанкт-Петербург^cПитер^d1999", 210}});
  const fs::path iso = Export({NativeBook(), poems}, Marc(), &fst, "golden.iso");
  const CommandResult result = RunCommand("yaz-marcdump -o line " + iso.string());
  ASSERT_EQ(result.status, 0);
  const fs::path golden = fs::path(TALUM_SOURCE_DIR) / "tests/output/golden/marc_export.line";
  EXPECT_EQ(result.output, ReadFile(golden)) << "compare with " << golden;
}

// yaz's line form with the lengths in each leader (record length, base address)
// blanked out: MARCXML has no lengths to give.
std::string WithoutLeaderLengths(const std::string& line_form) {
  std::istringstream lines(line_form);
  std::string out;
  bool leader_next = true;
  for (std::string line; std::getline(lines, line);) {
    if (leader_next && line.size() >= 17) {
      line.replace(0, 5, "xxxxx");
      line.replace(12, 5, "xxxxx");
    }
    leader_next = line.empty();
    out += line + "\n";
  }
  return out;
}

TEST_F(YazMarcdumpTest, MarcXmlReadBackGivesTheFieldsOfTheIsoExport) {
  // The demo catalogue's own MARC table (its sources are UTF-8, the server's
  // files Windows-1251) over records of its kinds, and records already in MARC
  // shape with a control field and every indicator form.
  const FstTable fst = LoadFstTable("MARC", [](std::string_view) {
    return Utf8ToAnsi(ReadFile(fs::path(TALUM_SOURCE_DIR) / "data/demo/src/db/CAT/MARC.fst"));
  });
  ASSERT_FALSE(fst.entries.empty());
  const AnswerList article = Record(5, {{"rus", 101},
                                        {"^aОдин день Ивана Денисовича^eповесть^fА. И. Солженицын", 200},
                                        {"^cНовый мир^j1962^h11^sС. 74-183^wНМ/1962/11", 463},
                                        {"^aСолженицын^bА. И.^f1918-2008", 700},
                                        {"^aРусская проза^y20 в.", 606}});
  const AnswerList two_authors = Record(6, {{"^aДвенадцать стульев^eроман^fИ. Ильф, Е. Петров", 200},
                                            {"^aМосква^cГослитиздат^d1953", 210},
                                            {"^a832 с.", 215},
                                            {"^aИльф^bИ.", 700},
                                            {"^aПетров^bЕ.", 701},
                                            {"^aКХ", 910},
                                            {"84Р6 И33-2239", 903}});
  const AnswerList shaped = Record(7, {{"nam a i ", 999},
                                       {"ctl & <7>", 1},
                                       {"10^aЗаглавие^bи \"кавычки\"", 245},
                                       {" 4^aРубрика^yXX в.", 650},
                                       {"1 ^aАвтор", 100},
                                       {"  ^aЗаметка", 500}});
  const std::vector<AnswerList> records{NativeBook(), article, two_authors};
  const fs::path iso = Export(records, Marc(), &fst, "cat.iso");
  const fs::path xml = Export(records, [] {
    ExportSettings settings = Marc();
    settings.form = ExportForm::kMarcXml;
    return settings;
  }(), &fst, "cat.xml");
  ASSERT_EQ(summary_.written, 3);
  const fs::path shaped_iso = Export({shaped}, Marc(), nullptr, "shaped.iso");
  const fs::path shaped_xml = Export({shaped}, [] {
    ExportSettings settings = Marc();
    settings.form = ExportForm::kMarcXml;
    return settings;
  }(), nullptr, "shaped.xml");

  for (const auto& [from_iso, from_xml] : {std::pair{iso, xml}, std::pair{shaped_iso, shaped_xml}}) {
    const CommandResult ours = RunCommand("yaz-marcdump -o line " + from_iso.string());
    const CommandResult back = RunCommand("yaz-marcdump -i marcxml -o line " + from_xml.string());
    ASSERT_EQ(ours.status, 0) << ours.output;
    ASSERT_EQ(back.status, 0) << back.output;
    EXPECT_EQ(WithoutLeaderLengths(back.output), WithoutLeaderLengths(ours.output));
    EXPECT_NE(back.output.find(from_iso == iso ? "Солженицын" : "Заглавие"), std::string::npos) << back.output;
  }
}

TEST_F(YazMarcdumpTest, MarcXmlOfTheCataloguesOwnRecordsIsWellFormed) {
  // Without a MARC table: "^" opens subfields, no indicators, a field without
  // subfields becomes subfield a; characters XML cannot carry become "?".
  AnswerList native = NativeBook();
  native.push_back({"PAZK", 920});
  native.push_back({"NJ", 921});
  native.push_back({"bad \x01 byte \xFF & more", 300});
  native.push_back({"Local note", 1001});
  ExportSettings settings;
  settings.form = ExportForm::kMarcXml;
  settings.coding = ExportCoding::kWindows;  // MARCXML is UTF-8 whatever is chosen
  const fs::path xml = Export({native}, settings, nullptr, "native.xml");
  const CommandResult lint =
      RunCommand("python3 -c 'import sys, xml.etree.ElementTree as x; x.parse(sys.argv[1])' " + xml.string());
  EXPECT_EQ(lint.status, 0) << lint.output;
  const CommandResult back = RunCommand("yaz-marcdump -i marcxml -o line " + xml.string());
  ASSERT_EQ(back.status, 0) << back.output;
  for (const char* line : {"700    $a Толстой $b Л. Н.", "606    $a История России $y 19 в.", "920    $a PAZK", "921    $a NJ",
                           "300    $a bad ? byte ? & more", "998    $a 1001: Local note"}) {
    EXPECT_NE(back.output.find(line), std::string::npos) << line << "\n" << back.output;
  }
}

}  // namespace
}  // namespace talum
