// talumd speed: dictionary build for 100,000 generated records (about 1.2 KB each)
// and the latency of a keyword search and of a 20-hit portion over loopback under
// 1 and 16 concurrent clients; a sequential search's scan rate beside the brief
// format's rate in process.
//
// BM_IndexBuild100k builds the dictionary as `talumd import` does: every line of
// the demo catalogue's indexing table (data/demo/src/db/CAT/index.fst) runs
// through the format engine on every record, in chunks of 20,000 records, each
// committed with its terms. BM_IndexStore100k stores the same records with terms
// made from the field texts directly (keywords of titles, subjects and notes, whole
// titles and authors) and gathered beforehand: the part of the build that is
// storage alone.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "records/record.h"
#include "server/data_folder.h"
#include "server/database.h"
#include "server/index_table.h"
#include "server/record_formatter.h"
#include "server/server_formatter.h"
#include "server/service.h"
#include "server/store.h"
#include "server/tcp_server.h"

namespace talum {
namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 100000;
const char* const kWords[] = {
    "история", "россии", "война", "мир", "наука", "жизнь", "город", "земля", "море", "время",
    "право", "язык", "школа", "музыка", "театр", "искусство", "природа", "человек", "книга",
    "семья", "дорога", "память", "культура", "техника", "физика", "химия", "биология",
    "экономика", "политика", "философия", "литература", "поэзия", "роман", "повесть", "рассказ",
    "сибирь", "москва", "волга", "кавказ", "урал", "север", "юг", "восток", "запад", "лес",
    "река", "народ", "государство", "общество", "библиотека"};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

std::string Words(std::mt19937& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    // A long tail of rare words next to the common ones.
    const int n = static_cast<int>(random() % 1000);
    text += n < 700 ? kWords[n % kWordCount] : std::string(kWords[n % kWordCount]) + std::to_string(n);
  }
  return text;
}

// The same records for Zebra: one SGML record per catalogue record.
void WriteZebraRecord(std::ostream& out, const std::string& title, const std::string& author,
                      const std::string& subjects, const std::string& notes) {
  out << "<talum>\n<title>" << title << "</title>\n<author>" << author
      << "</author>\n<subject>" << subjects << "</subject>\n<note>" << notes
      << "</note>\n</talum>\n";
}

void MakeRecord(std::mt19937& random, AnswerList& rec, TermBatch& terms, std::ostream* zebra) {
  RecNew(rec);
  terms.NextRecord();
  const std::string title = Words(random, 5);
  const std::string author = "Автор" + std::to_string(random() % 5000) + ", И. И.";
  const std::string subjects = Words(random, 12);
  const std::string notes = Words(random, 65);
  RecInsertField(rec, 200, 0, "^A" + title);
  RecInsertField(rec, 700, 0, "^A" + author);
  RecInsertField(rec, 210, 0, "^CИздательство^D" + std::to_string(1950 + random() % 70));
  RecInsertField(rec, 606, 0, "^A" + subjects);
  RecInsertField(rec, 330, 0, "^A" + notes);
  AddTerms("T=" + title, 0, 200, 1, terms);
  AddTerms("A=" + author, 0, 700, 1, terms);
  AddTerms("K=" + title, 4, 200, 1, terms);
  AddTerms("K=" + subjects, 4, 606, 1, terms);
  AddTerms("K=" + notes, 4, 330, 1, terms);
  if (zebra) WriteZebraRecord(*zebra, title, author, subjects, notes);
}

// The generated records, and the terms made from their field texts.
struct BenchRecords {
  std::vector<AnswerList> records;
  TermBatch terms;
  size_t bytes = 0;
};

const BenchRecords& Records() {
  static const BenchRecords* made = [] {
    auto* out = new BenchRecords;
    std::mt19937 random(42);
    out->records.resize(kRecords);
    // bench/zebra_compare.sh asks for the records in Zebra's input form too.
    const char* zebra_file = std::getenv("TALUM_BENCH_ZEBRA_RECORDS");
    std::ofstream zebra_out;
    if (zebra_file) zebra_out.open(zebra_file);
    for (int i = 0; i < kRecords; ++i) {
      MakeRecord(random, out->records[i], out->terms, zebra_file ? &zebra_out : nullptr);
      out->bytes += PackFields(out->records[i]).size();
    }
    return out;
  }();
  return *made;
}

