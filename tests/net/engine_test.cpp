// The exchange engine against a scripted server: request bytes, sequence numbers,
// answer checks, retries and the busy state.
#include <gtest/gtest.h>

#include "print_tagged_line.h"

#include <optional>

#include "net/blocking_transport.h"
#include "net/commands.h"
#include "net/exchange_engine.h"
#include "net/protocol.h"
#include "script_server.h"

namespace talum {
namespace {

using testing::AnswerLines;
using testing::AnswerSpec;
using testing::RequestLines;
using testing::ScriptedPrompt;
using testing::ScriptServer;

// Written as the client line of each request body. A reply whose client line differs is not ours.
constexpr int kClientId = 4242;

// The plain framing: the count of what follows the first line feed, the letter, the body.
std::string Framed(char letter, const std::string& body) {
  // The count adds 2 for the letter and its LF: a 4-byte body gives "6\nX\n" plus the body.
  return std::to_string(body.size() + 2) + "\n" + letter + "\n" + body;
}

// A transport of either kind that sends to the test server whatever port the
// engine holds, so that port "80" can be tried on loopback.
class RedirectTransport : public Transport {
 public:
  RedirectTransport(TransportKind kind, std::string port) : kind_(kind), port_(std::move(port)) {}
  TransportKind Kind() const override { return kind_; }
  AttemptEnd Run(const TransportRequest& request, AnswerBuffer& answer) override {
    return inner_.Run({request.host, port_, request.packet}, answer);
  }

 private:
  TransportKind kind_;
  std::string port_;
  BlockingTransport inner_{{2000, 5000}};
};

class EngineTest : public ::testing::Test {
 protected:
  // Answers come from the script server in the order they were added.
  EngineTest() { engine_.SetServer("127.0.0.1", server_.Port(), "R"); }

  ScriptServer server_;
  ScriptedPrompt prompt_;
  BlockingTransport transport_{{2000, 5000}};
  ExchangeEngine engine_{transport_, prompt_, kClientId};
  AnswerList answer_;
};

TEST_F(EngineTest, RegistrationGoesOutWithSequenceOneAndExactBytes) {
  server_.Add(AnswerLines({"0"}));
  server_.Add(AnswerLines({"0", "skipped", "[MAIN]", "Workdir=/tmp"}));
  server_.Add(AnswerLines({"0"}));
  ASSERT_EQ(NoOperation(engine_, answer_), kExchangeOk);  // an early request: sequence 1
  ASSERT_EQ(ConnectAndRegister(engine_, "127.0.0.1", server_.Port(), "R", answer_, "secret", "ivanov"),
            kExchangeOk);
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"[MAIN]", 0}, {"Workdir=/tmp", 0}}));
  ASSERT_EQ(NoOperation(engine_, answer_), kExchangeOk);

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1], Framed('A', "R\nA\n4242\n1\nsecret\nivanov\n\n\n\nivanov\nsecret"));
  EXPECT_EQ(requests[2], Framed('N', "R\nN\n4242\n2\nsecret\nivanov\n\n\n\n"));
}

// An empty length line skips the length check. The ten header lines are stripped, leaving only
// result lines.
TEST_F(EngineTest, AnswerWithoutLengthIsAcceptedAndHeaderStripped) {
  AnswerSpec spec;
  spec.results = {"0", "12#text"};
  spec.with_length = false;
  server_.Add(testing::Answer(spec));
  ASSERT_EQ(GetMaxMfn(engine_, "IBIS", answer_), kExchangeOk);
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"12#text", 0}}));
  EXPECT_EQ(testing::RequestParameters(server_.Requests()[0]), std::vector<std::string>{"IBIS"});
}

TEST_F(EngineTest, RetriedRequestCarriesNewSequenceLineEightAndCrLf) {
  AnswerSpec truncated;
  truncated.results = {"0", "x"};
  truncated.length_delta = 5;  // announces more than arrives
  server_.Add(testing::Answer(truncated));
  server_.Add(AnswerLines({"17"}));
  ASSERT_EQ(GetMaxMfn(engine_, "IBIS", answer_), kExchangeOk);
  EXPECT_EQ(answer_, (AnswerList{{"17", 0}}));
  EXPECT_TRUE(prompt_.questions.empty());

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], Framed('O', "R\nO\n4242\n1\n\n\n\n\n\nIBIS"));
  EXPECT_EQ(requests[1], Framed('O', "R\r\nO\r\n4242\r\n2\r\n\r\n\r\n\r\n\r\n1\r\nIBIS\r\n"));
}

struct BadAnswer {
  const char* name;
  ScriptServer::Reply reply;
};

