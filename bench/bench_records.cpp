// Reading and writing records in their one-line forms: 100,000 catalogue records of
// about 20 fields with Russian text (UTF-8), generated the same way on every run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "records/record.h"

namespace talum {
namespace {

constexpr int kRecords = 100000;

template <size_t N>
std::string_view Pick(std::mt19937& random, const std::array<std::string_view, N>& words) {
  return words[random() % N];
}

const std::array<std::string_view, 16> kSurnames = {
    "Иванов", "Петрова", "Смирнов", "Кузнецова", "Соколов", "Попова", "Лебедев", "Козлова",
    "Новиков", "Морозова", "Волков", "Алексеева", "Семёнов", "Егорова", "Павлов", "Фёдорова"};
const std::array<std::string_view, 12> kInitials = {
    "А. И.", "Б. С.", "В. П.", "Г. Н.", "Д. А.", "Е. В.", "И. И.", "К. М.", "Л. Ю.", "М. Ф.", "Н. Е.", "О. Д."};
const std::array<std::string_view, 24> kTitleWords = {
    "история", "отечественной", "литературы", "XIX", "века", "основы", "теории", "государства",
    "права", "введение", "в", "языкознание", "очерки", "по", "экономике", "сельского",
    "хозяйства", "библиотечное", "дело", "России", "физика", "твёрдого", "тела", "и"};
const std::array<std::string_view, 8> kKinds = {
    "учебное пособие", "монография", "сборник статей", "справочник",
    "материалы конференции", "хрестоматия", "учебник для вузов", "словарь"};
const std::array<std::string_view, 6> kCities = {"Москва", "Санкт-Петербург", "Новосибирск", "Екатеринбург", "Казань", "Томск"};
const std::array<std::string_view, 8> kPublishers = {
    "Наука", "Просвещение", "Юрайт", "Высшая школа", "Логос", "Питер", "Издательство МГУ", "Либерея"};
const std::array<std::string_view, 10> kSubjects = {
    "Литература русская", "История России", "Экономика сельского хозяйства", "Право государственное",
    "Языкознание", "Библиотековедение", "Физика твёрдого тела", "Педагогика", "Философия", "Социология"};
const std::array<std::string_view, 8> kAnnotationPhrases = {
    "В книге рассматриваются основные этапы развития",
    "Издание предназначено для студентов, аспирантов и преподавателей,",
    "а также для всех, кто интересуется вопросами",
    "Особое внимание уделено малоизученным источникам",
    "и архивным материалам, впервые вводимым в научный оборот.",
    "Приводятся таблицы, схемы и библиографический список.",
    "Рассчитано на широкий круг читателей.",
    "Второе издание дополнено и переработано."};

std::string Title(std::mt19937& random) {
  std::string title(Pick(random, kTitleWords));
  const int words = 3 + static_cast<int>(random() % 5);
  for (int i = 1; i < words; ++i) {
    title += ' ';
    title += Pick(random, kTitleWords);
  }
  return title;
}

std::string Person(std::mt19937& random) {
  std::string person = "^A";
  person += Pick(random, kSurnames);
  person += "^B";
  person += Pick(random, kInitials);
  return person;
}

AnswerList CatalogueRecord(std::mt19937& random, int mfn) {
  AnswerList rec;
  RecNew(rec);
  rec[1].tag = mfn;
  rec[2].text = std::to_string(1 + random() % 9);
  const int year = 1960 + static_cast<int>(random() % 64);
  auto add = [&rec](int tag, std::string value) { RecInsertField(rec, tag, 0, value); };

  add(920, "PAZK");
  add(900, "^Ta^B05^Cb");
  add(101, "rus");
  add(102, "RU");
  add(10, "^A978-5-" + std::to_string(10000 + random() % 90000) + "-" + std::to_string(100 + random() % 900) +
              "-" + std::to_string(random() % 10) + "^D" + std::to_string(150 + random() % 900) + " р.");
  const std::string author = Person(random);
  add(700, author + "^GИван Иванович");
  add(701, Person(random));
  add(200, "^A" + Title(random) + "^E" + std::string(Pick(random, kKinds)) + "^F" + author.substr(2));
  add(210, "^A" + std::string(Pick(random, kCities)) + "^C" + std::string(Pick(random, kPublishers)) + "^D" +
               std::to_string(year));
  add(215, "^A" + std::to_string(80 + random() % 700) + "^1с.^Cил., табл.");
  add(225, "^AБиблиотека студента^V" + std::to_string(1 + random() % 40));
  add(300, "Библиогр.: с. " + std::to_string(200 + random() % 100) + "-" + std::to_string(300 + random() % 50));
  std::string annotation;
  for (int i = 0, n = 2 + static_cast<int>(random() % 4); i < n; ++i) {
    if (i) annotation += ' ';
    annotation += Pick(random, kAnnotationPhrases);
  }
  add(331, annotation);
  add(606, "^A" + std::string(Pick(random, kSubjects)) + "^XИстория^YРоссия^Z20 в.");
  add(610, "РУССКАЯ ЛИТЕРАТУРА");
  add(610, "ИСТОРИЯ");
  add(621, "83.3(2Рос=Рус)");
  add(675, "821.161.1.09");
  add(907, "^CПК^A" + std::to_string(year) + "0312^BИвановаМА");
  for (int copy = 0, copies = 1 + static_cast<int>(random() % 2); copy < copies; ++copy) {
    add(910, "^A0^B" + std::to_string(100000 + random() % 900000) + "^DФ" + std::to_string(1 + random() % 5) +
                 "^U" + std::to_string(year) + "/" + std::to_string(1 + random() % 12));
  }
  return rec;
}

const std::vector<AnswerList>& Records() {
  static const std::vector<AnswerList> records = [] {
    std::mt19937 random(20240601);
    std::vector<AnswerList> all;
    all.reserve(kRecords);
    for (int mfn = 1; mfn <= kRecords; ++mfn) all.push_back(CatalogueRecord(random, mfn));
    return all;
  }();
  return records;
}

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
  state.SetItemsProcessed(state.iterations() * kRecords);  // shown as records per second
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_StoredLineToRec(benchmark::State& state) {
  const std::vector<std::string>& lines = StoredLines();
  int64_t bytes = 0;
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
  for (const AnswerList& rec : records) bytes += static_cast<int64_t>(RecToWireLine(rec).size());
  for (auto _ : state) {
    for (const AnswerList& rec : records) {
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
