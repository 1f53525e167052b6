// Reading and writing records in their one-line forms: the 100,000 catalogue
// records of catalogue_records.h.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue_records.h"
#include "records/record.h"

namespace talum {
namespace {

using bench::kRecords;
using bench::Records;

// The stored one-line form of every record, built once on first use so that conversion stays out
// of every timed loop.
const std::vector<std::string>& StoredLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> all;
    all.reserve(kRecords);
    for (const AnswerList& rec : Records()) all.push_back(RecToStoredLine(rec));
    return all;
  }();
  return lines;
}

void SetCounters(benchmark::State& state, int64_t bytes) {
  // Each iteration covers all kRecords records; e.g. 5 iterations report 500,000 records.
  state.SetItemsProcessed(state.iterations() * kRecords);  // shown as records per second
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_StoredLineToRec(benchmark::State& state) {
  const std::vector<std::string>& lines = StoredLines();
  int64_t bytes = 0;
  // Bytes are the summed stored-line lengths, counted once before timing and multiplied by
  // iterations in SetCounters.
  for (const std::string& line : lines) bytes += static_cast<int64_t>(line.size());
  AnswerList rec;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      StoredLineToRec(line, rec);
      benchmark::DoNotOptimize(rec.data());
    }
  }
  SetCounters(state, bytes);
}
BENCHMARK(BM_StoredLineToRec)->Unit(benchmark::kMillisecond);

void BM_RecToWireLine(benchmark::State& state) {
  const std::vector<AnswerList>& records = Records();
  int64_t bytes = 0;
  // The wire lines are built once, untimed, only to learn their total size.
  for (const AnswerList& rec : records) bytes += static_cast<int64_t>(RecToWireLine(rec).size());
  for (auto _ : state) {
    for (const AnswerList& rec : records) {
      // A new string for each record, so its allocation is part of the measured time.
      std::string line = RecToWireLine(rec);
      benchmark::DoNotOptimize(line.data());
    }
  }
  SetCounters(state, bytes);
}
BENCHMARK(BM_RecToWireLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talum

BENCHMARK_MAIN();