// Each parameter is one kind of bad reply, sent six times.
class BadAnswerTest : public EngineTest, public ::testing::WithParamInterface<BadAnswer> {};

// Five silent retries, then the data-error question; No ends the run.
TEST_P(BadAnswerTest, FiveSilentRetriesThenQuestionThenGiveUp) {
  for (int i = 0; i < 6; ++i) server_.Add(GetParam().reply);
  EXPECT_EQ(GetMaxMfn(engine_, "IBIS", answer_), kExchangeFailed);
  EXPECT_EQ(answer_, (AnswerList{{"-1112", 0}}));
  ASSERT_EQ(prompt_.questions.size(), 1u);
  EXPECT_EQ(prompt_.questions[0],
            "Произошла ошибка при получении данных от сервера (-1112). Следует повторить "
            "обращение к серверу");
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 6u);
  for (size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(RequestLines(requests[i])[3], std::to_string(i + 1));
  EXPECT_TRUE(engine_.TerminationRequested());
  EXPECT_EQ(engine_.Host(), "");
  EXPECT_EQ(engine_.BusyState(), kExchangeFailed);
}

AnswerSpec Spec(std::vector<std::string> results, int delta, std::string id, std::string seq) {
  AnswerSpec spec;
  spec.results = std::move(results);
  spec.length_delta = delta;
  spec.client_id = std::move(id);
  spec.sequence = std::move(seq);
  return spec;
}

// The names become the test-name suffixes. The last two replies bypass the answer builder
// entirely.
INSTANTIATE_TEST_SUITE_P(
    Answers, BadAnswerTest,
    ::testing::Values(
        BadAnswer{"Truncated", testing::Answer(Spec({"0", "abc"}, 3, "", ""))},
        BadAnswer{"Oversized", testing::Answer(Spec({"0", "abc"}, -3, "", ""))},
        BadAnswer{"WrongSequence", testing::Answer(Spec({"0"}, 0, "", "999"))},
        BadAnswer{"WrongClient", testing::Answer(Spec({"0"}, 0, "4243", ""))},
        BadAnswer{"Garbage", [](const std::string&) { return std::string("\x01\xff garbage\n\n"); }},
        BadAnswer{"Empty", [](const std::string&) { return std::string(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, YesAfterDataErrorsRetriesWithFreshSilentRetries) {
  const auto bad = testing::Answer(Spec({"0"}, 0, "", "999"));
  for (int i = 0; i < 6; ++i) server_.Add(bad);
  server_.Add(AnswerLines({"5"}));
  prompt_.answers = {true};
  ASSERT_EQ(GetMaxMfn(engine_, "IBIS", answer_), kExchangeOk);
  EXPECT_EQ(answer_, (AnswerList{{"5", 0}}));
  EXPECT_EQ(prompt_.questions.size(), 1u);
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(RequestLines(requests[6])[3], "7");
  EXPECT_EQ(RequestLines(requests[6])[8], "1");
  EXPECT_FALSE(engine_.TerminationRequested());
}

// A closed port, a non-numeric port and one above 65535 all fail before any bytes reach the
// server, with no question. The stale answer is emptied.
TEST_F(EngineTest, RefusedConnectionOrBadPortFailsWithoutQuestion) {
  for (const std::string& port : {testing::ClosedPort(), std::string("abc"), std::string("70000")}) {
    engine_.SetServer("127.0.0.1", port, "R");
    answer_ = {{"stale", 0}};
    EXPECT_EQ(NoOperation(engine_, answer_), kExchangeFailed) << port;
    EXPECT_TRUE(answer_.empty()) << port;
  }
  EXPECT_TRUE(prompt_.questions.empty());
  EXPECT_TRUE(server_.Requests().empty());
}

// Calls a command from inside an exchange, as a timer or a click would.
class ReentrantCall : public ExchangeObserver {
 public:
  explicit ReentrantCall(ExchangeEngine& engine) : engine_(engine) {}
  void AttemptStarted() override {
    if (!result) result = NoOperation(engine_, answer);
  }
  ExchangeEngine& engine_;
  std::optional<int> result;
  AnswerList answer{{"untouched", 3}};
};

// The nested command returns kBusy, leaves its answer as it was and sends nothing. The outer
// exchange finishes and sets the busy state.
TEST_F(EngineTest, CommandDuringExchangeReturnsBusyAndSendsNothing) {
  ReentrantCall call(engine_);
  engine_.SetObserver(&call);
  server_.Add(AnswerLines({"0"}));
  EXPECT_EQ(GetMaxMfn(engine_, "IBIS", answer_), kExchangeOk);
  EXPECT_EQ(call.result, kBusy);
  EXPECT_EQ(call.answer, (AnswerList{{"untouched", 3}}));
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(engine_.BusyState(), kExchangeOk);
}

// The 15-byte binary holds a NUL, CR LF and part of a marker. It is built with an explicit length
// so the NUL survives. The file spec gains "@" before the name. When the length is off by one,
// every attempt fails and the declined question ends the call.
TEST_F(EngineTest, BinaryPartIsSplitAndCountedInLength) {
  AnswerSpec spec;
  spec.results = {"0"};
  spec.has_binary = true;
  spec.binary = std::string("\x89PNG\0\r\n\x1a TALUM", 15);
  server_.Add(testing::Answer(spec));
  ASSERT_EQ(ReadServerBinaryFile(engine_, 10, "IBIS", "a.png", answer_), kExchangeOk);
  EXPECT_EQ(engine_.BinaryResult(), spec.binary);
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}}));
  EXPECT_EQ(testing::RequestParameters(server_.Requests()[0]), std::vector<std::string>{"10.IBIS.@a.png"});

  spec.length_delta = 1;  // the binary part must count exactly
  for (int i = 0; i < 6; ++i) server_.Add(testing::Answer(spec));
  EXPECT_EQ(ReadServerBinaryFile(engine_, 10, "IBIS", "a.png", answer_), kExchangeFailed);
}