// CPU time (user + system) of every thread of the process so far, in seconds.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

fs::path BenchFolder() {
  const fs::path root = fs::temp_directory_path() / "talum_bench_server";
  return root;
}

// A new, empty data folder with the database BENCH and the demo catalogue's
// indexing table.
void NewBenchFolder(const fs::path& root) {
  fs::remove_all(root);
  fs::create_directories(root / "db" / "BENCH");
  fs::create_directories(root / "store");
  fs::copy_file(fs::path(TALUM_SOURCE_DIR) / "data/demo/src/db/CAT/index.fst",
                root / "db" / "BENCH" / "index.fst");
}

// The dictionary made by the format engine and the indexing table, as `talumd
// import` makes it; the searches below run on the database this leaves.
void BM_IndexBuild100k(benchmark::State& state) {
  const BenchRecords& made = Records();
  const fs::path root = BenchFolder();
  size_t terms = 0;
  double process_cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    NewBenchFolder(root);
    std::vector<AnswerList> records = made.records;
    DataFolder folder(root);
    ServerFormatter formatter(folder);
    Service service(folder, &formatter);
    formatter.SetRecordSource(&service.Databases());
    const auto database = service.Databases().Get("BENCH");
    const double cpu_before = ProcessCpuSeconds();
    state.ResumeTiming();
    RequestFormatter request(formatter);
    constexpr size_t kChunk = 20000;  // as talumd import commits
    if (database->Append(records, &request, kChunk) != 0) state.SkipWithError("append failed");
    state.PauseTiming();
    process_cpu += ProcessCpuSeconds() - cpu_before;
    std::vector<IndexEntry> entries;
    for (size_t i = 0; i < made.records.size(); i += 100) {
      database->IndexEntries(made.records[i], &request, entries);
      terms += entries.size();
    }
    state.ResumeTiming();
  }
  state.counters["record_bytes"] = static_cast<double>(made.bytes) / kRecords;
  state.counters["terms_per_record"] = static_cast<double>(terms) / (kRecords / 100);
  // The terms are made on a second thread: this counts both.
  state.counters["process_cpu_s"] = process_cpu;
}
BENCHMARK(BM_IndexBuild100k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The storage part alone: the same records with terms made without the format
// engine, stored with AppendNew on a new store (the searches do not use it).
void BM_IndexStore100k(benchmark::State& state) {
  const BenchRecords& made = Records();
  const fs::path root = BenchFolder() / "store_only";
  const size_t terms = made.terms.PostingCount();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(root);
    fs::create_directories(root);
    std::vector<AnswerList> records = made.records;
    TermBatch batch = made.terms;
    std::string error;
    auto store = Store::Open(root / "BENCH.sqlite", error);
    state.ResumeTiming();
    if (store->AppendNew(records, batch) != 0) state.SkipWithError("append failed");
  }
  fs::remove_all(root);
  state.counters["terms_per_record"] = static_cast<double>(terms) / kRecords;
}
BENCHMARK(BM_IndexStore100k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

std::string Exchange(int port, const std::string& packet) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
    char buffer[65536];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, n);
  }
  close(fd);
  return answer;
}

std::string SearchPacket(const std::string& expression, int count) {
  const std::string body =
      "R\nK\n1\n1\npw\nbench\n\n\n\nBENCH\n" + expression + "\n" + std::to_string(count) + "\n1\n";
  const std::string rest = "K\n" + body;
  return std::to_string(rest.size()) + "\n" + rest;
}

