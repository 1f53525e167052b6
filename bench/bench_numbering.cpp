// ConvertNumbering on serial holdings statements as catalogues hold them: compression
// (format key U) and expansion (key V), with and without an alphabet.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "records/numbering.h"

namespace {

// The alphabet given to ConvertNumbering in the WithLetters cases, 33 capital letters in order;
// the other cases pass an empty list.
const std::vector<std::string> kRussian = {"А", "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й",
                                           "К", "Л", "М", "Н", "О", "П", "Р", "С", "Т", "У", "Ф",
                                           "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я"};

// A weekly's year listed issue by issue: "1,2,...,52".
std::string WeeklyYear() {
  std::string statement;
  for (int issue = 1; issue <= 52; ++issue) {
    if (issue > 1) statement += ',';
    statement += std::to_string(issue);
  }
  return statement;
}

// Ten years of a monthly, each year its own group: "2015 №1,...,2015 №12,2016 №1,...".
std::string MonthlyDecade() {
  std::string statement;
  // Ten years of 11 issues each, 110 entries, with issue 7 left out of every year, so no year is
  // one unbroken run.
  for (int year = 2015; year < 2025; ++year) {
    for (int issue = 1; issue <= 12; ++issue) {
      if (issue == 7) continue;  // one issue missing each year
      if (!statement.empty()) statement += ',';
      statement += std::to_string(year) + " №" + std::to_string(issue);
    }
  }
  return statement;
}

// Plain numbers, a range, and prefixed volume and issue numbers in one statement.
const std::string kMixed = "1-5,7,8,9,12,т.1,т.2,т.3,№4-6";
// Numbers with letter suffixes, single letters, a letter range such as ж-и and free words, run
// with the kRussian alphabet in both directions.
const std::string kWithLetters = "1-3,5,т.2,т.3,т.4,1а-3а,прил.,а,б,в,д,ж-и,спец. вып.";

// compress true measures compression (key U), false expansion (key V); bytes processed counts the
// input statement's length per iteration, not the result's.
void Run(benchmark::State& state, const std::string& statement, bool compress, bool alphabet) {
  const std::vector<std::string> none;
  const std::vector<std::string>& letters = alphabet ? kRussian : none;
  for (auto _ : state) {
    benchmark::DoNotOptimize(talum::ConvertNumbering(letters, statement, compress));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * statement.size()));
}

void BM_CompressMixed(benchmark::State& state) { Run(state, kMixed, true, false); }
void BM_ExpandMixed(benchmark::State& state) { Run(state, kMixed, false, false); }
void BM_CompressWeeklyYear(benchmark::State& state) { Run(state, WeeklyYear(), true, false); }
// Expands one range covering the same 52 issues that WeeklyYear lists one by one.
void BM_ExpandWeeklyYear(benchmark::State& state) { Run(state, "1-52", false, false); }
void BM_CompressMonthlyDecade(benchmark::State& state) { Run(state, MonthlyDecade(), true, false); }
void BM_ExpandMonthlyDecade(benchmark::State& state) {
  // The input is the decade compressed once by ConvertNumbering, with no alphabet, before the
  // timed loop starts.
  Run(state, talum::ConvertNumbering({}, MonthlyDecade(), true), false, false);
}
void BM_CompressWithLetters(benchmark::State& state) { Run(state, kWithLetters, true, true); }
void BM_ExpandWithLetters(benchmark::State& state) { Run(state, kWithLetters, false, true); }
// The largest input here: a single range of 100,000 numbers.
void BM_ExpandToLimit(benchmark::State& state) { Run(state, "1-100000", false, false); }

BENCHMARK(BM_CompressMixed);
BENCHMARK(BM_ExpandMixed);
BENCHMARK(BM_CompressWeeklyYear);
BENCHMARK(BM_ExpandWeeklyYear);
BENCHMARK(BM_CompressMonthlyDecade);
BENCHMARK(BM_ExpandMonthlyDecade);
BENCHMARK(BM_CompressWithLetters);
BENCHMARK(BM_ExpandWithLetters);
BENCHMARK(BM_ExpandToLimit);

}  // namespace

BENCHMARK_MAIN();
