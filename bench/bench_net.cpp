// Requests per second of the exchange engine against a minimal loopback server:
// NoOperation, and ReadServerFile of a 64 KB file. With TALUM_BENCH_PORT set the
// benchmarks use a server already running there (bench/compare-net.sh starts one
// with `bench_net --serve` and runs the bare C loop against the same server);
// otherwise a server runs in a thread of this program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "loopback_server.h"
#include "net/answer_check.h"
#include "net/answer_reshape.h"
#include "net/blocking_transport.h"
#include "net/command_request.h"
#include "net/commands.h"
#include "net/exchange_engine.h"
#include "net/protocol.h"

namespace {

class NoPrompt : public talum::Prompt {
 public:
  bool AskYesNo(std::string_view, std::string_view, talum::PromptIcon) override { return false; }
  void Tell(std::string_view, std::string_view, talum::PromptIcon) override {}
};

std::string ServerPort() {
  if (const char* port = std::getenv("TALUM_BENCH_PORT")) return port;
  static const std::string port = [] {
    int chosen = 0;
    const int listener = loopback_listen(&chosen);
    std::thread([listener] { loopback_serve(listener); }).detach();
    return std::to_string(chosen);
  }();
  return port;
}

template <typename Call>
void RunExchanges(benchmark::State& state, Call call) {
  NoPrompt prompt;
  talum::BlockingTransport transport;
  talum::ExchangeEngine engine(transport, prompt, 4242);
  engine.SetServer("127.0.0.1", ServerPort(), "R");
  talum::AnswerList answer;
  std::vector<double> latencies;
  latencies.reserve(1 << 20);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (call(engine, answer) != talum::kExchangeOk) {
      state.SkipWithError("exchange failed");
      break;
    }
    latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(answer.data());
  }
  state.SetItemsProcessed(state.iterations());
  if (!latencies.empty()) {
    std::nth_element(latencies.begin(), latencies.begin() + latencies.size() / 2, latencies.end());
    state.counters["p50_us"] = latencies[latencies.size() / 2];
  }
}

void BM_NoOperation(benchmark::State& state) {
  RunExchanges(state, [](talum::ExchangeEngine& engine, talum::AnswerList& answer) {
    return talum::NoOperation(engine, answer);
  });
}
BENCHMARK(BM_NoOperation)->MinTime(3.0)->UseRealTime();

void BM_ReadServerFile64K(benchmark::State& state) {
  RunExchanges(state, [](talum::ExchangeEngine& engine, talum::AnswerList& answer) {
    const int result = talum::ReadServerFile(engine, 10, "IBIS", "bench.txt", answer);
    return result == talum::kExchangeOk && answer.size() > 1000 ? result : talum::kExchangeFailed;
  });
}
BENCHMARK(BM_ReadServerFile64K)->MinTime(3.0)->UseRealTime();

// The same exchange with the answer checked but its file not split into lines: the
// engine's cost on the wire, apart from the answer list.
void BM_ServerFileExchangeOnly(benchmark::State& state) {
  RunExchanges(state, [](talum::ExchangeEngine& engine, talum::AnswerList& answer) {
    talum::CommandRequest request(engine, 'L');
    request.Line("10.IBIS.bench.txt");
    const int result = engine.Exchange(request.Take(), answer, /*fill_answer=*/false);
    return result == talum::kExchangeOk && engine.FirstResultLine().size() == 65536 ? result : talum::kExchangeFailed;
  });
}
BENCHMARK(BM_ServerFileExchangeOnly)->MinTime(3.0)->UseRealTime();

// The client's own work on a 64 KB file answer, without the network: checks, then
// the file's lines.
void BM_ServerFileAnswerOnly(benchmark::State& state) {
  std::string line;
  for (size_t n = 0; n < 65536; ++n) line += n % 64 == 62 ? '\x1F' : n % 64 == 63 ? '\x1E' : 'a';
  const std::string received = "L\r\n4242\r\n1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + line + "\r\n";
  talum::AnswerList lines;
  for (auto _ : state) {
    const talum::CheckedAnswer checked = talum::CheckAnswer(received, {"4242", "1", false});
    talum::ServerFileLines(checked.first_result, lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServerFileAnswerOnly);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--serve") == 0) {
    int port = argc >= 3 ? std::atoi(argv[2]) : 0;
    const int listener = loopback_listen(&port);
    if (listener < 0) return 1;
    std::printf("%d\n", port);
    std::fflush(stdout);
    loopback_serve(listener);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
