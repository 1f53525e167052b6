// The export on the 100,000 catalogue records of catalogue_records.h: records in
// the stored one-line form (as the server sends them) through the export run to
// ISO 2709 or the text form, and the ISO 2709 writer alone. After the Google
// Benchmark figures, the same run times yaz-marcdump on the ISO 2709 file we wrote
// (to MARCXML, to ISO 2709, and from its line form to ISO 2709) and prints records
// per second side by side.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "catalogue_records.h"
#include "format/folder_format_host.h"
#include "format/format_engine.h"
#include "output/export_run.h"
#include "output/export_sources.h"
#include "output/iso2709_writer.h"
#include "records/record.h"

namespace talum {
namespace {

// The records as the server answers them, kept once for every benchmark.
const AnswerList& StoredLines() {
  static const AnswerList lines = [] {
    AnswerList all;
    all.reserve(bench::kRecords);
    for (const AnswerList& record : bench::Records()) all.push_back({RecToStoredLine(record), RecMfn(record)});
    return all;
  }();
  return lines;
}

// The stored lines in portions, as a server source gives them.
class MemorySource : public ExportSource {
 public:
  bool NextPortion(AnswerList& portion) override {
    const AnswerList& all = StoredLines();
    portion.clear();
    if (next_ >= all.size()) return false;
    const size_t end = std::min(all.size(), next_ + kDefaultExportPortion);
    const auto first = all.begin() + static_cast<std::ptrdiff_t>(next_);
    portion.assign(first, first + static_cast<std::ptrdiff_t>(end - next_));
    next_ = end;
    return true;
  }
  int64_t Fetched() const override { return static_cast<int64_t>(next_); }
  int64_t Expected() const override { return static_cast<int64_t>(StoredLines().size()); }
  const std::optional<SourceFailure>& Failure() const override { return failure_; }

 private:
  size_t next_ = 0;
  std::optional<SourceFailure> failure_;
};

ExportSummary ExportTo(std::ostream& out, ExportSettings settings) {
  FolderFormatHost host("");
  FormatEngine engine(host);
  ExportRun run(engine, "CAT", settings);
  MemorySource source;
  return run.Run(source, out, [](int64_t, int64_t) { return true; });
}

void RunExport(benchmark::State& state, ExportSettings settings) {
  StoredLines();
  std::ofstream null("/dev/null", std::ios::binary);
  int64_t records = 0;
  for (auto _ : state) records += ExportTo(null, settings).written;
  state.SetItemsProcessed(records);
}

void BM_ExportIso2709(benchmark::State& state) { RunExport(state, {}); }

void BM_ExportIso2709Windows(benchmark::State& state) {
  ExportSettings settings;
  settings.coding = ExportCoding::kWindows;
  RunExport(state, settings);
}

void BM_ExportText(benchmark::State& state) {
  ExportSettings settings;
  settings.form = ExportForm::kText;
  RunExport(state, settings);
}

void BM_AppendIso2709Record(benchmark::State& state) {
  const std::vector<AnswerList>& records = bench::Records();
  std::string out;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const AnswerList& record : records) {
      out.clear();
      AppendIso2709Record(record, {}, {}, out);
      bytes += static_cast<int64_t>(out.size());
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(records.size()));
  state.SetBytesProcessed(bytes);
}

BENCHMARK(BM_ExportIso2709)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportIso2709Windows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendIso2709Record)->Unit(benchmark::kMillisecond);

// --- the comparison with yaz-marcdump -------------------------------------------------

struct Timing {
  double seconds = 0;      // wall clock
  double cpu_seconds = 0;  // user + system
  long peak_kb = -1;       // peak resident memory; -1 when unknown
  bool ok = false;
};

double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A number of kB from /proc/self/status ("VmHWM", "VmRSS").
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(key + ":")) return std::atol(line.c_str() + key.size() + 1);
  }
  return -1;
}

// Runs a shell command in a child and measures it alone (wait4 gives its usage).
// The peak memory comes from /usr/bin/time, which starts the command from a small
// process: a child forked from here would count this process's records as its own.
Timing TimeCommand(const std::string& command, const std::string& peak_file) {
  Timing timing;
  const bool with_time = ::access("/usr/bin/time", X_OK) == 0;
  const std::string line = with_time ? "/usr/bin/time -f %M -o " + peak_file + " " + command : command;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) < 0) return timing;
  timing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timing.cpu_seconds = CpuSeconds(usage);
  timing.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (with_time) std::ifstream(peak_file) >> timing.peak_kb;
  return timing;
}

void PrintRow(const std::string& name, double records, const Timing& timing) {
  std::printf("%-50s %9.0f rec/s wall %9.0f rec/s cpu  %8ld KB%s\n", name.c_str(), records / timing.seconds,
              records / timing.cpu_seconds, timing.peak_kb, timing.ok ? "" : "  FAILED");
}

void CompareWithYaz() {
  if (std::system("command -v yaz-marcdump > /dev/null 2>&1") != 0) {
    std::printf("\nyaz-marcdump is not installed: no comparison\n");
    return;
  }
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("talum-bench-export-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path iso = folder / "records.iso";
  const double records = static_cast<double>(StoredLines().size());

  // Ours, end to end in this process: stored lines -> ISO 2709 file on disk. The
  // records themselves are held by the benchmark, so the peak counts only what
  // the run adds to the memory in use before it (the peak is reset first).
  Timing ours;
  {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long resident = StatusKb("VmRSS");
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    std::ofstream out(iso, std::ios::binary);
    const ExportSummary summary = ExportTo(out, {});
    out.close();
    ours.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::getrusage(RUSAGE_SELF, &after);
    ours.cpu_seconds = CpuSeconds(after) - CpuSeconds(before);
    ours.ok = summary.written == static_cast<int64_t>(records) && !summary.write_failed;
    const long peak = StatusKb("VmHWM");
    if (resident >= 0 && peak >= resident) ours.peak_kb = peak - resident;
  }
  const std::string file = iso.string();
  const std::string line = (folder / "records.line").string();
  const std::string peak = (folder / "peak").string();
  // yaz's line form of the same records, for the line -> ISO 2709 conversion.
  TimeCommand("yaz-marcdump -o line " + file + " > " + line, peak);

  std::printf("\n%zu bytes of ISO 2709, %.0f records; memory: peak resident (the export run: what it adds)\n",
              static_cast<size_t>(fs::file_size(iso)), records);
  PrintRow("talum export run: stored lines -> ISO 2709 file", records, ours);
  PrintRow("yaz-marcdump: ISO 2709 -> MARCXML", records,
           TimeCommand("yaz-marcdump -i marc -o marcxml " + file + " > /dev/null", peak));
  PrintRow("yaz-marcdump: ISO 2709 -> ISO 2709", records,
           TimeCommand("yaz-marcdump -i marc -o marc " + file + " > /dev/null", peak));
  PrintRow("yaz-marcdump: line form -> ISO 2709", records,
           TimeCommand("yaz-marcdump -i line -o marc " + line + " > /dev/null", peak));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace talum

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  talum::CompareWithYaz();
  return 0;
}
