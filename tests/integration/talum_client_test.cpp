// The `talum` client against the real talumd serving the demo library, built and
// imported once per test program (ctest runs each test as its own program).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "records/code_page.h"
#include "records/record.h"
#include "talum_client.h"
#include "talumd_process.h"

namespace talum::testing {
namespace {
namespace fs = std::filesystem;

using MfnSet = std::set<int>;

class DemoLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new fs::path(fs::temp_directory_path() / ("talum_demo_it_" + std::to_string(getpid())));
    fs::remove_all(*root_);
    fs::create_directories(*root_);
    const fs::path library = *root_ / "library";
    ASSERT_EQ(RunProgram({TALUM_SOURCE_DIR "/data/demo/tools/build_demo.sh", "--today", "20261212",
                          library.string()}),
              0);
    for (const auto& entry : fs::directory_iterator(library / "import")) {
      ASSERT_EQ(RunTalumd({"import", "--data", library.string(), "--db", entry.path().stem().string(),
                           entry.path().string()}),
                0)
          << entry.path();
    }
    server_ = new TalumdProcess(library);
  }

  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    if (root_) fs::remove_all(*root_);
    delete root_;
    root_ = nullptr;
  }

  void SetUp() override {
    if (!server_) GTEST_SKIP() << "the demo library could not be served";
  }

  static std::vector<std::string> As(const std::string& user, std::vector<std::string> args,
                                     const std::string& arm = "R") {
    for (const std::string& option : {std::string("--port"), std::to_string(server_->Port()),
                                      std::string("--user"), user, std::string("--password"), user,
                                      std::string("--arm"), arm}) {
      args.push_back(option);
    }
    return args;
  }

  // `talum` as the demo reader.
  static ClientRun Talum(const std::vector<std::string>& args, const std::string& input = "") {
    return RunTalumClient(As("reader", args), input);
  }

  // The hit count and the MFNs of a search, all hits.
  static std::pair<int, MfnSet> Search(const std::string& expression,
                                       const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"search", "CAT", expression};
    args.insert(args.end(), more.begin(), more.end());
    const ClientRun run = Talum(args);
    EXPECT_EQ(run.status, 0) << expression << ": " << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    const int count = line.empty() ? -1 : std::stoi(line);
    MfnSet mfns;
    while (std::getline(lines, line)) mfns.insert(std::stoi(line.substr(0, line.find('\t'))));
    return {count, mfns};
  }

  static fs::path* root_;
  static TalumdProcess* server_;
};

fs::path* DemoLibraryTest::root_ = nullptr;
TalumdProcess* DemoLibraryTest::server_ = nullptr;

