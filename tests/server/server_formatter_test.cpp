// The format engine of the server: format texts as the clients send them, and the
// external functions reading the server's own dictionary.

#include "server/server_formatter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace talum {
namespace {
namespace fs = std::filesystem;

// A dictionary of used inventory numbers, and record 7.
class FakeRecords : public RecordSource {
 public:
  void ReadRecord(std::string_view, int32_t mfn, AnswerList& record) override {
    record.clear();
    if (mfn == 7) record = {{"0", 0}, {"0", 7}, {"1", 0}, {"Referenced", 200}};
  }
  int32_t FirstPosting(std::string_view, std::string_view term) override { return term == "IN=5" ? 7 : 0; }
  void ReadTerms(std::string_view, std::string_view start, int, AnswerList& answer) override {
    answer = {{"0", 0}};
    for (const char* term : {"IN=3", "IN=5", "T=X"}) {
      if (term >= start) answer.push_back({term, 1});
    }
  }
  void ReadPostings(std::string_view, std::string_view, int, int first, AnswerList& answer) override {
    answer = {{"1", 0}, {first == 0 ? "7" : "7#910#1#1", 7}};
  }
};

class ServerFormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("talum_server_formatter_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "db/IBIS");
    // Format files are single-byte text: "Ж" is byte C6 there.
    std::ofstream(root_ / "db/IBIS/title.pft", std::ios::binary) << "'\xC6 ',v200";
    folder_ = std::make_unique<DataFolder>(root_);
    formatter_ = std::make_unique<ServerFormatter>(*folder_);
    formatter_->SetRecordSource(&records_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void WriteFile(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }

  // A format run by `formatter` (a request of one run by default).
  std::string Format(std::string_view format, RecordFormatter* formatter = nullptr) {
    std::string out;
    const AnswerList rec{{"0", 0}, {"0", 1}, {"1", 0}, {"Title", 200}};
    if (!formatter) formatter = formatter_.get();
    EXPECT_EQ(formatter->Format("IBIS", rec, format, out), 0) << format;
    return out;
  }

  fs::path root_;
  FakeRecords records_;
  std::unique_ptr<DataFolder> folder_;
  std::unique_ptr<ServerFormatter> formatter_;
};

TEST_F(ServerFormatterTest, FormatTextsOfEveryForm) {
  // "!" marks a text in UTF-8, as a client sends a format it could not run itself;
  // without it the text is single-byte, as in a format file.
  EXPECT_EQ(Format("!'Ж ',v200"), "Ж Title");
  EXPECT_EQ(Format("'\xC6 ',v200"), "Ж Title");
  EXPECT_EQ(Format("@title"), "Ж Title");
  EXPECT_EQ(Format("!ref(7, v200)"), "Referenced");
}

TEST_F(ServerFormatterTest, ExternalFunctionsReadTheServersDictionary) {
  // The numbers in use are 3 and 5: from 5 on, 3 is reported with the next free one.
  EXPECT_EQ(Format("&uf('+XIN=#5')"), "3@6");
  // No term from the prefix on: the pattern.
  EXPECT_EQ(Format("&uf('+XZZ=#1#P-1')"), "P-1");
  EXPECT_EQ(Format("&uf('+9V'),'|',&uf('Q!ABC')"), "64|!abc");
  EXPECT_EQ(Format("&uf('+0')"), "0\r\n1#0\r\n0#1\r\n200#Title");
}

// A file edited on disk between two requests is read again by the next one, even
// though the engine that ran the first request keeps its menus and prepared formats.
TEST_F(ServerFormatterTest, FilesEditedBetweenRequestsAreReadAgain) {
  struct Case {
    const char* file;
    const char* before;  // nullptr: the file is missing at first
    const char* after;
    const char* format;
    const char* shown_before;
    const char* shown_after;
  };
  const Case cases[] = {
      {"names.mnu", "A\r\nOld\r\n*****\r\n", "A\r\nRenamed\r\n*****\r\n", "&uf('Knames.mnu|A')", "Old",
       "Renamed"},
      {"title.pft", "'old'", "'new text'", "@title", "old", "new text"},
      {"notes.txt", nullptr, "Notes", "&uf('+9C10,,notes.txt')", "", "Notes"},
  };
  for (const Case& c : cases) {
    if (c.before) WriteFile(std::string("db/IBIS/") + c.file, c.before);
    EXPECT_EQ(Format(c.format), c.shown_before) << c.file;
    WriteFile(std::string("db/IBIS/") + c.file, c.after);
    EXPECT_EQ(Format(c.format), c.shown_after) << c.file;
    // Unchanged, it is served from the engine's own copy.
    EXPECT_EQ(Format(c.format), c.shown_after) << c.file;
  }
}

// What formats leave behind (global variables, the counter of key S) is shared
// by the runs of one request and gone in the next.
TEST_F(ServerFormatterTest, RunStateLastsOneRequest) {
  struct Case {
    const char* write;
    const char* read;
    const char* within;
    const char* next;
  };
  const Case cases[] = {
      {"&uf('+7W1#kept')", "&uf('+7R1')", "kept", ""},
      {"&uf('+1W2#kept')", "&uf('+1R2')", "kept", ""},
      {"&uf('S5')", "&uf('S1A')", "6", "1"},
  };
  for (const Case& c : cases) {
    {
      const auto request = formatter_->BeginRequest();
      ASSERT_NE(request, nullptr);
      Format(c.write, request.get());
      EXPECT_EQ(Format(c.read, request.get()), c.within) << c.write;
    }
    EXPECT_EQ(Format(c.read), c.next) << c.write;
  }
}

// The bare format "@": each record in the format the database's selection table
// gives for its kind (field 920, or a format computing it), nothing when no line
// matches, the database's own format without a table; an edited table counts at
// the next request.
TEST_F(ServerFormatterTest, TheFormatChosenPerRecordByTheSelectionTable) {
  WriteFile("db/IBIS/book.pft", "'<b>',v200,'</b>'");
  WriteFile("db/IBIS/journal.pft", "'{\\b ',v200,'}'");
  WriteFile("db/IBIS/IBIS.pft", "'own ',v200");
  WriteFile("db/IBIS/kind.pft", "v920");
  WriteFile("db/IBIS/pft.opt", "920\r\n4\r\nPAZK book\r\nJ+++ JOURNAL\r\n*****\r\n");
  WriteFile("db/IBIS/computed.opt", "@kind\r\n4\r\nj+++ book\r\n");
  const auto chosen = [&](const char* kind, const char* table) {
    AnswerList rec{{"0", 0}, {"0", 1}, {"1", 0}, {"Title", 200}};
    if (*kind) rec.push_back({kind, 920});
    std::string out = "stale";
    EXPECT_EQ(formatter_->FormatChosen("IBIS", rec, table, out), 0) << kind << " " << table;
    return out;
  };
  const struct {
    const char* kind;
    const char* table;
    const char* text;
  } cases[] = {
      {"PAZK", "pft.opt", "<b>Title</b>"},
      {"J", "pft.opt", "{\\b Title}"},
      {"JX", "pft.opt", "{\\b Title}"},   // "+" stands for any character
      {"JXXXX", "pft.opt", "{\\b Title}"},  // cut to the width, JXXX matches
      {"SPEC", "pft.opt", ""},           // no line for it
      {"", "pft.opt", ""},
      {"J", "computed.opt", "<b>Title</b>"},  // the value computed, letter case ignored
      {"J", "none.opt", "own Title"},         // no table: the database's format
  };
  for (const auto& c : cases) EXPECT_EQ(chosen(c.kind, c.table), c.text) << c.kind << " " << c.table;

  WriteFile("db/IBIS/pft.opt", "920\r\n4\r\nSPEC book\r\n");
  EXPECT_EQ(chosen("SPEC", "pft.opt"), "<b>Title</b>");
}

}  // namespace
}  // namespace talum