TEST_F(EngineTest, AnswerOfSeveralMegabytesIsAccepted) {
  // Separators sit at 100, 1100, …, 2,999,100, which is 3000 of them, so the file splits into 3001
  // lines and the first has 100 bytes.
  std::string big(3'000'000, 'x');
  for (size_t i = 100; i < big.size(); i += 1000) big[i] = '\x1E';
  server_.Add(AnswerLines({big}));
  ASSERT_EQ(ReadServerFile(engine_, 0, "", "big.txt", answer_), kExchangeOk);
  EXPECT_EQ(answer_.size(), 3001u);
  EXPECT_EQ(answer_[0].text, std::string(100, 'x'));
}

// A server that sends lines without end: the answer stops at the client's limit,
// fails as an answer that failed its checks, and is not asked for again.
TEST_F(EngineTest, AnswerBeyondTheSizeLimitFailsWithoutRetry) {
  // Sending the limit's worth of bytes takes seconds on a loaded machine: the
  // size, not the read deadline, must end this exchange.
  BlockingTransport patient{{2000, 120000}};
  // The longer second timing value lets the transfer run until the size limit ends it.
  ExchangeEngine engine{patient, prompt_, kClientId};
  engine.SetServer("127.0.0.1", server_.Port(), "R");
  AnswerSpec spec;
  spec.with_length = false;  // nothing but the size tells it from a good answer
  spec.results = {"0", "1"};
  server_.Add([spec](const std::string& request) {
    std::string answer = testing::MakeAnswer(request, spec);
    const std::string line = "1#valid looking line\r\n";
    answer.reserve(kMaxAnswerBytes + line.size());
    while (answer.size() <= kMaxAnswerBytes) answer += line;
    return answer;
  });
  EXPECT_EQ(Search(engine, "IBIS", "\"K=A$\"", 0, answer_, "v200", 1), kExchangeFailed);
  EXPECT_EQ(answer_, (AnswerList{{"-1112", 0}}));
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_TRUE(prompt_.questions.empty());
}

// The gateway packet posts the letter, LF, the plain body, CR LF and the end marker. The reply
// connection is held open, so the exchange ends on the end marker and the client closes first.
TEST_F(EngineTest, GatewayModeFramesBlockingRequestsAndUnwrapsAnswers) {
  engine_.SetGateway(true, "/cgi/gw");
  server_.Add([](const std::string& request) {
    return testing::WrapForGateway(testing::MakeAnswer(request, Spec({"0", "7"}, 0, "", "")));
  }, /*keep_open=*/true);
  ASSERT_EQ(GetMaxMfn(engine_, "IBIS", answer_), kExchangeOk);
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"7", 0}}));
  // The client itself closes the connection once the end marker has arrived.
  EXPECT_EQ(server_.ClientClosedFirst(1), std::vector<bool>{true});

  const std::string content = "O\nR\nO\n4242\n1\n\n\n\n\n\nIBIS\r\nTALUM_END_REQUEST";
  EXPECT_EQ(server_.Requests()[0],
            "POST /cgi/gw HTTP/1.1\r\nUser-Agent: DREMO/Talum64\r\nHost: 127.0.0.1:" +
                server_.Port() + "\r\nAccept: *.*\r\nContent-length: " +
                std::to_string(content.size()) + "\r\n\r\n" + content);
}

