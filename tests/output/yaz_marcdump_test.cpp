// Our ISO 2709 files as another MARC tool reads them: yaz-marcdump (Debian
// package yaz) must read every record without a diagnostic, and for MARC-shaped
// records its own writer must give back our bytes (binary -> line form -> binary).
// The line form of a small MARC export is kept as a golden file.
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
#include "records/record.h"

namespace talum {
namespace {

namespace fs = std::filesystem;

struct CommandResult {
  int status = -1;
  std::string output;
};

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

AnswerList Record(int32_t mfn, std::initializer_list<TaggedLine> fields) {
  AnswerList record;
  RecNew(record);
  record[1].tag = mfn;
  record.insert(record.end(), fields);
  return record;
}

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
    struct Source : ExportSource {
      AnswerList lines;
      bool given = false;
      std::optional<SourceFailure> failure;
      bool NextPortion(AnswerList& portion) override {
        portion = given ? AnswerList() : lines;
        return !std::exchange(given, true);
      }
      int64_t Fetched() const override { return given ? static_cast<int64_t>(lines.size()) : 0; }
      int64_t Expected() const override { return static_cast<int64_t>(lines.size()); }
      const std::optional<SourceFailure>& Failure() const override { return failure; }
    } source;
    for (const AnswerList& record : records) source.lines.push_back({RecToStoredLine(record), RecMfn(record)});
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

}  // namespace
}  // namespace talum
