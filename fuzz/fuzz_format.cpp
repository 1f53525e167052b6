// Format engine under arbitrary input. The first byte chooses what the rest is:
//   0  a format text, run on a fixed record
//   1  a record in the stored one-line form, run through a fixed display format
//   2  records in the text form, run through the same format
//   3  an output text for the finishing steps (markup, links, clean-ups)

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string>

#include "format/external_functions.h"
#include "format/format_engine.h"
#include "format/format_markup.h"
#include "format/format_run.h"
#include "records/record.h"
#include "records/text_export_form.h"

namespace {

using namespace talum;

class FuzzHost : public FormatHost {
 public:
  std::string_view GetServerText(int, std::string_view, std::string_view name) override {
    const std::string key(name);
    if (key == "brief.pft") return "v200^a,\" / \"v700^a,\x1Cpart\x1D";
    if (key == "part.pft") return "\" : \"v210^d/* c";
    if (key == "loop.pft") return "'l'\x1Cloop\x1D\x1Cloop\x1D";
    return {};
  }
  int FormatVirtualRecord(std::string_view, std::string_view, const AnswerList&, AnswerList& answer) override {
    answer = {{"0", 0}, {"server", 0}};
    return 1;
  }
};

// Echoes its argument; &CLEAN asks for every clean-up.
class FuzzFunctions : public ExternalFunctions {
 public:
  int Call(const ExternalCall& call, std::string& result) override {
    if (call.name == "CLEAN") call.run.strip_rtf = call.run.tidy_punctuation = call.run.remove_markup = true;
    if (call.name == "SERVER") return 999;
    result += call.argument;
    return 0;
  }
};

constexpr const char* kDisplay =
    "!'</>',mhl,\"<b>\"v200^a\"</b>\",| : |v200^e,\" / \"v200^f,(|; |+v701^a),"
    "if p(v210) then '. - 'v210^a\": \"v210^c\", \"v210^d fi,"
    "(\"<br>\"v606^a+|; |),mdu,v101,mpl,f(rsum(v215),1,0),"
    "if v200^a:'a' and not a(v300) then # v300*2.10 else s(v920)(3) fi,"
    "'[[b]][[c6]]x[[/c]][[12]]',&echo(v950),&clean(''),mfn(5)";

AnswerList FixedRecord() {
  AnswerList rec;
  RecNew(rec);
  rec[1].tag = 7;
  RecInsertField(rec, 200, 0, "^aTitle^eSub^fAuthor");
  RecInsertField(rec, 701, 0, "^aPetrov^bP.");
  RecInsertField(rec, 701, 0, "^aSidorov");
  RecInsertField(rec, 210, 0, "^aMoscow^cNauka^d2001");
  RecInsertField(rec, 215, 0, "123 s. 5 il.");
  RecInsertField(rec, 920, 0, "<x=y><a=b>");
  return rec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzHost host;
  static FuzzFunctions functions;
  static FormatEngine* engine = [] {
    auto* e = new FormatEngine(host);
    e->SetExternalFunctions(&functions);
    return e;
  }();
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  engine->global_variables() = {"zero", "one\r\ntwo"};
  std::string output;
  switch (data[0] % 4) {
    case 0: {
      AnswerList rec = FixedRecord();
      engine->FormatText(rec, "DB", input, output);
      // Appended rather than "!" + text, which gcc 12 at -O3 wrongly reports (-Wrestrict).
      engine->FormatText(rec, "DB", std::string("!").append(input), output);
      break;
    }
    case 1: {
      AnswerList rec;
      StoredLineToRec(input, rec);
      if (rec.size() < kRecordHeaderLines) RecNew(rec);
      engine->FormatText(rec, "DB", kDisplay, output);
      engine->FormatNamed(rec, "DB", "brief", output);
      break;
    }
    case 2: {
      AnswerList rec;
      RecNew(rec);
      size_t start = 0;
      while (start <= input.size()) {
        const size_t end = std::min(input.find('\n', start), input.size());
        if (ReadTextFormLine(input.substr(start, end - start), rec) == TextFormLine::kRecordEnd) {
          engine->FormatText(rec, "DB", kDisplay, output);
          RecNew(rec);
        }
        start = end + 1;
      }
      engine->FormatText(rec, "DB", kDisplay, output);
      break;
    }
    default: {
      std::string text(input);
      ConvertMarkup(text);
      ReplaceRecordLinks(text, 5);
      StripRtf(text);
      TidyPunctuation(text);
      RemoveMarkup(text);
      break;
    }
  }
  return 0;
}