MfnSet Intersect(const MfnSet& a, const MfnSet& b) {
  MfnSet out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

MfnSet Unite(const MfnSet& a, const MfnSet& b) {
  MfnSet out = a;
  out.insert(b.begin(), b.end());
  return out;
}

MfnSet Subtract(const MfnSet& a, const MfnSet& b) {
  MfnSet out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

// The catalogue's author search expands a heading with the authority file's
// ATHRADV format: full headings only, since a name form without initials
// would expand to a bare surname and find every author of that surname.
TEST_F(DemoLibraryTest, AuthorExpansionGivesFullHeadingsOnly) {
  const ClientRun run = Talum({"search", "ATHR", "\"A=ТОЛСТОЙ, Л. Н.\"", "--format", "@ATHRADV"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  ASSERT_EQ(line, "1");
  std::vector<std::string> headings;
  while (std::getline(lines, line)) headings.push_back(line.substr(line.find('\t') + 1));
  EXPECT_EQ(headings, (std::vector<std::string>{"Толстой, Л. Н.", "Tolstoi, L. N."}));
}

TEST_F(DemoLibraryTest, SearchOperatorsCombineHitSets) {
  const auto [poetry_count, poetry] = Search("\"K=СТИХОТВОРЕНИЯ\"");
  const auto [lermontov_count, lermontov] = Search("\"A=Лермонтов, М. Ю.\"");
  const auto [year_count, year] = Search("\"G=1970\"");
  ASSERT_GT(poetry.size(), 10u);
  ASSERT_GT(lermontov.size(), 2u);
  ASSERT_GT(year.size(), 2u);
  EXPECT_EQ(poetry_count, static_cast<int>(poetry.size()));

  EXPECT_EQ(Search("\"K=СТИХОТВОРЕНИЯ\" * \"A=Лермонтов, М. Ю.\"").second, Intersect(poetry, lermontov));
  EXPECT_EQ(Search("\"A=Лермонтов, М. Ю.\" + \"G=1970\"").second, Unite(lermontov, year));
  EXPECT_EQ(Search("\"K=СТИХОТВОРЕНИЯ\" ^ \"A=Лермонтов, М. Ю.\"").second, Subtract(poetry, lermontov));
  EXPECT_EQ(Search("(\"A=Лермонтов, М. Ю.\" + \"G=1970\") * \"K=СТИХОТВОРЕНИЯ\"").second,
            Intersect(Unite(lermontov, year), poetry));

  // "$" truncation finds every term that begins so; an unknown term finds nothing.
  const MfnSet truncated = Search("\"K=СТИХОТВОРЕН$\"").second;
  EXPECT_TRUE(std::includes(truncated.begin(), truncated.end(), poetry.begin(), poetry.end()));
  EXPECT_GT(truncated.size(), poetry.size());
  EXPECT_EQ(Search("\"K=НЕТАКОГОСЛОВА\"").first, 0);

  // A portion of the hits, with a format.
  const ClientRun portion = Talum({"search", "CAT", "\"A=Лермонтов, М. Ю.\"", "--format", "'Автор: ',v700^a", "--first",
                                   "2", "--count", "2"});
  ASSERT_EQ(portion.status, 0) << portion.err;
  std::istringstream lines(portion.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, std::to_string(lermontov_count));
  int hits = 0;
  while (std::getline(lines, line)) {
    ++hits;
    EXPECT_TRUE(line.ends_with("\tАвтор: Лермонтов")) << line;
  }
  EXPECT_EQ(hits, 2);

  // A malformed expression is refused with an error code.
  EXPECT_EQ(Talum({"search", "CAT", "(\"K=СТИХОТВОРЕНИЯ\""}).status, 1);
}

TEST_F(DemoLibraryTest, SequentialSearchKeepsRecordsMeetingTheCondition) {
  const MfnSet lermontov = Search("\"A=Лермонтов, М. Ю.\"").second;
  const MfnSet year = Search("\"G=1970\"").second;
  // Within a base expression.
  // The format is UTF-8 behind its "!", as the workstation sends it.
  EXPECT_EQ(Search("?!if v700^a='Лермонтов' then '1' else '0' fi\n1\n5000\n\"G=1970\"").second,
            Intersect(lermontov, year));
  // Over an MFN range, without one.
  const MfnSet range = Search("?!if v210^d='1970' then '1' else '0' fi\n1\n200\n").second;
  EXPECT_FALSE(range.empty());
  EXPECT_EQ(range, Intersect(year, range));
  for (const int mfn : range) EXPECT_LE(mfn, 200);
}

TEST_F(DemoLibraryTest, FullTextSearchFindsWordsOfTheRecords) {
  // The author's name is a word of the records' text.
  const MfnSet lermontov = Search("\"A=Лермонтов, М. Ю.\"").second;
  const auto [count, mfns] = Search("!лермонтов");
  EXPECT_EQ(count, static_cast<int>(mfns.size()));
  EXPECT_TRUE(std::includes(mfns.begin(), mfns.end(), lermontov.begin(), lermontov.end()));
  EXPECT_EQ(Search("!нетакогослова").first, 0);
}

// The dictionary comes in term order forward and in reverse order backward.
TEST_F(DemoLibraryTest, TermsForwardAndBack) {
  struct Case {
    std::vector<std::string> extra;
    bool forward;
  };
  for (const Case& c : {Case{{}, true}, Case{{"--back"}, false}}) {
    std::vector<std::string> args{"terms", "CAT", "A=Л", "--count", "15"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ClientRun run = Talum(args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::vector<std::string> terms;
    while (std::getline(lines, line)) {
      const size_t tab = line.find('\t');
      ASSERT_NE(tab, std::string::npos) << line;
      EXPECT_GT(std::stoi(line.substr(0, tab)), 0) << line;
      terms.push_back(line.substr(tab + 1));
    }
    ASSERT_EQ(terms.size(), 15u) << run.out;
    for (size_t i = 1; i < terms.size(); ++i) {
      EXPECT_EQ(c.forward, terms[i - 1] < terms[i]) << terms[i - 1] << " / " << terms[i];
    }
    EXPECT_EQ(c.forward, terms.front() >= "A=Л") << terms.front();
  }
  // With an empty start, --back reads the last terms of the dictionary.
  const ClientRun last = Talum({"terms", "CAT", "", "--count", "3", "--back"});
  ASSERT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(std::count(last.out.begin(), last.out.end(), '\n'), 3) << last.out;
}

TEST_F(DemoLibraryTest, ReadPrintsTheRecordInTextForm) {
  const ClientRun run = Talum({"read", "CAT", "1", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("MFN: 1\n")) << run.out;
  EXPECT_NE(run.out.find("\nMFN: 2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("#200: ^aСтихотворения^fМ. В. Ломоносов\n"), std::string::npos) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '*'), 10);
  EXPECT_EQ(Talum({"read", "CAT", "999999"}).status, 1);
}

TEST_F(DemoLibraryTest, WriteThenReadBackWithVersionAndStatus) {
  const std::string record = "#200: ^aИнтеграционная проверка^fТест\n#920: PAZK\n#903: ИТ-1\n*****\n";
  const ClientRun written = RunTalumClient(As("librarian", {"write", "CAT"}, "C"), record);
  ASSERT_EQ(written.status, 0) << written.err;
  const int mfn = std::stoi(written.out);
  ASSERT_GT(mfn, 3000);

  const ClientRun read = Talum({"read", "CAT", std::to_string(mfn)});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out, "MFN: " + std::to_string(mfn) + "\n" + record);
  EXPECT_EQ(Search("\"I=ИТ-1\"").second, (MfnSet{mfn}));

  // Replacing the fields keeps the record, raises its version and moves its terms.
  const ClientRun replaced = RunTalumClient(
      As("librarian", {"write", "CAT"}, "C"),
      "MFN: " + std::to_string(mfn) + "\n#200: ^aИнтеграционная проверка\n#903: ИТ-2\n*****\n");
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(replaced.out, std::to_string(mfn) + "\n");
  const std::vector<std::string> stored = ResultLines(
      SendBytes(server_->Port(), PlainPacket('C', "CAT\n" + std::to_string(mfn) + "\n0\n", "reader", "reader")));
  ASSERT_GE(stored.size(), 3u);
  EXPECT_EQ(stored[0], "0");
  EXPECT_EQ(stored[1], std::to_string(mfn) + "#0");
  EXPECT_EQ(stored[2], "0#2");
  EXPECT_TRUE(Search("\"I=ИТ-1\"").second.empty());
  EXPECT_EQ(Search("\"I=ИТ-2\"").second, (MfnSet{mfn}));
}

TEST_F(DemoLibraryTest, ReaderWorkstationCannotWriteTheCatalogue) {
  const ClientRun run = Talum({"write", "CAT"}, "#200: ^aНельзя\n*****\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("-3336"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
  // Orders it may write.
  const ClientRun order = Talum({"write", "RQST"}, "#1: заказ\n*****\n");
  EXPECT_EQ(order.status, 0) << order.err;
}

TEST_F(DemoLibraryTest, FileOfTheDatabaseFolder) {
  const ClientRun run = Talum({"file", "10", "CAT", "brief.pft"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("v200"), std::string::npos) << run.out;
  const ClientRun menu = Talum({"file", "1", "", "dbnam3.mnu"});
  ASSERT_EQ(menu.status, 0) << menu.err;
  EXPECT_TRUE(menu.out.starts_with("CAT")) << menu.out;
}

// A format the client cannot run (REF to another record) runs on the server.
TEST_F(DemoLibraryTest, FormatWithReferenceRunsOnTheServer) {
  const ClientRun run = Talum({"format", "--server", "--db", "CAT", "-e", "v200^a,' — ',ref(1, v200^f)"},
                              "#200: ^aЗаглавие\n*****\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Заглавие — М. В. Ломоносов\n");
}

// The server's formats call the external functions, and those that read the
// dictionary read the server's own.
TEST_F(DemoLibraryTest, ExternalFunctionsRunInTheServersFormats) {
  const auto format = [&](const std::string& text) {
    return ResultLines(SendBytes(server_->Port(), PlainPacket('G', "CAT\n" + text + "\n1\n1", "reader", "reader")));
  };
  // Inventory number 100001 is taken: the next free one is proposed after it.
  EXPECT_EQ(format("&uf('+XIN=#100001')"), (std::vector<std::string>{"0", "1#100001@100002"}));
  // No term from the prefix on: the pattern.
  EXPECT_EQ(format("&uf('+XZZ=#1#N-1')"), (std::vector<std::string>{"0", "1#N-1"}));
  EXPECT_EQ(format("!&uf('QЛОМОНОСОВ'),'|',&uf('+9V')"), (std::vector<std::string>{"0", "1#ломоносов|64"}));
  const std::vector<std::string> record = format("&uf('+0')");
  ASSERT_EQ(record.size(), 2u);
  EXPECT_TRUE(record[1].starts_with("1#0\x1F\x1E" "1#0\x1F\x1E" "0#1\x1F\x1E" "10#")) << record[1];
}

// A term read with a format brings the text of the first record holding it.
TEST_F(DemoLibraryTest, TermsWithFormat) {
  const std::vector<std::string> lines = ResultLines(
      SendBytes(server_->Port(), PlainPacket('H', "CAT\nIN=100001\n1\nv903", "reader", "reader")));
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "1#IN=100001#84Р1 Л20-1001"}));
}

// `talum terms --format`: each term with the text of the first record holding it,
// forward and backward, a typed format and a format file.
TEST_F(DemoLibraryTest, TermsCommandWithFormat) {
  const ClientRun forward = Talum({"terms", "CAT", "IN=100001", "--count", "2", "--format", "'Шифр: ',v903"});
  ASSERT_EQ(forward.status, 0) << forward.err;
  EXPECT_TRUE(forward.out.starts_with("1\tIN=100001\tШифр: 84Р1 Л20-1001\n")) << forward.out;
  EXPECT_EQ(std::count(forward.out.begin(), forward.out.end(), '\n'), 2) << forward.out;
  const ClientRun back = Talum({"terms", "CAT", "IN=100002", "--count", "2", "--back", "--format", "v903"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_TRUE(back.out.ends_with("1\tIN=100001\t84Р1 Л20-1001\n")) << back.out;

  // Every line holds count, term and text; the text is what the format file gives
  // for the record that search finds by the term.
  const ClientRun named = Talum({"terms", "CAT", "A=Лермонтов", "--count", "3", "--format", "@brief"});
  ASSERT_EQ(named.status, 0) << named.err;
  std::istringstream lines(named.out);
  std::string line;
  int seen = 0;
  while (std::getline(lines, line)) {
    ++seen;
    const size_t first_tab = line.find('\t');
    const size_t second_tab = line.find('\t', first_tab + 1);
    ASSERT_NE(second_tab, std::string::npos) << line;
    const std::string term = line.substr(first_tab + 1, second_tab - first_tab - 1);
    const ClientRun hit = Talum({"search", "CAT", "\"" + term + "\"", "--count", "1", "--format", "@brief"});
    ASSERT_EQ(hit.status, 0) << hit.err;
    const std::string first_hit = hit.out.substr(hit.out.find('\n') + 1);
    EXPECT_EQ(line.substr(second_tab + 1) + "\n", first_hit.substr(first_hit.find('\t') + 1)) << term;
  }
  EXPECT_EQ(seen, 3) << named.out;

  // A format the server cannot read is an error line and status 1.
  const ClientRun bad = Talum({"terms", "CAT", "IN=", "--format", "if then"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("-5"), std::string::npos) << bad.err;
}

// Command V on the demo's page record: the boxes the workstation reads from the
// answer (fields 1 and 2 of each line, corners -(x | y << 16)) are the boxes of the
// page words the terms name; the picture is a binary file of path code 11, shown
// by the full display with the record's MFN.
TEST_F(DemoLibraryTest, TermLocationsOnThePagePicture) {
  const MfnSet pages = Search("\"T=ЗИМНЕЕ УТРО\"").second;
  ASSERT_EQ(pages.size(), 1u);
  const std::string mfn = std::to_string(*pages.begin());
  EXPECT_TRUE(Search("!мороз").second.contains(*pages.begin()));
  const ClientRun shown = Talum({"search", "CAT", "\"T=ЗИМНЕЕ УТРО\"", "--format", "@FULLH"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  const std::string padded = std::string(10 - mfn.size(), '0') + mfn;
  EXPECT_NE(shown.out.find("<img src=\"TALUM:11,,pushkin_zimnee_utro.jpg," + padded + "\">"), std::string::npos)
      << shown.out;

  // The boxes of the record's words, from its fields 955 "^Aword^Bleft,top,right,bottom".
  using Box = std::array<int, 4>;
  std::multimap<std::string, Box> words;
  const ClientRun read = Talum({"read", "CAT", mfn});
  ASSERT_EQ(read.status, 0) << read.err;
  std::istringstream fields(read.out);
  std::string line;
  while (std::getline(fields, line)) {
    if (!line.starts_with("#955: ^A")) continue;
    const size_t b = line.find("^B");
    Box box{};
    ASSERT_EQ(std::sscanf(line.c_str() + b + 2, "%d,%d,%d,%d", &box[0], &box[1], &box[2], &box[3]), 4) << line;
    words.emplace(Utf8UpperCase(line.substr(8, b - 8)), box);
  }
  ASSERT_GT(words.size(), 20u) << read.out;
  const auto boxes_of = [&](const std::vector<std::string>& names) {
    std::vector<Box> boxes;
    for (const auto& [word, box] : words) {
      if (std::find(names.begin(), names.end(), word) != names.end()) boxes.push_back(box);
    }
    std::sort(boxes.begin(), boxes.end());
    return boxes;
  };
  // What the workstation reads from a term's line.
  const auto answered = [](const std::string& text) {
    std::vector<Box> boxes;
    for (const TaggedLine& box : SplitLines(DecodeLineBreaks(text))) {
      const int c1 = HashField(box.text, 1), c2 = HashField(box.text, 2);
      if (c1 > 0 || c2 > 0) continue;
      boxes.push_back({-c1 & 0xFFFF, -c1 >> 16, -c2 & 0xFFFF, -c2 >> 16});
    }
    std::sort(boxes.begin(), boxes.end());
    return boxes;
  };

  const std::vector<std::string> lines = ResultLines(SendBytes(
      server_->Port(), PlainPacket('V', "CAT\n" + mfn + "\nKT=МОРОЗ$\nKT=СЕВЕР$\nKT=ЛУНА$", "reader", "reader")));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "0");
  EXPECT_EQ(answered(lines[1]), boxes_of({"МОРОЗ"}));
  EXPECT_EQ(answered(lines[2]), boxes_of({"СЕВЕРНОЙ", "СЕВЕРА"}));
  EXPECT_EQ(answered(lines[2]).size(), 2u);
  EXPECT_EQ(lines[3], "");
  // A record without page words answers empty lines; a missing record -605.
  EXPECT_EQ(ResultLines(SendBytes(server_->Port(), PlainPacket('V', "CAT\n1\nKT=МОРОЗ$", "reader", "reader"))),
            (std::vector<std::string>{"0", ""}));
  EXPECT_EQ(ResultLines(SendBytes(server_->Port(), PlainPacket('V', "CAT\n999999\nKT=МОРОЗ$", "reader", "reader"))),
            (std::vector<std::string>{"-605"}));

  const std::string picture =
      SendBytes(server_->Port(), PlainPacket('L', "11.CAT.@pushkin_zimnee_utro.jpg", "reader", "reader"));
  const size_t marker = picture.find("TALUM_BINARY_DATA");
  ASSERT_NE(marker, std::string::npos);
  EXPECT_EQ(picture.substr(marker + 17, 3), "\xFF\xD8\xFF");
}

// The same requests through the HTTP gateway framing.
TEST_F(DemoLibraryTest, GatewayFraming) {
  const auto plain = Search("\"A=Лермонтов, М. Ю.\"");
  EXPECT_EQ(Search("\"A=Лермонтов, М. Ю.\"", {"--gateway"}), plain);
  const ClientRun read = Talum({"read", "CAT", "1", "--gateway"});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_TRUE(read.out.starts_with("MFN: 1\n")) << read.out;
}


// `talum cite` on the demo's record kinds gives the references in the form of
// GOST R 7.0.100-2018 (the shipped format GOSTREF): the heading by the first
// author (none from four authors on, the first named with "[и др.]"), "/" and the
// statement of responsibility, the imprint after ". – ", the content type, an
// article's journal after "//", ranges with the en dash.
TEST_F(DemoLibraryTest, CiteGivesReferencesInTheStandardForm) {
  const struct {
    const char* kind;
    const char* expression;  // its first hit is cited
    const char* reference;
  } kCases[] = {
      {"a book by one author", "\"T=СТИХОТВОРЕНИЯ\"*\"A=Ломоносов, М. В.\"*\"G=1968\"",
       "Ломоносов, М. В. Стихотворения / М. В. Ломоносов. – Москва : Высшая школа, 1968. – 368 с. – "
       "Текст : непосредственный."},
      {"a book by two authors", "\"T=ДВЕНАДЦАТЬ СТУЛЬЕВ\"*\"G=1953\"",
       "Ильф, И. Двенадцать стульев : роман / И. Ильф, Е. Петров. – Москва : Гослитиздат, 1953. – 832 с. – "
       "Текст : непосредственный."},
      {"a book by four authors", "\"T=РУССКАЯ ЛИТЕРАТУРА XIX ВЕКА\"*\"G=2008\"",
       "Русская литература XIX века : учебник для вузов / А. Н. Волков [и др.]. – Москва : Высшая школа, "
       "2008. – 512 с. – Текст : непосредственный."},
      {"a collection under an editor", "\"T=ПОЭТЫ ПУШКИНСКОЙ ПОРЫ\"",
       "Поэты пушкинской поры : сборник / под редакцией Б. В. Томашевского. – Москва : Художественная "
       "литература, 1972. – 431 с. – Текст : непосредственный."},
      {"an article in a journal", "\"T=ОДИН ДЕНЬ ИВАНА ДЕНИСОВИЧА\"*\"V=ASP\"",
       "Солженицын, А. И. Один день Ивана Денисовича : повесть / А. И. Солженицын. – Текст : непосредственный "
       "// Новый мир. – 1962. – № 11. – С. 74–183."},
      {"a multi-volume work", "\"T=ПОЛНОЕ СОБРАНИЕ СОЧИНЕНИЙ\"*\"A=Пушкин, А. С.\"*\"V=SPEC\"",
       "Пушкин, А. С. Полное собрание сочинений : в 10 томах / А. С. Пушкин. – Ленинград : Наука, 1977–1979. – "
       "10 т. – Текст : непосредственный."},
      {"a volume of a multi-volume work", "\"T=ПОЛНОЕ СОБРАНИЕ СОЧИНЕНИЙ\"*\"A=Пушкин, А. С.\"*\"G=1977\"^\"V=SPEC\"",
       "Пушкин, А. С. Полное собрание сочинений : в 10 томах. Т. 1 / А. С. Пушкин. – Ленинград : Наука, 1977. – "
       "744 с. – Текст : непосредственный."},
  };
  std::vector<std::string> cite{"cite", "CAT"};
  std::string expected;
  for (const auto& c : kCases) {
    const MfnSet hits = Search(c.expression).second;
    ASSERT_FALSE(hits.empty()) << c.kind;
    const ClientRun one = Talum({"cite", "CAT", std::to_string(*hits.begin())});
    EXPECT_EQ(one.status, 0) << c.kind << ": " << one.err;
    EXPECT_EQ(one.out, std::string(c.reference) + "\n") << c.kind;
    cite.push_back(std::to_string(*hits.begin()));
    expected += std::string(c.reference) + "\n";
  }
  // Several at once, one a line in the order asked; a missing record is named.
  cite.push_back("999999");
  const ClientRun all = Talum(cite);
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(all.out, expected);
  EXPECT_NE(all.err.find("record 999999"), std::string::npos) << all.err;
}

// The reference-manager and MARCXML exports of the demo catalogue end to end.
TEST_F(DemoLibraryTest, ExportsMarcXmlAndMappedFormsFromTheServer) {
  const fs::path folder = *root_ / "exports";
  fs::create_directories(folder);
  const std::string bib = (folder / "list.bib").string();
  const ClientRun bibtex = Talum({"export", "CAT", "--query", "\"T=ДВЕНАДЦАТЬ СТУЛЬЕВ\"", "--bibtex", "-o", bib});
  ASSERT_EQ(bibtex.status, 0) << bibtex.err;
  std::ifstream in(bib);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("@book{Ilf1953-"), std::string::npos) << text;
  EXPECT_NE(text.find("author = {Ильф, И. and Петров, Е.}"), std::string::npos) << text;
  // A database without a mapping table: a clear refusal, nothing sent for records.
  const ClientRun none = Talum({"export", "ATHR", "--mfn", "1-2", "--ris", "-o", (folder / "a.ris").string()});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("EXPMAP.TAB"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace talum::testing
