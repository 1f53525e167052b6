// The export run on records from memory: the text form, FST reshaping, the MARC
// preparation, code pages, the cut records and the strict setting, cancelling
// and the failures that end a run.
#include "output/export_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "format/folder_format_host.h"
#include "net/protocol.h"
#include "records/code_page.h"
#include "memory_source.h"
#include "records/record.h"

namespace talum {
namespace {

using ::talum::testing::MemorySource;
using ::talum::testing::Record;

// Each Export builds a fresh MemorySource and ExportRun over the shared engine and database "CAT",
// writes into a string and returns it.
class ExportRunTest : public ::testing::Test {
 protected:
  std::string Export(ExportSettings settings, std::vector<std::vector<AnswerList>> portions,
                     const FstTable* fst = nullptr) {
    MemorySource source(std::move(portions));
    ExportRun run(engine_, "CAT", settings, fst);
    std::ostringstream out;
    // summary_ is replaced on every call, so checks on it must follow the Export they belong to.
    summary_ = run.Run(source, out);
    return out.str();
  }

  static ExportSettings Text() {
    ExportSettings settings;
    settings.form = ExportForm::kText;
    return settings;
  }

  static FstTable Table(std::string text) {
    // The fetch callback ignores the name it is asked for and always returns text.
    return LoadFstTable("T", [&](std::string_view) { return text; });
  }