// A full-text search (command R) of `words`, at most `maximum` hits, the first 20
// formatted by nothing (MFNs only), from workstation R (ranked) or U (its profile
// keeps MFN order).
std::string FullTextPacket(char workstation, const std::string& words, int maximum) {
  const std::string line = words + "\x1F\x1F" "0\x1F" "KT=\x1F-1\x1F\x1F" + std::to_string(maximum);
  const std::string body = std::string(1, workstation) + "\nR\n1\n1\npw\nbench\n\n\n\nBENCH\n\n20\n1\n\n0\n0\n\n" + line + "\n";
  const std::string rest = "R\n" + body;
  return std::to_string(rest.size()) + "\n" + rest;
}

// talumd on a free loopback port over the bench folder, with the format
// engine, for the life of the object. Empty error when it serves.
class BenchServer {
 public:
  BenchServer() : folder_(BenchFolder()), formatter_(folder_), service_(folder_, &formatter_), server_(service_, 4) {
    formatter_.SetRecordSource(&service_.Databases());
    if (server_.Listen("127.0.0.1", 0, -1, error)) serving_ = std::thread([this] { server_.Run(); });
  }
  ~BenchServer() {
    if (!serving_.joinable()) return;
    server_.Stop();
    serving_.join();
  }
  int Port() const { return server_.Port(); }

  std::string error;

 private:
  DataFolder folder_;
  ServerFormatter formatter_;
  Service service_;
  TcpServer server_;
  std::thread serving_;
};

// The bench folder after BM_IndexBuild100k, with the users of the searches.
bool PrepareSearches(benchmark::State& state) {
  const fs::path root = BenchFolder();
  if (!fs::exists(root / "store" / "BENCH.sqlite")) {
    state.SkipWithError("run BM_IndexBuild100k first (same run)");
    return false;
  }
  fs::create_directories(root / "server" / "profiles");
  std::ofstream(root / "server" / "users.ini") << "[bench]\nPassword=pw\nWorkstations=R,U\n";
  std::ofstream(root / "server" / "profiles" / "U.ini") << "[Search]\nFullTextRanking=0\n";
  return true;
}

// Latency of one request under state.range(0) concurrent clients; reports the
// median and the 99th percentile in milliseconds, and the CPU time of the whole
// process (server and clients) per request, which a busy machine disturbs less
// than the latency.
void SearchLatencyOf(benchmark::State& state, const std::string& packet) {
  if (!PrepareSearches(state)) return;
  BenchServer server;
  if (!server.error.empty()) {
    state.SkipWithError(server.error.c_str());
    return;
  }
  const int clients = static_cast<int>(state.range(0));
  std::vector<double> latencies;
  const double cpu_before = ProcessCpuSeconds();
  for (auto _ : state) {
    std::vector<std::vector<double>> per_client(clients);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        for (int r = 0; r < 200; ++r) {
          const auto start = std::chrono::steady_clock::now();
          const std::string answer = Exchange(server.Port(), packet);
          const std::chrono::duration<double, std::milli> took =
              std::chrono::steady_clock::now() - start;
          if (answer.find("\r\n0\r\n") == std::string::npos) continue;  // not a good answer
          per_client[c].push_back(took.count());
        }
      });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& list : per_client) latencies.insert(latencies.end(), list.begin(), list.end());
  }
  const double cpu_seconds = ProcessCpuSeconds() - cpu_before;
  std::sort(latencies.begin(), latencies.end());
  if (latencies.empty()) return;
  state.counters["cpu_ms"] = cpu_seconds * 1000 / static_cast<double>(latencies.size());
  state.counters["p50_ms"] = latencies[latencies.size() / 2];
  state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
  state.counters["requests"] = static_cast<double>(latencies.size());
}

void SearchLatency(benchmark::State& state, const std::string& expression, int count) {
  SearchLatencyOf(state, SearchPacket(expression, count));
}

// "СИБИРЬ735" is a word of the long tail (in about 8% of the records), "СИБИРЬ"
// and "ПОЭЗИЯ" are among the commonest (each in about two thirds of them).
void BM_KeywordSearch(benchmark::State& state) { SearchLatency(state, "\"K=СИБИРЬ735\"", 1); }
void BM_CommonKeyword(benchmark::State& state) { SearchLatency(state, "\"K=СИБИРЬ\"", 1); }
void BM_TwoTermAnd(benchmark::State& state) {
  SearchLatency(state, "\"K=СИБИРЬ735\" * \"K=ПОЭЗИЯ\"", 1);
}
void BM_Portion20(benchmark::State& state) { SearchLatency(state, "\"K=СИБИРЬ735\"", 20); }
BENCHMARK(BM_KeywordSearch)->Arg(1)->Arg(16)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CommonKeyword)->Arg(1)->Arg(16)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TwoTermAnd)->Arg(1)->Arg(16)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Portion20)->Arg(1)->Arg(16)->Iterations(1)->UseRealTime();

