// The external functions ZUDUDA and DEVUDA under arbitrary arguments, run
// through the format engine on a fixed record, with menus, files, a dictionary
// and a work folder of their own. The first byte chooses how the rest (the
// argument, a field of the record) is called:
//   0  &uf(argument)
//   1  &devuda(argument)
//   2  &uf(argument) once per pass of a repeat group
//   3  &uf twice, then the global variables printed
//   4  two arguments (split at the first LF): &uf(first), &uf(second)
//   5  &uf(argument) inside an expression, then a global variable read

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "format/format_engine.h"
#include "format/format_errors.h"
#include "format/zududa.h"
#include "records/code_page.h"
#include "records/record.h"
#include "records/text_functions.h"

namespace {

using namespace talum;
namespace fs = std::filesystem;

void Check(bool condition) {
  if (!condition) std::abort();
}

class FuzzHost : public FormatHost {
 public:
  std::string_view GetServerText(int, std::string_view, std::string_view name) override {
    const std::string key = Utf8UpperCase(name);
    if (key == "JZMNTH.MNU") return "rus\r\nrus.alf\r\nlat\r\nlat.alf\r\n";
    if (key == "RUS.ALF") return "\xE0\r\n\xE1\r\n\xE2\r\n\xE3\r\n";
    if (key == "LAT.ALF") return "a\r\nb\r\nc\r\nch\r\n";
    if (key == "LANG.MNU") return "rus\r\n\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\neng\r\nEnglish\r\nRUS\r\nx\r\n*****\r\n";
    if (key == "RANGES.MNU") return "1\r\n\xC0\r\n2\r\n\xC3\r\n3\r\n\xCB\r\n";
    if (key == "CODES.MNU") return "61\r\na\r\n61.1\r\nb\r\n61.12\r\nc\r\n";
    if (key == "DATA.TXT") return "one\r\ntwo\r\nthree\r\n";
    // A nested format that calls the argument again: key 6 on itself goes down
    // to the engine's bound on nested runs.
    if (key == "INNER.PFT") return "'[',&uf(v999),']',&uf('S1A')/";
    return {};
  }
  int FormatVirtualRecord(std::string_view, std::string_view, const AnswerList&, AnswerList& answer) override {
    answer = {{"0", 0}, {"server", 0}};
    return 1;
  }
  int ReadTerms(std::string_view, std::string_view start, int, AnswerList& answer) override {
    answer = {{"0", 0}};
    for (const char* term : {"IN=12", "IN=A3", "IN=A7", "IN=AB12-X", "IN=K/5", "INV=1"}) {
      if (std::string_view(term) >= start) answer.push_back({term, 1});
    }
    return 1;
  }
  int ReadPostings(std::string_view, std::string_view term, int, int, AnswerList& answer) override {
    answer = {{"0", 0}, {term.size() % 2 ? "5" : "0", 0}};
    return 1;
  }
};

AnswerList FixedRecord() {
  AnswerList rec;
  RecNew(rec);
  rec[1].tag = 7;
  const std::pair<int, const char*> fields[] = {
      {101, "rus"},
      {200, "^aTitle :^eSub /^fAuthor"},
      {700, "^aIvanov^bI.I."},
      {701, "^aPetrov"},
      {701, "^apetrov^bP."},
      {330, "a;b;c(d)e"},
      {461, "^1001RU1^12001 ^aSeries^vv. 2"},
      {500, "x\x1F" "ay"},
      {910, "^a0^b1^c20200101^dAB"},
      {910, "^aR^b3/A-009^h12345^dAB"},
      {910, "^aU^15^22^dKH"},
      {953, "^ajpg^bAB%20CD"},
      {991, "old"},
  };
  for (const auto& [tag, value] : fields) RecInsertField(rec, tag, 0, value);
  return rec;
}

struct Fixture {
  Fixture() : engine(host) {
    char base_template[] = "/tmp/talum_fuzz_external_XXXXXX";
    Check(mkdtemp(base_template) != nullptr);
    base = base_template;
    work = base / "work";
    fs::create_directories(work);
    ExternalSettings settings;
    settings.work_folder = work;
    settings.local_time = [] {
      std::tm t{};
      t.tm_year = 126;
      t.tm_mon = 11;
      t.tm_mday = 8;
      return t;
    };
    settings.ini = [](std::string_view section, std::string_view key) -> std::optional<std::string> {
      if (section == "Main" && key == "x") return "\xC6";
      return std::nullopt;
    };
    functions = std::make_unique<Zududa>(std::move(settings));
    engine.SetExternalFunctions(functions.get());
  }
  // The seed replay runs this in every test run: leave no folder behind.
  ~Fixture() { fs::remove_all(base); }

  FuzzHost host;
  FormatEngine engine;
  std::unique_ptr<Zududa> functions;
  fs::path base;
  fs::path work;
};

bool IsKnownCode(int code) {
  return code == kFormatOk || IsExternalFunctionError(code) || (code > 0 && code < kServerOnly);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size == 0) return 0;
  const std::string_view argument(reinterpret_cast<const char*>(data) + 1, size - 1);
  AnswerList record = FixedRecord();
  fixture.engine.global_variables() = {"zero", "one\r\ntwo\r\nthree"};
  static constexpr const char* kFormats[] = {
      "&uf(v999)",
      "&devuda(v999)",
      "(if p(v998) then &uf(v998),'|' fi)",
      "&uf(v999),'|',&uf(v999),'|',(g0+|,|),(g1+|,|),(g2+|,|)",
      "&uf(v999),'|',&uf(v997)",
      "if &uf(v999)='' then 'e' fi,&uf('+7R1,0'),&uf('+1R0,3')",
  };
  const int form = data[0] % 6;
  if (form == 4) {
    const size_t split = std::min(argument.find('\n'), argument.size());
    RecInsertField(record, 999, 0, argument.substr(0, split));
    RecInsertField(record, 997, 0, argument.substr(std::min(split + 1, argument.size())));
  } else {
    RecInsertField(record, 999, 0, argument);
    for (int i = 0; i < 3; ++i) RecInsertField(record, 998, 0, argument);
  }
  std::string output;
  const int code = fixture.engine.FormatText(record, "IBIS", std::string("!") + kFormats[form], output);

  Check(IsKnownCode(code));
  Check(output.size() <= kMaxOutputBytes);
  Check(record.size() >= static_cast<size_t>(kRecordHeaderLines));
  const std::vector<std::string>& globals = fixture.engine.global_variables();
  Check(globals.size() <= kMaxGlobalVariables);
  size_t bytes = 0;
  for (const std::string& text : globals) bytes += text.size();
  Check(bytes <= kMaxGlobalBytes);
  // Nothing was written beside the work folder; what was written in it goes.
  for (const auto& entry : fs::directory_iterator(fixture.base)) Check(entry.path() == fixture.work);
  DeleteFilesByMask(fixture.work.string(), "*");
  return 0;
}