  FolderFormatHost host_{""};
  FormatEngine engine_{host_};
  ExportSummary summary_;
};

// Two portions of one record each; each field is written as "#tag: text" with CRLF, and a "*****"
// line ends each record. Tag 1001 keeps all four digits in this form.
TEST_F(ExportRunTest, TextFormWritesFieldsAndTheEndLine) {
  const std::string out =
      Export(Text(), {{Record(7, {{"^aTitle", 200}, {"Author", 700}, {"x", 1001}})}, {Record(8, {{"y", 5}})}});
  EXPECT_EQ(out, "#200: ^aTitle\r\n#700: Author\r\n#1001: x\r\n*****\r\n#5: y\r\n*****\r\n");
  EXPECT_EQ(summary_.written, 2);
  EXPECT_TRUE(summary_.cut.empty());
}

TEST_F(ExportRunTest, TableLinesMakeTheNewRecord) {
  // Tag 0 gives nothing; a format of three lines gives three occurrences; entries
  // keep their order; the old fields are gone.
  const FstTable fst = Table(
      "0 0 'never'\n"
      "245 0 v200^a\n"
      "650 0 (v606/)\n"
      "20 0 if p(v10) then v10 fi\n"
      "100 0 v700\n");
  const std::string out =
      Export(Text(), {{Record(1, {{"^aTitle", 200}, {"A", 606}, {"B", 606}, {"C", 606}, {"Author", 700}})}}, &fst);
  // Tag 20's format gives nothing because v10 is absent, so no 20 occurrence is made.
  EXPECT_EQ(out, "#245: Title\r\n#650: A\r\n#650: B\r\n#650: C\r\n#100: Author\r\n*****\r\n");
  EXPECT_EQ(summary_.format_failures, 0);
}

TEST_F(ExportRunTest, FailedTableFormatIsCountedAndKeepsItsOutput) {
  // The first line lacks its closing fi, so it fails on every record, while the second line still
  // runs.
  const FstTable fst = Table("1 0 'partial'/,if p(v1) then 'x'\n2 0 'fine'\n");
  const std::string out = Export(Text(), {{Record(4, {{"a", 1}}), Record(9, {{"b", 1}})}}, &fst);
  // Both records fail; the MFN and code of the first failure are kept, and each record is still
  // written.
  EXPECT_EQ(summary_.format_failures, 2);
  EXPECT_EQ(summary_.first_format_failure_mfn, 4);
  EXPECT_NE(summary_.first_format_failure_code, 0);
  EXPECT_EQ(summary_.written, 2);
  // The text produced before the format failed is kept as the field.
  EXPECT_TRUE(out.starts_with("#1: partial\r\n")) << out;
  EXPECT_NE(out.find("#2: fine\r\n*****\r\n"), std::string::npos) << out;
}

// The first 999 occurrence supplies the leader data and is not written as a field, while the
// second 999 stays as a field.
TEST_F(ExportRunTest, MarcExportTakesTheLeaderFromField999) {
  const FstTable fst = Table(
      "245 0 '10^a'v200^a,| /^c|v200^f\n"
      "999 0 'nam a i '\n"
      "999 0 'second'\n");
  ExportSettings settings;
  settings.marc = true;
  // These chosen delimiters are expected to be ignored for a MARC export.
  settings.field_delimiter = '#';  // a MARC export always uses 30 and 29
  settings.record_delimiter = '%';
  const std::string out = Export(settings, {{Record(3, {{"^aTitle^fAuthor", 200}})}}, &fst);
  // In the MARC data each "^" subfield mark becomes 0x1F.
  const std::string text = "10\x1F" "aTitle /\x1F" "cAuthor";
  const std::string second = "second";
  // Leader, two directory entries (245 and the second 999), data.
  ASSERT_EQ(out.size(), 24u + 24 + 1 + text.size() + 1 + second.size() + 1 + 1);
  // The eight leader characters fill positions 5 to 9 and 17 to 19.
  EXPECT_EQ(out.substr(5, 5), "nam a");
  EXPECT_EQ(out.substr(17, 3), " i ");
  EXPECT_EQ(out.substr(24, 3), "245");
  EXPECT_EQ(out.substr(36, 3), "999");
  // The data starts at 49: 24 for the leader, 24 for the directory and one terminator.
  EXPECT_EQ(out.substr(49), text + "\x1E" + second + "\x1E\x1D");
}

// Default settings give ISO 2709; outside MARC the chosen delimiters are used and "^" is kept as
// is.
TEST_F(ExportRunTest, DelimitersChosenForIso) {
  ExportSettings settings;
  settings.field_delimiter = '|';
  settings.record_delimiter = '\n';
  const std::string out = Export(settings, {{Record(1, {{"a^bc", 200}})}});
  // Entry "200000500000": tag 200, length 5 (four text bytes and the delimiter), start 0.
  EXPECT_EQ(out.substr(24), "200000500000|a^bc|\n");
}

TEST_F(ExportRunTest, CodePagesOfTheFile) {
  const AnswerList record = Record(1, {{"Ёж «№5»", 200}});
  struct Case {
    ExportCoding coding;
    std::string value;
  };
  const Case cases[] = {
      {ExportCoding::kUtf8, "Ёж «№5»"},
      {ExportCoding::kWindows, "\xA8\xE6 \xAB\xB9" "5\xBB"},
      {ExportCoding::kDos, "\xF0\xA6 ?\xFC" "5?"},  // the DOS page has no guillemets
  };
  // Each coding is checked twice: in the text form, then in ISO 2709.
  for (const Case& c : cases) {
    ExportSettings settings = Text();
    settings.coding = c.coding;
    EXPECT_EQ(Export(settings, {{record}}), "#200: " + c.value + "\r\n*****\r\n");
    // In ISO 2709 the lengths count the bytes of the converted text.
    settings.form = ExportForm::kIso2709;
    const std::string iso = Export(settings, {{record}});
    // The directory length sits at 27 (24 + 3 tag digits) as four zero-padded digits: value bytes
    // plus one for the delimiter. In UTF-8 the value is 13 bytes, giving "0014".
    EXPECT_EQ(iso.substr(27, 4), std::string(4 - std::to_string(c.value.size() + 1).size(), '0') +
                                     std::to_string(c.value.size() + 1));
    // Field data begins at 37: leader 24, one entry of 12, one terminator.
    EXPECT_EQ(iso.substr(37, c.value.size()), c.value);
  }
  EXPECT_EQ(AnsiCodePageName(), "CP1251");
}

// Record 2's single field is longer than the 9,998 bytes a field may hold, so it is cut. Record
// 4's eleven fields of 9,500 bytes pass the 99,999-byte record limit, so fields are left out.
TEST_F(ExportRunTest, CutRecordsAreNamedAndStrictRefusesThem) {
  const std::vector<std::vector<AnswerList>> portions{{
      Record(1, {{"short", 200}}),
      Record(2, {{std::string(12000, 'x'), 330}}),
      Record(3, {{"short", 200}}),
  }};
  AnswerList big = Record(4, {});
  for (int i = 0; i < 11; ++i) big.push_back({std::string(9500, 'y'), 330});

  auto with_big = portions;
  with_big.push_back({big});
  // Default settings write every record and list the cut MFNs in the order written.
  const std::string loose = Export({}, with_big);
  EXPECT_EQ(summary_.written, 4);
  EXPECT_EQ(summary_.cut, (std::vector<int32_t>{2, 4}));
  EXPECT_TRUE(summary_.refused.empty());

  ExportSettings strict;
  strict.strict = true;
  // With strict set, the same records are refused instead: not written and not listed as cut.
  const std::string refusing = Export(strict, with_big);
  EXPECT_EQ(summary_.written, 2);
  EXPECT_TRUE(summary_.cut.empty());
  EXPECT_EQ(summary_.refused, (std::vector<int32_t>{2, 4}));
  // Nothing of a refused record is in the file: it is the two short records.
  EXPECT_EQ(refusing, Export({}, {{Record(1, {{"short", 200}}), Record(3, {{"short", 200}})}}));
  EXPECT_GT(loose.size(), refusing.size());

  // The text form has no limits.
  ExportSettings text = Text();
  text.strict = true;
  // In the text form nothing is cut, so strict refuses nothing.
  Export(text, with_big);
  EXPECT_EQ(summary_.written, 4);
  EXPECT_TRUE(summary_.refused.empty());
}

TEST_F(ExportRunTest, ProgressCountsAndCancels) {
  // Three portions, the middle one empty; the expected total is 3.
  MemorySource source({{Record(1, {{"a", 1}}), Record(2, {{"b", 1}})}, {}, {Record(3, {{"c", 1}})}});
  ExportRun run(engine_, "CAT", Text());
  std::ostringstream out;
  std::vector<std::pair<int64_t, int64_t>> calls;
  ExportSummary summary = run.Run(source, out, [&](int64_t fetched, int64_t expected) {
    calls.emplace_back(fetched, expected);
    return true;
  });
  // Once per record, and once for the portion that held none.
  EXPECT_EQ(calls, (std::vector<std::pair<int64_t, int64_t>>{{2, 3}, {2, 3}, {2, 3}, {3, 3}}));
  EXPECT_FALSE(summary.cancelled);

  MemorySource again({{Record(1, {{"a", 1}}), Record(2, {{"b", 1}})}, {Record(3, {{"c", 1}})}});
  int records = 0;
  // The callback returns true after the first record and false after the second. The run stops
  // with both records written, and the third portion is never reported.
  summary = run.Run(again, out, [&](int64_t, int64_t) { return ++records < 2; });
  EXPECT_TRUE(summary.cancelled);
  EXPECT_EQ(summary.written, 2);
}

TEST_F(ExportRunTest, FailuresAreReportedNotSwallowed) {
  MemorySource source({{Record(1, {{"a", 1}})}});
  // The source fails after its last portion. The record already written stays in the output, and
  // the failure is reported with return code -3.
  source.fail_at_end = true;
  ExportRun run(engine_, "CAT", Text());
  std::ostringstream out;
  ExportSummary summary = run.Run(source, out);
  EXPECT_EQ(summary.written, 1);
  ASSERT_TRUE(summary.source_failure.has_value());
  EXPECT_EQ(summary.source_failure->return_code, -3);
  EXPECT_EQ(out.str(), "#1: a\r\n*****\r\n");

  // A stream that cannot be written.
  MemorySource more({{Record(1, {{"a", 1}})}});
  std::ostringstream broken;
  // The badbit makes every write fail, which the summary reports as write_failed.
  broken.setstate(std::ios::badbit);
  summary = run.Run(more, broken);
  EXPECT_TRUE(summary.write_failed);
}

}  // namespace
}  // namespace talum