// An empty gateway path falls back to /cgi-bin/wwwtalum.exe. The end marker after the binary part
// is removed.
TEST_F(EngineTest, GatewayBinaryPartLosesTheEndMarker) {
  engine_.SetGateway(true, "");
  AnswerSpec spec = Spec({"0"}, 0, "", "");
  spec.has_binary = true;
  spec.binary = "GIF89a";
  server_.Add([spec](const std::string& request) {
    return testing::WrapForGateway(testing::MakeAnswer(request, spec));
  });
  ASSERT_EQ(ReadServerBinaryFile(engine_, 0, "", "x.gif", answer_), kExchangeOk);
  EXPECT_EQ(engine_.BinaryResult(), "GIF89a");
  EXPECT_TRUE(server_.Requests()[0].starts_with("POST /cgi-bin/wwwtalum.exe HTTP/1.1\r\n"));
}

// On port 80 the event-loop transport sends a POST even with gateway mode off, while the blocking
// one sends the plain packet. Either way the plain answer is read as is.
TEST(EnginePortEighty, OnlyTheEventLoopTransportFramesForTheGateway) {
  for (TransportKind kind : {TransportKind::kEventLoop, TransportKind::kBlocking}) {
    ScriptServer server;
    ScriptedPrompt prompt;
    RedirectTransport transport(kind, server.Port());
    BlockingTransport unused;
    const bool blocking = kind == TransportKind::kBlocking;
    // In event-loop mode the constructor gets an unused transport, so only the one set by
    // SetEventLoopTransport carries traffic.
    ExchangeEngine engine(blocking ? static_cast<Transport&>(transport) : unused, prompt, kClientId);
    if (!blocking) engine.SetEventLoopTransport(&transport);
    engine.SetServer("127.0.0.1", "80", "R");
    server.Add(AnswerLines({"3"}));  // a plain answer: not unwrapped without gateway mode
    AnswerList answer;
    ASSERT_EQ(NoOperation(engine, answer), kExchangeOk);
    EXPECT_EQ(answer, (AnswerList{{"3", 0}}));
    EXPECT_EQ(server.Requests()[0].starts_with("POST "), kind == TransportKind::kEventLoop);
  }
}

// After declined retries, a not-ours answer leaves -2222 and a wrong length leaves the answer
// empty. Each run asks one question, two in all.
TEST(EngineEventLoop, FailedChecksLeaveTheEventLoopCodes) {
  ScriptServer server;
  ScriptedPrompt prompt;
  RedirectTransport transport(TransportKind::kEventLoop, server.Port());
  ExchangeEngine engine(transport, prompt, kClientId);
  engine.SetEventLoopTransport(&transport);
  engine.SetServer("127.0.0.1", server.Port(), "R");
  AnswerList answer;
  // Not ours: -2222.
  for (int i = 0; i < 6; ++i) server.Add(testing::Answer(Spec({"0"}, 0, "1", "")));
  EXPECT_EQ(NoOperation(engine, answer), kExchangeFailed);
  EXPECT_EQ(answer, (AnswerList{{"-2222", 0}}));
  // Wrong length: nothing.
  engine.SetServer("127.0.0.1", server.Port(), "R");  // the declined retry cleared it
  for (int i = 0; i < 6; ++i) server.Add(testing::Answer(Spec({"0"}, 4, "", "")));
  EXPECT_EQ(NoOperation(engine, answer), kExchangeFailed);
  EXPECT_TRUE(answer.empty());
  EXPECT_EQ(prompt.questions.size(), 2u);
}

// The abort message is the count, the counted header text, LF and a flag. The flag is 0 before any
// click and 1 after the first and second. The third click returns true and resets it to 0.
TEST(EngineAbort, ClicksSendZeroThenOneAndTheThirdEndsTheWait) {
  ScriptedPrompt prompt;
  BlockingTransport transport;
  ExchangeEngine engine(transport, prompt, 77);
  engine.SetServer("h", "1", "R");
  engine.SetCredentials("u", "p");
  engine.BuildRequestHeader('K');
  const std::string counted = "K\nR\n4\n77\n1\np\nu\n\n\n\n";
  const std::string message = std::to_string(counted.size()) + "\n" + counted + "\n";
  EXPECT_EQ(engine.AbortMessageText(), message + "0");
  EXPECT_FALSE(engine.CountAbortClick());
  EXPECT_EQ(engine.AbortMessageText(), message + "1");
  EXPECT_FALSE(engine.CountAbortClick());
  EXPECT_EQ(engine.AbortMessageText(), message + "1");
  EXPECT_TRUE(engine.CountAbortClick());
  EXPECT_EQ(engine.AbortMessageText(), message + "0");
}

}  // namespace
}  // namespace talum
