// Server files through the cache, the group fetch, menus, format files, and the
// registration flow.
#include <gtest/gtest.h>

#include "print_tagged_line.h"

#include <filesystem>
#include <fstream>

#include "net/blocking_transport.h"
#include "net/protocol.h"
#include "net/server_resources.h"
#include "net/session.h"
#include "records/menu.h"
#include "script_server.h"

namespace talum {
namespace {

using testing::AnswerLines;
using testing::AnswerSpec;
using testing::RequestParameters;
using testing::ScriptedPrompt;
using testing::ScriptServer;
using Lines = std::vector<std::string>;

// The engine, the resource layer and the prompt all share one scripted server, so each test
// scripts its replies in the order the code under test connects.
class ResourcesTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so server_ and engine_ already exist here, and every
  // test starts with the engine pointed at the scripted port.
  ResourcesTest() { engine_.SetServer("127.0.0.1", server_.Port(), "R"); }

  ScriptServer server_;
  ScriptedPrompt prompt_;
  BlockingTransport transport_{{2000, 5000}};
  // transport_ and prompt_ are declared before engine_, and engine_ before resources_, so each one
  // is constructed before it is passed to the next.
  ExchangeEngine engine_{transport_, prompt_, 5};
  ServerResources resources_{engine_, prompt_};
  AnswerList lines_;
};

// The second call differs only in letter case, and a single recorded request shows that the cached
// text is served and split into the same two lines again.
TEST_F(ResourcesTest, FileIsFetchedOnceWhateverTheLetterCase) {
  server_.Add(AnswerLines({"a\x1F\x1E" "b"}));
  ASSERT_EQ(resources_.GetServerText(10, "ibis", "x.mnu", lines_), kExchangeOk);
  EXPECT_EQ(lines_, (AnswerList{{"a", 0}, {"b", 0}}));
  ASSERT_EQ(resources_.GetServerText(10, "IBIS", "X.MNU", lines_), kExchangeOk);
  EXPECT_EQ(lines_, (AnswerList{{"a", 0}, {"b", 0}}));
  EXPECT_EQ(server_.Requests().size(), 1u);
}

// An empty result still counts as fetched: the second call must clear the stale line the test put
// in, without contacting the server.
TEST_F(ResourcesTest, EmptyFileIsCachedAndGivesNoLines) {
  server_.Add(AnswerLines({""}));
  EXPECT_EQ(resources_.GetServerText(0, "", "none.txt", lines_), kExchangeOk);
  EXPECT_TRUE(lines_.empty());
  lines_ = {{"stale", 0}};
  EXPECT_EQ(resources_.GetServerText(0, "", "none.txt", lines_), kExchangeOk);
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(ResourcesTest, FailedFetchAsksAndARetryIsCachedUnderItsKey) {
  AnswerSpec truncated;
  truncated.results = {"x"};
  truncated.length_delta = 2;
  // Seven requests in all, with the good answer last, means all six truncated answers were used
  // before the resource-level retry.
  for (int i = 0; i < 6; ++i) server_.Add(testing::Answer(truncated));
  server_.Add(AnswerLines({"good"}));
  prompt_.answers = {false, true};  // engine: no more tries; resource: try again
  // The workstation ends only after the current handler; until then the server stays known.
  struct KeepServer : ExchangeObserver {
    ExchangeEngine* engine;
    std::string port;
    void TerminationRequested() override { engine->SetServer("127.0.0.1", port, "R"); }
  } keep;
  keep.engine = &engine_;
  keep.port = server_.Port();
  engine_.SetObserver(&keep);
  ASSERT_EQ(resources_.GetServerText(10, "IBIS", "f.pft", lines_), kExchangeOk);
  EXPECT_EQ(lines_, (AnswerList{{"good", 0}}));
  ASSERT_EQ(prompt_.questions.size(), 2u);
  // The second question comes from the resource layer and carries the failure code.
  EXPECT_EQ(prompt_.questions[1], "Ошибка при получении ресурса (-1112). Повторить?");
  // The request count stays at 7, which shows that the retried text was cached under the
  // case-insensitive key.
  EXPECT_EQ(resources_.GetServerText(10, "ibis", "F.PFT", lines_), kExchangeOk);
  EXPECT_EQ(server_.Requests().size(), 7u);
}

TEST_F(ResourcesTest, DeclinedResourceRetryGivesEmptyList) {
  AnswerSpec truncated;
  truncated.results = {"x"};
  truncated.length_delta = 2;
  for (int i = 0; i < 6; ++i) server_.Add(testing::Answer(truncated));
  prompt_.answers = {false, false};
  // With both questions declined, the fetch fails and clears the list.
  EXPECT_EQ(resources_.GetServerText(10, "IBIS", "f.pft", lines_), kExchangeFailed);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(ResourcesTest, BinaryFilesAreCachedApartFromTexts) {
  AnswerSpec spec;
  spec.results = {"0"};
  spec.has_binary = true;
  spec.binary = "GIF89a";
  server_.Add(testing::Answer(spec));
  server_.Add(AnswerLines({"text"}));
  AnswerList answer;
  const std::string* bytes = nullptr;
  // On success, `bytes` points at the fetched binary part without its marker.
  ASSERT_EQ(resources_.GetServerBinary(10, "IBIS", "p.gif", answer, bytes), kExchangeOk);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(*bytes, "GIF89a");
  ASSERT_EQ(resources_.GetServerBinary(10, "ibis", "P.GIF", answer, bytes), kExchangeOk);
  EXPECT_EQ(*bytes, "GIF89a");
  ASSERT_EQ(resources_.GetServerText(10, "IBIS", "p.gif", lines_), kExchangeOk);  // another kind
  EXPECT_EQ(lines_, (AnswerList{{"text", 0}}));
  // Four calls but only two requests: the binary cache and the text cache are separate, and each
  // serves its own repeat.
  EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(ResourcesTest, GroupFetchPairsCachedThenFetchedAndDropsEmptyTexts) {
  server_.Add(AnswerLines({"a"}));
  ASSERT_EQ(resources_.GetServerText(0, "", "a.ini", lines_), kExchangeOk);
  server_.Add(AnswerLines({"b1\x1F\x1E" "b2", "", "c"}));
  // Worked case: A.INI is already cached, so only B.TXT, EMPTY and C are requested (upper-cased).
  // EMPTY's answer is empty, so it is dropped from both lists, and the cached pair comes first.
  AnswerList specs{{"10.IBIS.b.txt", 0}, {"0..A.INI", 0}, {"10.IBIS.empty", 0}, {"10.IBIS.c", 0}};
  AnswerList texts;
  ASSERT_EQ(resources_.GetServerTexts(specs, texts), kExchangeOk);
  EXPECT_EQ(RequestParameters(server_.Requests().back()),
            (Lines{"10.IBIS.B.TXT", "10.IBIS.EMPTY", "10.IBIS.C"}));
  EXPECT_EQ(specs, (AnswerList{{"0..A.INI", 0}, {"10.IBIS.B.TXT", 0}, {"10.IBIS.C", 0}}));
  // The cached text comes back in its stored joined form, not as the single line "a".
  EXPECT_EQ(texts, (AnswerList{{"a\x1F\x1E", 0}, {"b1\x1F\x1E" "b2", 0}, {"c", 0}}));
  // All of them are cached now.
  ASSERT_EQ(resources_.GetServerText(10, "IBIS", "b.txt", lines_), kExchangeOk);
  EXPECT_EQ(lines_, (AnswerList{{"b1", 0}, {"b2", 0}}));
  EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(ResourcesTest, GroupAnswerWithWrongCountDropsMissingFilesSilently) {
  server_.Add(AnswerLines({"only one"}));
  AnswerList specs{{"0..x", 0}, {"0..y", 0}};
  AnswerList texts;
  // One answer line for two files keeps neither pair, and no notice is shown because the exchange
  // itself succeeded.
  EXPECT_EQ(resources_.GetServerTexts(specs, texts), kExchangeOk);
  EXPECT_TRUE(specs.empty());
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(prompt_.notices.empty());

  // A refused connection makes the exchange itself fail, and that is reported once as a notice.
  engine_.SetServer("127.0.0.1", testing::ClosedPort(), "R");
  specs = {{"0..x", 0}};
  EXPECT_EQ(resources_.GetServerTexts(specs, texts), kExchangeFailed);
  EXPECT_EQ(prompt_.notices, Lines{"Ошибка при групповом получении ресурсов"});
}

TEST(MenuTest, SevenLineMenuHasTwoEntriesAndTheSecondShowsItsCode) {
  // Lines are read as code and shown-text pairs: "*****" ends the menu, so c/C is ignored, and the
  // empty shown text of b falls back to its code.
  const AnswerList lines{{"a", 0}, {"Alpha", 0}, {"b", 0}, {"", 0}, {"*****", 0}, {"c", 0}, {"C", 0}};
  const std::vector<MenuEntry> menu = ReadMenu(lines);
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].Shown(), "Alpha");
  EXPECT_EQ(menu[1].Shown(), "b");
  // "A" finds the entry with code "a", while "c" after the end line was never read.
  EXPECT_EQ(FindMenuEntry(menu, "A"), &menu[0]);
  EXPECT_EQ(FindMenuEntry(menu, "c"), nullptr);
  // With the flag set, the marker in the third line leaves only the first pair as an entry.
  EXPECT_EQ(ReadMenu({{"a", 0}, {"A", 0}, {"\x1A", 0}, {"b", 0}, {"B", 0}}, true).size(), 1u);
  EXPECT_EQ(ReadMenu({{"a", 0}, {"A", 0}, {"b", 0}}).size(), 1u);  // an odd line is no entry
}

// One row per return code: the expected step and problem, and whether the client then sends the
// unregister request.
struct LoginCase {
  const char* code;
  LoginStep step;
  LoginProblem problem;
  bool unregisters;
};

class LoginTest : public ResourcesTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginTest, ReturnCodes) {
  const LoginCase& c = GetParam();
  // The line after the code is skipped and the rest forms the profile; the second reply answers an
  // unregister if one is sent.
  server_.Add(AnswerLines({c.code, "skip", "[MAIN]", "A=1"}));
  server_.Add(AnswerLines({"0"}));
  const LoginOutcome outcome = LogIn(engine_, "127.0.0.1", server_.Port(), "R", "reader", "pw");
  EXPECT_EQ(outcome.step, c.step);
  EXPECT_EQ(outcome.problem, c.problem);
  const auto requests = server_.Requests();
  // Only "-1" sends the unregister; "x" reports the same problem but sends nothing more.
  ASSERT_EQ(requests.size(), c.unregisters ? 2u : 1u);
  if (c.unregisters) {
    EXPECT_EQ(RequestParameters(requests[1]), Lines{"reader"});
  }
  if (c.step == LoginStep::kRegistered) {
    EXPECT_EQ(outcome.profile, "[MAIN]\r\nA=1\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, LoginTest,
                         ::testing::Values(LoginCase{"0", LoginStep::kRegistered, LoginProblem::kNone, false},
                                           LoginCase{"-3338", LoginStep::kFailed, LoginProblem::kClientLimit, false},
                                           LoginCase{"-3336", LoginStep::kFailed, LoginProblem::kAccessDenied, false},
                                           LoginCase{"-3333", LoginStep::kStayOpen, LoginProblem::kUserUnknown, false},
                                           LoginCase{"-1", LoginStep::kStayOpen, LoginProblem::kRegistrationFailed, true},
                                           LoginCase{"x", LoginStep::kStayOpen, LoginProblem::kRegistrationFailed, false}));

TEST_F(ResourcesTest, EmptyUserNameDoesNothingAndLogOutCleansTheWorkFolder) {
  // An empty user name returns before any connection is made.
  EXPECT_EQ(LogIn(engine_, "127.0.0.1", server_.Port(), "R", "", "pw").step, LoginStep::kIgnored);
  EXPECT_TRUE(server_.Requests().empty());

  // The process id keeps test processes running in parallel from sharing a folder.
  const auto folder = std::filesystem::temp_directory_path() / ("talum_net_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"@TALUM_10_IBIS_a.gif", "@TALUM_x", "keep.txt"}) std::ofstream(folder / name) << "x";
  server_.Add(AnswerLines({"0"}));
  EXPECT_EQ(LogOut(engine_, true, "reader", folder.string()), kExchangeOk);
  EXPECT_EQ(RequestParameters(server_.Requests().at(0)), Lines{"reader"});
  // LogOut removes the @TALUM_x file but leaves keep.txt, after sending the user name as its only
  // parameter.
  EXPECT_TRUE(std::filesystem::exists(folder / "keep.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "@TALUM_x"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace talum
