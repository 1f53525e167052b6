#pragma once
// An engine with the external functions ZUDUDA and DEVUDA, a catalogue record, a
// host that also serves a dictionary, a fixed clock (8 December 2026, 14:05:09)
// and a work folder of its own, shared by the external-function tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "format/format_engine.h"
#include "format/zududa.h"
#include "memory_host.h"
#include "records/record.h"

namespace talum {

// Serves terms and postings besides files: ReadTerms answers every term from the
// start term on, in order; ReadPostings the MFNs given for the term.
class DictionaryHost : public MemoryHost {
 public:
  int ReadTerms(std::string_view, std::string_view start, int, AnswerList& answer) override {
    ++term_requests;
    answer.clear();
    if (!dictionary_answers) return 2;
    answer.push_back({"0", 0});
    for (const auto& [term, mfns] : terms) {
      if (term >= start) answer.push_back({term, static_cast<int32_t>(mfns.size())});
    }
    return 1;
  }
  int ReadPostings(std::string_view, std::string_view term, int, int, AnswerList& answer) override {
    answer = {{"0", 0}};
    const auto it = terms.find(std::string(term));
    if (it != terms.end()) {
      for (int mfn : it->second) answer.push_back({std::to_string(mfn), 0});
    }
    return 1;
  }

  std::map<std::string, std::vector<int>> terms;
  bool dictionary_answers = true;
  int term_requests = 0;
};

struct ZududaCase {
  const char* format;
  const char* expected;
};

inline std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 8;
  t.tm_hour = 14;
  t.tm_min = 5;
  t.tm_sec = 9;
  return t;
}

class ZududaTest : public ::testing::Test {
 protected:
  ZududaTest() : engine(host) {
    folder = std::filesystem::temp_directory_path() /
             ("talum_zududa_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "work");
    ExternalSettings settings;
    settings.work_folder = folder / "work";
    settings.local_time = FixedTime;
    settings.ini = [this](std::string_view section, std::string_view key) -> std::optional<std::string> {
      const auto it = ini.find(std::string(section) + "/" + std::string(key));
      if (it == ini.end()) return std::nullopt;
      return it->second;
    };
    Configure(settings);
    RecNew(record);
    record[1].tag = 7;
  }
  ~ZududaTest() override {
    engine.SetExternalFunctions(nullptr);
    std::filesystem::remove_all(folder);
  }

  void Configure(ExternalSettings settings) {
    functions = std::make_unique<Zududa>(std::move(settings));
    engine.SetExternalFunctions(functions.get());
  }

  void Add(int tag, std::string_view value) { RecInsertField(record, tag, 0, value); }

  // Runs an inline UTF-8 format; the code goes to `code`.
  std::string Run(std::string_view format, int* code = nullptr) {
    std::string output;
    const int result = engine.FormatText(record, "IBIS", "!" + std::string(format), output);
    if (code) *code = result;
    return output;
  }

  // Runs each case; a failing case names its format.
  template <size_t N>
  void Check(const ZududaCase (&cases)[N]) {
    for (const ZududaCase& c : cases) {
      int code = -1;
      EXPECT_EQ(Run(c.format, &code), c.expected) << c.format;
      EXPECT_EQ(code, 0) << c.format;
    }
  }

  std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  DictionaryHost host;
  FormatEngine engine;
  std::unique_ptr<Zududa> functions;
  AnswerList record;
  std::map<std::string, std::string> ini;  // "section/key" -> value as stored
  std::filesystem::path folder;
};

}  // namespace talum
