// The format engine on the workstation side: format files through the resource
// cache, the fallback run on the server with command G.
#include <gtest/gtest.h>

#include "print_tagged_line.h"

#include "format/format_engine.h"
#include "net/blocking_transport.h"
#include "net/protocol.h"
#include "net/server_format_host.h"
#include "net/server_resources.h"
#include "records/record.h"
#include "script_server.h"

namespace talum {
namespace {

using testing::AnswerLines;
using testing::RequestParameters;
using testing::ScriptedPrompt;
using testing::ScriptServer;
using Lines = std::vector<std::string>;

// Fixture in which each member is built from the ones declared above it: scripted server, blocking
// transport, exchange engine, resource cache, format host, and finally the format engine that
// reaches the server only through the host. Reordering these declarations would hand a member a
// reference to one not yet constructed.
class ServerFormatHostTest : public ::testing::Test {
 protected:
  ServerFormatHostTest() {
    // Points the engine at the scripted server before any test sends. Tests that need a dead link
    // re-point it to a closed port.
    engine_.SetServer("127.0.0.1", server_.Port(), "R");
    RecNew(record_);
    // Element 1 carries the MFN, 12 here. It leads the stored line that the server fallback
    // receives, as "12#0".
    record_[1].tag = 12;
    // Field 200 with subfield a "Title"; the formats below print v200^a and expect "Title".
    RecInsertField(record_, 200, 0, "^aTitle");
  }

  // Splits every request the scripted server received into its parameter lines, in arrival order,
  // so tests can prove which exchanges happened and how often.
  std::vector<Lines> Parameters() const {
    std::vector<Lines> all;
    for (const std::string& request : server_.Requests()) all.push_back(RequestParameters(request));
    return all;
  }

