// talum export against the scripted server: the requests, the file, the closing
// lines and the exit status.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_command.h"
#include "cli_run.h"
#include "net/protocol.h"
#include "records/record.h"
#include "script_server.h"

namespace talum {
namespace {

namespace fs = std::filesystem;
using testing::AnswerLines;
using testing::RequestLines;
using testing::RequestParameters;
using testing::ScriptServer;
using Lines = std::vector<std::string>;

// "MFN#record" as the server answers the export format.
std::string RecordLine(int32_t mfn, std::initializer_list<TaggedLine> fields) {
  // Starts from RecNew's record, writes mfn into the tag of its second entry and appends the given
  // fields. RecordLine(5, …) therefore yields "5#" followed by the stored line of that record.
  AnswerList record;
  RecNew(record);
  record[1].tag = mfn;
  record.insert(record.end(), fields);
  return std::to_string(mfn) + "#" + RecToStoredLine(record);
}

class ExportCommandTest : public ::testing::Test {
 protected:
  // The process id and the test name keep the output file apart from those of parallel runs and of
  // other tests.
  ExportCommandTest()
      : file_(fs::temp_directory_path() / ("talum-export-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
  ~ExportCommandTest() override { fs::remove(file_); }

  // With connect false the arguments stay exactly as given, which the usage cases need. Otherwise
  // the user, the password, -o with the test's file and the scripted server's port are appended.
  // "export" is always put first.
  testing::CliResult Run(Lines args, bool connect = true) {
    if (connect) {
      for (const char* option : {"--user", "reader", "--password", "pw", "-o"}) args.push_back(option);
      args.push_back(file_.string());
      args.push_back("--port");
      args.push_back(server_.Port());
    }
    args.insert(args.begin(), "export");
    return testing::RunCli(args);
  }

  // Registration (with the profile's lines), the command's answers, unregistration.
  void Script(std::vector<Lines> answers, Lines profile = {"[MAIN]"}) {
    // The profile lines travel in the registration answer after "0" and "skip", so each test can
    // vary the profile the command sees.
    profile.insert(profile.begin(), {"0", "skip"});
    server_.Add(AnswerLines(std::move(profile)));
    for (Lines& answer : answers) server_.Add(AnswerLines(std::move(answer)));
    server_.Add(AnswerLines({"0"}));
  }

  std::string Letters() const {
    std::string letters;
    // at(1) throws on a request with fewer than two lines, so a malformed request fails the test
    // instead of adding nothing.
    for (const std::string& request : server_.Requests()) letters += RequestLines(request).at(1);
    return letters;
  }

  std::string File() const {
    // The file is read in binary mode so that the \r\n line ends and the raw code-page bytes are
    // compared exactly.
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ScriptServer server_;
  fs::path file_;
};

TEST_F(ExportCommandTest, BadArgumentsAreOneLineAndStatusTwo) {
  struct Case {
    Lines args;
    std::string complaint;
  };
  const Case cases[] = {
      {{}, "needs one DB"},
      {{"CAT", "--text", "-o", "f"}, "give one of --query, --mfn and --mfns"},
      {{"CAT", "--query", "q", "--mfn", "1-2", "--text", "-o", "f"}, "give one of --query"},
      {{"CAT", "--query", "q", "-o", "f"}, "give one of --iso, --text, --marcxml, --ris, --bibtex and --csv"},
      {{"CAT", "--query", "q", "--iso", "--text", "-o", "f"}, "give one of --iso, --text, --marcxml, --ris, --bibtex and --csv"},
      {{"CAT", "--query", "q", "--bibtex", "--csv", "-o", "f"}, "give one of --iso, --text, --marcxml, --ris, --bibtex and --csv"},
      {{"CAT", "--query", "q", "--iso"}, "needs -o FILE"},
      {{"CAT", "--query", "q", "--iso", "-o", "f", "--coding", "koi8"}, "--coding takes utf8, windows or dos"},
      {{"CAT", "--query", "q", "--iso", "-o", "f", "--field-delimiter", "256"}, "--field-delimiter takes a byte"},
      {{"CAT", "--query", "q", "--iso", "-o", "f", "--record-delimiter", "x"}, "--record-delimiter takes a byte"},
      {{"CAT", "--mfn", "0-5", "--iso", "-o", "f"}, "--mfn takes FROM-TO"},
      {{"CAT", "--mfn", "3-x", "--iso", "-o", "f"}, "--mfn takes FROM-TO"},
      {{"CAT", "--mfns", "1,x", "--iso", "-o", "f"}, "--mfns takes MFNs"},
      {{"CAT", "--query", "q", "--iso", "-o", "f", "--bogus"}, "unknown option --bogus"},
  };
  // Each bad case must fail before connecting: status kExitUsage, a single line that starts with
  // "talum export: " and the complaint. The check after the loop confirms that no case reached the
  // server.
  for (const Case& c : cases) {
    const testing::CliResult o = Run(c.args, false);
    EXPECT_EQ(o.status, kExitUsage) << c.complaint;
    EXPECT_TRUE(o.err.starts_with("talum export: " + c.complaint)) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ExportCommandTest, HelpNamesEveryOption) {
  const testing::CliResult o = Run({"--help"}, false);
  EXPECT_EQ(o.status, kExitOk);
  for (const char* option : {"--query", "--mfn ", "--mfns", "--iso", "--text", "--fst", "--coding",
                             "--field-delimiter", "--record-delimiter", "--strict", "-o FILE", "--host"}) {
    EXPECT_NE(o.out.find(option), std::string::npos) << option;
  }
}

TEST_F(ExportCommandTest, SearchResultToTheTextForm) {
  // One search answer: "0", the hit count 2, then the two records.
  Script({{"0", "2", RecordLine(5, {{"^aTitle", 200}, {"Author", 700}}), RecordLine(9, {{"Ёж", 200}})}});
  const testing::CliResult o = Run({"CAT", "--query", "\"K=A$\"", "--text", "--coding", "windows"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, "2 records written to " + file_.string() + "\n");
  EXPECT_EQ(o.err, "");
  // Each record ends in "*****", with \r\n line ends. With --coding windows, the two-letter title
  // of MFN 9 comes out as the two single bytes A8 E6.
  EXPECT_EQ(File(), "#200: ^aTitle\r\n#700: Author\r\n*****\r\n#200: \xA8\xE6\r\n*****\r\n");
  EXPECT_EQ(Letters(), "AKB");
  // The search asks for a portion of 1000 hits starting at hit 1.
  EXPECT_EQ(RequestParameters(server_.Requests()[1]),
            (Lines{"CAT", "\"K=A$\"", "1000", "1", "mpl,&ZUDUDA('+0')"}));
}

TEST_F(ExportCommandTest, CutRecordsAreNamedAndStrictRefusesThem) {
  const Lines answer{"0", "3", RecordLine(1, {{"a", 200}}), RecordLine(2, {{std::string(12000, 'x'), 330}}),
                     RecordLine(3, {{"b", 200}})};
  Script({answer});
  // The range 1-3 goes out as the three MFNs 1, 2 and 3 in a single request.
  testing::CliResult o = Run({"CAT", "--mfns", "1-3", "--iso"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, "3 records written to " + file_.string() + "\n");
  EXPECT_NE(o.err.find("1 record cut to the ISO 2709 limits"), std::string::npos) << o.err;
  EXPECT_TRUE(o.err.ends_with(": MFN 2\n")) << o.err;
  EXPECT_EQ(RequestParameters(server_.Requests()[1]),
            (Lines{"CAT", "mpl,&ZUDUDA('+0')", "2", "1", "2", "3"}));
  // The size of the file with all three records, for comparison with the strict run.
  const size_t loose = File().size();

  // The script is added again because the first run consumed its answers.
  Script({answer});
  o = Run({"CAT", "--mfns", "1-3", "--iso", "--strict"});
  EXPECT_EQ(o.status, kExitErrors);
  EXPECT_EQ(o.out, "2 records written to " + file_.string() + "\n");
  EXPECT_NE(o.err.find("1 record not written (--strict)"), std::string::npos) << o.err;
  EXPECT_TRUE(o.err.ends_with(": MFN 2\n")) << o.err;
  // Under --strict, only MFN 2 is left out, so the file shrinks by exactly that record's bytes.
  // The sum is 10037, below the 12000 bytes of its field, which shows the record had been cut.
  EXPECT_EQ(File().size(), loose - (24 + 12 + 1 + 9999 + 1));
}

TEST_F(ExportCommandTest, MfnRangeIsCappedAtTheHighestMfn) {
  // The first answer, 4, makes the highest MFN 3, as the message below confirms. The open range
  // "2-" therefore becomes MFNs 2 and 3.
  Script({{"4"}, {"0", RecordLine(2, {{"a", 1}}), RecordLine(3, {{"b", 1}})}});
  testing::CliResult o = Run({"CAT", "--mfn", "2-", "--text"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(Letters(), "AOGB");
  EXPECT_EQ(RequestParameters(server_.Requests()[2]), (Lines{"CAT", "mpl,&ZUDUDA('+0')", "0", "2", "3"}));

  // A range past the highest MFN writes nothing, not even an empty file.
  fs::remove(file_);
  Script({{"4"}});
  o = Run({"CAT", "--mfn", "5-9", "--text"});
  EXPECT_EQ(o.status, kExitUsage);
  EXPECT_EQ(o.err, "talum export: no records in the range (the highest MFN of CAT is 3)\n");
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(ExportCommandTest, MarcTableFromTheServer) {
  // Two table lines, each ended by bytes 31 and 30. The second line supplies the leader data.
  const std::string table = "245 0 '10^a'v200^a\x1F\x1E" "999 0 'nam a i '\x1F\x1E";
  Script({{table}, {"0", "1", RecordLine(7, {{"^aTitle", 200}})}});
  // Field delimiter 35 is asked for, but the MARC table makes the export use the MARC delimiters.
  const testing::CliResult o = Run({"CAT", "--query", "q", "--iso", "--fst", "MARC", "--field-delimiter", "35"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(Letters(), "ALKB");
  // The directory entry "245001000000" gives the field length 10 ("10", byte 31, "aTitle", byte
  // 30). The base address 37 is the 24-byte leader plus 12 for the entry plus 1 terminator. 37 +
  // 10 + the final byte 29 gives the record length 48.
  EXPECT_EQ(RequestParameters(server_.Requests()[1]), (Lines{"10.CAT.MARC.FST"}));
  // The leader data, byte 31 for "^", and the delimiters of MARC whatever was asked.
  EXPECT_EQ(File(), std::string("00048nam a2200037 i 450 ") + "245001000000\x1E" + "10\x1F" "aTitle\x1E\x1D");
}

TEST_F(ExportCommandTest, TheProfileNamesTheMarcTables) {
  struct Case {
    Lines profile;
    std::string fst;
    bool marc;
  };
  // A table counts as MARC only when the [MAIN] section's PRMARCFORMAT list names it, matched
  // without regard to case. Without the list, MARC alone qualifies. An empty list names none, and
  // the key in another section is ignored.
  const Case cases[] = {
      {{"[MAIN]"}, "MARC", true},  // no list: "MARC"
      {{"[MAIN]"}, "FULL", false},
      {{"[MAIN]", "PRMARCFORMAT=USMARC,UNIMARC"}, "unimarc", true},
      {{"[MAIN]", "PRMARCFORMAT=USMARC,UNIMARC"}, "FULL", false},
      {{"[MAIN]", "PRMARCFORMAT="}, "MARC", false},  // an empty list names none
      {{"[main]", "prmarcformat=RUSMARC"}, "RUSMARC", true},
      {{"[READER]", "PRMARCFORMAT=RUSMARC"}, "RUSMARC", false},  // another section
  };
  for (const Case& c : cases) {
    // The scripted answers are consumed on each pass, so every case scripts its own table and
    // search answer.
    Script({{"200 0 v200"}, {"0", "1", RecordLine(7, {{"^aTitle", 200}})}}, c.profile);
    const testing::CliResult o = Run({"CAT", "--query", "q", "--text", "--fst", c.fst});
    EXPECT_EQ(o.status, kExitOk) << o.err;
    // A MARC export writes byte 31 for "^".
    EXPECT_EQ(File(), c.marc ? "#200: \x1F" "aTitle\r\n*****\r\n" : "#200: ^aTitle\r\n*****\r\n")
        << c.profile.back() << " " << c.fst;
  }
}

TEST_F(ExportCommandTest, MissingTableWritesNothing) {
  // A table answer made of one empty line counts as missing. The command then stops with a usage
  // status before the file is created.
  Script({{""}});
  const testing::CliResult o = Run({"CAT", "--query", "q", "--iso", "--fst", "NOSUCH"});
  EXPECT_EQ(o.status, kExitUsage);
  EXPECT_EQ(o.err, "talum export: the table NOSUCH.FST of CAT is missing or holds no lines\n");
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(ExportCommandTest, FailureInTheMiddleKeepsWhatWasWritten) {
  // Portions of 1000: the second request fails.
  Lines first{"0", "1500"};
  // The first answer reports 1500 hits but carries the first portion of 1000 records, so a second
  // request for hit 1001 onward follows, and the server refuses it with -3.
  for (int mfn = 1; mfn <= 1000; ++mfn) first.push_back(RecordLine(mfn, {{"r", 1}}));
  Script({first, {"-3"}});
  const testing::CliResult o = Run({"CAT", "--query", "q", "--text"});
  EXPECT_EQ(o.status, kExitErrors);
  EXPECT_EQ(o.out, "1000 records written to " + file_.string() + "\n");
  EXPECT_EQ(o.err,
            "talum export: the request for hits 1001 on failed (the server answered -3: no such database); the file holds the "
            "records written before it\n");
  // Each kept record is "#1: r\r\n*****\r\n", 14 bytes, so the file holds 14000 bytes.
  EXPECT_EQ(File().size(), 1000 * std::string("#1: r\r\n*****\r\n").size());
}

}  // namespace
}  // namespace talum