// Full-text search, ranked (workstation R) beside MFN order (U), with the
// default maximum of 100 hits and with 1,000: a tail word and a common one.
void BM_FullTextRanked(benchmark::State& state) {
  SearchLatencyOf(state, FullTextPacket('R', "сибирь735 поэзия", static_cast<int>(state.range(1))));
}
void BM_FullTextUnranked(benchmark::State& state) {
  SearchLatencyOf(state, FullTextPacket('U', "сибирь735 поэзия", static_cast<int>(state.range(1))));
}
BENCHMARK(BM_FullTextUnranked)->Args({1, 100})->Args({1, 1000})->Iterations(1)->UseRealTime();
BENCHMARK(BM_FullTextRanked)->Args({1, 100})->Args({1, 1000})->Iterations(1)->UseRealTime();

// Sequential search: one client scans the whole catalogue with a condition the
// workstation builds (the restriction's years 2000 to 2010, or a word of the long
// tail in the notes); records scanned per second. Beside it, the brief format's
// records per second in process over the same records: the scan runs a format on
// every record, so that rate is its ceiling.
constexpr std::string_view kYearScan =
    "!if ((p(v934) and val(v934)>=2000 and val(v934)<=2010) or (p(v463) and val(v463^j)>=2000 and "
    "val(v463^j)<=2010) or (p(v210) and val(v210^d)>=2000 and val(v210^d)<=2010) or (a(v210) and p(v461) and "
    "val(v461^h)>=2000 and val(v461^h)<=2010)) then '1' else '0' fi";
constexpr std::string_view kWordScan = "!if (V330 : 'СИБИРЬ735') then '1' else '0' fi";
constexpr std::string_view kBriefFormat =
    "!v700^a,| |v700^b,\". \"v200^a,| : |v200^e,| / |v200^f,\". - \"v210^a,| : |v210^c,|, |v210^d";

std::string SequentialPacket(std::string_view condition) {
  const std::string body = "R\nK\n1\n1\npw\nbench\n\n\n\nBENCH\n\n0\n1\n\n1\n0\n" + std::string(condition) + "\n";
  const std::string rest = "K\n" + body;
  return std::to_string(rest.size()) + "\n" + rest;
}

void BM_SequentialScan(benchmark::State& state) {
  if (!PrepareSearches(state)) return;
  BenchServer server;
  if (!server.error.empty()) {
    state.SkipWithError(server.error.c_str());
    return;
  }
  const std::string packet = SequentialPacket(state.range(0) == 0 ? kYearScan : kWordScan);
  std::string hits;
  for (auto _ : state) {
    const std::string answer = Exchange(server.Port(), packet);
    const size_t ok = answer.find("\r\n0\r\n");
    if (ok == std::string::npos) {
      state.SkipWithError("the scan failed");
      return;
    }
    hits = answer.substr(ok + 5, answer.find('\r', ok + 5) - ok - 5);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetLabel(std::string(state.range(0) == 0 ? "years 2000-2010" : "word in notes") + ", " + hits + " hits");
}
BENCHMARK(BM_SequentialScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_BriefFormatInProcess(benchmark::State& state) {
  const BenchRecords& made = Records();
  DataFolder folder(BenchFolder());
  ServerFormatter formatter(folder);
  std::string out;
  for (auto _ : state) {
    RequestFormatter request(formatter);
    for (const AnswerList& rec : made.records) {
      if (request.Format("BENCH", rec, kBriefFormat, out) != 0) state.SkipWithError("format error");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BriefFormatInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace talum

BENCHMARK_MAIN();