  ScriptServer server_;
  ScriptedPrompt prompt_;
  BlockingTransport transport_{{2000, 5000}};
  ExchangeEngine engine_{transport_, prompt_, 5};
  ServerResources resources_{engine_, prompt_};
  ServerFormatHost host_{engine_, resources_};
  FormatEngine format_{host_};
  AnswerList record_;
  std::string output_;
};

TEST_F(ServerFormatHostTest, FilesComeThroughTheResourceCacheOnce) {
  // Bytes 31 and 30 end a line in the answer, so this file has two lines; the text form joins them
  // with CR LF after each line, trailing break included.
  server_.Add(AnswerLines({"v200^a,\x1F\x1E" "'!'"}));
  EXPECT_EQ(host_.GetServerText(10, "IBIS", "brief.pft"), "v200^a,\r\n'!'\r\n");
  // Same file in other letter case: served from the cache, since only one request is recorded,
  // with the first spelling.
  EXPECT_EQ(host_.GetServerText(10, "ibis", "BRIEF.PFT"), "v200^a,\r\n'!'\r\n");
  AnswerList lines;
  ASSERT_EQ(resources_.GetServerText(10, "Ibis", "Brief.pft", lines), kExchangeOk);  // the same cache
  EXPECT_EQ(lines, (AnswerList{{"v200^a,", 0}, {"'!'", 0}}));
  EXPECT_EQ(Parameters(), std::vector<Lines>{{"10.IBIS.brief.pft"}});
  EXPECT_EQ(host_.failed_exchanges(), 0);
}

// The dictionary look-ups of the external functions' next-number proposal.
TEST_F(ServerFormatHostTest, TermsAndPostings) {
  server_.Add(AnswerLines({"0", "1#IN=A3", "2#IN=A4"}));
  server_.Add(AnswerLines({"0", "5#1#2#3"}));
  AnswerList answer;
  EXPECT_EQ(host_.ReadTerms("IBIS", "IN=", 0, answer), kExchangeOk);
  // Each "number#term" line splits into the term as text and the number as tag; the leading "0"
  // stays as a line with tag 0.
  EXPECT_EQ(answer, (AnswerList{{"0", 0}, {"IN=A3", 1}, {"IN=A4", 2}}));
  EXPECT_EQ(host_.ReadPostings("IBIS", "IN=A3", 0, 0, answer), kExchangeOk);
  // From "5#1#2#3" only the text before the first '#' is kept, with tag 0.
  EXPECT_EQ(answer, (AnswerList{{"0", 0}, {"5", 0}}));
  // The postings request sends the two zero arguments and an empty parameter before the term.
  EXPECT_EQ(Parameters(), (std::vector<Lines>{{"IBIS", "IN=", "0"}, {"IBIS", "0", "0", "", "IN=A3"}}));
}

TEST_F(ServerFormatHostTest, NamedFormatAndItsInclusionAreFetchedOnceForManyRecords) {
  // The text between bytes 28 and 29 names a second format file, tail.pft, fetched as well; its
  // '.' follows "Title" in the output.
  server_.Add(AnswerLines({"v200^a,\x1C" "tail\x1D"}));
  server_.Add(AnswerLines({"'.'"}));
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(format_.FormatNamed(record_, "IBIS", "brief", output_), 0);
    EXPECT_EQ(output_, "Title.");
  }
  // Three records, two requests: after the first run both files come from the cache.
  EXPECT_EQ(Parameters(), (std::vector<Lines>{{"10.IBIS.brief.pft"}, {"10.IBIS.tail.pft"}}));
}

TEST_F(ServerFormatHostTest, ClearingTheCacheFetchesTheFormatAgain) {
  server_.Add(AnswerLines({"'old'"}));
  server_.Add(AnswerLines({"'new'"}));
  const uint64_t generation = host_.TextGeneration();
  ASSERT_EQ(format_.FormatNamed(record_, "IBIS", "x", output_), 0);
  EXPECT_EQ(output_, "old");
  resources_.ClearServerCache();
  // The generation changes on a cache clear, and the next FormatNamed fetches again, printing
  // "new" instead of "old".
  EXPECT_NE(host_.TextGeneration(), generation);
  ASSERT_EQ(format_.FormatNamed(record_, "IBIS", "x", output_), 0);
  EXPECT_EQ(output_, "new");
  EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(ServerFormatHostTest, FormatFromAFailedFetchIsNotKept) {
  // Kept so the live server can be restored after the closed port has been tried.
  const std::string port = server_.Port();
  engine_.SetServer("127.0.0.1", testing::ClosedPort(), "R");
  // A failed fetch still returns 0 with empty output, and nothing is cached: the retry below
  // fetches again and prints "Title".
  EXPECT_EQ(format_.FormatNamed(record_, "IBIS", "brief", output_), 0);
  EXPECT_EQ(output_, "");
  engine_.SetServer("127.0.0.1", port, "R");
  server_.Add(AnswerLines({"v200^a"}));
  ASSERT_EQ(format_.FormatNamed(record_, "IBIS", "brief", output_), 0);
  EXPECT_EQ(output_, "Title");
}

TEST_F(ServerFormatHostTest, FormatTheClientCannotRunGoesToTheServer) {
  server_.Add(AnswerLines({"0", "line one", "line two"}));
  ASSERT_EQ(format_.FormatText(record_, "IBIS", "!'a',ref(1,v200)", output_), 0);
  // The server's answer lines after the leading "0" are joined with CR LF, with no trailing break.
  EXPECT_EQ(output_, "line one\r\nline two");
  EXPECT_EQ(Parameters(), (std::vector<Lines>{{"IBIS", "!'a',ref(1,v200)", "-2",
                                               "12#0\x1F\x1E" "0#0\x1F\x1E" "200#^aTitle\x1F\x1E"}}));
}

TEST_F(ServerFormatHostTest, NamedFormatGoesToTheServerByName) {
  // The named format contains ref(...), so after fetching it the client sends "@linked" by name,
  // not its text; the second answer's "-140" comes back as the result code with empty output.
  server_.Add(AnswerLines({"ref(1,v200)"}));
  server_.Add(AnswerLines({"-140"}));
  EXPECT_EQ(format_.FormatNamed(record_, "IBIS", "linked", output_), -140);
  EXPECT_EQ(output_, "");
  EXPECT_EQ(Parameters().at(1).at(1), "@linked");
  EXPECT_EQ(host_.failed_exchanges(), 0);  // an error code is an answer
}

TEST_F(ServerFormatHostTest, FailedExchangesAreCounted) {
  engine_.SetServer("127.0.0.1", testing::ClosedPort(), "R");
  EXPECT_EQ(host_.GetServerText(10, "IBIS", "x.pft"), "");
  // A failed text fetch returns "" and counts one failed exchange.
  EXPECT_EQ(host_.failed_exchanges(), 1);
  AnswerList answer;
  EXPECT_EQ(host_.FormatVirtualRecord("IBIS", "!v1", record_, answer), kExchangeFailed);
  EXPECT_EQ(host_.failed_exchanges(), 2);
  // A record that cannot be sent is no failure of the link: nothing was tried.
  RecInsertField(record_, 300, 0, "two\nlines");
  // The newline in field 300 makes the record unsendable, so the counter stays at 2.
  EXPECT_EQ(host_.FormatVirtualRecord("IBIS", "!v1", record_, answer), kExchangeFailed);
  EXPECT_EQ(host_.failed_exchanges(), 2);
}

}  // namespace
}  // namespace talum
