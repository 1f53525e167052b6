// The format engine on 100,000 catalogue records: a brief one-line format and a
// full HTML display format with repeat groups, modes and markup. Records per
// second on one core. `bench_format --write DIR` writes the records (text form and
// MARCXML) and the two formats for bench/compare-xslt.sh instead.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "catalogue_records.h"
#include "format/format_engine.h"
#include "records/text_export_form.h"

namespace talum::bench {
namespace {

// Served to the engine by BenchHost under the name brief.pft, and written out as brief.pft by
// WriteFiles, so the comparison script formats with this same text.
constexpr std::string_view kBriefFormat =
    "!v700^a,| |v700^b,\". \"v200^a,| : |v200^e,| / |v200^f,\". - \"v210^a,| : |v210^c,|, |v210^d\n";

// Served as full.pft: repeat groups in parentheses, if/then/fi tests, the mhl, mpl and mdu modes
// and HTML markup, one paragraph of the record per line.
constexpr std::string_view kFullFormat =
    "!'</><div class=\"record\">'\n"
    "'<p class=\"author\">[[b]]'v700^a,| |v700^b,'[[/b]]'(|, |+v701^a,| |v701^b)'</p>'\n"
    "'<p class=\"title\">'mhl,v200^a,| : |v200^e,| / |v200^f,mpl,'</p>'  /* title and responsibility */\n"
    "'<p class=\"imprint\">'v210^a,| : |v210^c,|, |v210^d,'. - 'v215^a,| |v215^1,| : |v215^c,'</p>'\n"
    "if p(v225) then '<p class=\"series\">('v225^a,| ; |v225^v,')</p>' fi\n"
    "(if p(v300) then '<p class=\"note\">'v300,'</p>' fi)\n"
    "if p(v331) then '<p class=\"annotation\">[[i]]'v331,'[[/i]]</p>' fi\n"
    "'<p class=\"isbn\">ISBN 'v10^a,| : |v10^d,'</p>'\n"
    "'<ul class=\"subjects\">'(if p(v606) then '<li>'mhl,v606,mpl,'</li>' fi)'</ul>'\n"
    "'<p class=\"keywords\">[[c6]]'(v610+|, |)'[[/c]]</p>'\n"
    "'<p class=\"class\">'\"BBK \"v621,| UDC |v675,'</p>'\n"
    "'<table class=\"copies\">'(if p(v910) then '<tr><td>'v910^b,'</td><td>'v910^d,'</td><td>'"
    "mdu,v910^u,mpl,'</td></tr>' fi)'</table>'\n"
    "'<p class=\"mfn\">MFN 'mfn(6),'</p></div>'\n";

// Supplies both formats by file name, with no server or folder behind them; any other name gets an
// empty view.
class BenchHost : public FormatHost {
 public:
  std::string_view GetServerText(int, std::string_view, std::string_view name) override {
    if (name == "brief.pft") return kBriefFormat;
    if (name == "full.pft") return kFullFormat;
    return {};
  }
  // Clears the answer and returns 2 on every call, whatever the arguments.
  int FormatVirtualRecord(std::string_view, std::string_view, const AnswerList&, AnswerList& answer) override {
    answer.clear();
    return 2;
  }
};

// A static copy of Records() made on first use, because the loops hand records on as non-const
// references; anything a format changes in a record stays there for later iterations.
std::vector<AnswerList>& MutableRecords() {
  static std::vector<AnswerList> records = Records();
  return records;
}

// Formats every record once per iteration with the named format of database IBIS; output is
// reused, so bytes adds the size it holds after each call.
void FormatAll(benchmark::State& state, std::string_view name) {
  BenchHost host;
  FormatEngine engine(host);
  std::vector<AnswerList>& records = MutableRecords();
  std::string output;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (AnswerList& rec : records) {
      if (engine.FormatNamed(rec, "IBIS", name, output) != 0) state.SkipWithError("format error");
      bytes += static_cast<int64_t>(output.size());
      benchmark::DoNotOptimize(output.data());
    }
  }
  // Items are iterations times records, so the report reads records per second; e.g. 3 iterations
  // over 100,000 records give 300,000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
  state.SetBytesProcessed(bytes);
}

void BM_FormatBrief(benchmark::State& state) { FormatAll(state, "brief"); }
BENCHMARK(BM_FormatBrief)->Unit(benchmark::kMillisecond);

void BM_FormatFull(benchmark::State& state) { FormatAll(state, "full"); }
BENCHMARK(BM_FormatFull)->Unit(benchmark::kMillisecond);

// As the display windows call it: the output split into a list of lines.
void BM_FormatFullToLines(benchmark::State& state) {
  BenchHost host;
  FormatEngine engine(host);
  std::vector<AnswerList>& records = MutableRecords();
  AnswerList lines;
  for (auto _ : state) {
    // lines is reused from record to record; no byte counter is kept, only records per second.
    for (AnswerList& rec : records) engine.FormatRecordByName(rec, "IBIS", "full", lines);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_FormatFullToLines)->Unit(benchmark::kMillisecond);

// Escapes the four characters that matter in element text and double-quoted attributes; every
// attribute written here is double-quoted.
void XmlEscaped(std::string_view text, std::string& out) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

// A record as MARCXML: the MFN as field 001; a field without subfields becomes
// subfield a.
void WriteMarcXml(const AnswerList& rec, std::string& out) {
  // The MFN from the record header becomes control field 001; the header lines are not written as
  // fields.
  out += "<record>\n<controlfield tag=\"001\">" + std::to_string(RecMfn(rec)) + "</controlfield>\n";
  // Fields start after the kRecordHeaderLines header lines, and both indicators are always blank.
  for (size_t i = kRecordHeaderLines; i < rec.size(); ++i) {
    char tag[8];
    // The numeric tag is zero-padded to three digits, e.g. 10 becomes 010 and 606 stays 606.
    std::snprintf(tag, sizeof tag, "%03d", rec[i].tag);
    out += "<datafield tag=\"";
    out += tag;
    out += "\" ind1=\" \" ind2=\" \">";
    std::string_view value = rec[i].text;
    // Text before the first ^, or the whole field when it has none, goes out as subfield a; e.g.
    // "Moscow^cNauka" gives a="Moscow" then c="Nauka", and an empty field gives one empty subfield
    // a.
    if (value.empty() || value.front() != '^') {
      const size_t end = value.find('^');
      out += "<subfield code=\"a\">";
      XmlEscaped(value.substr(0, end), out);
      out += "</subfield>";
      value.remove_prefix(end == std::string_view::npos ? value.size() : end);
    }
    // Each remaining piece is ^, a code, then text up to the next ^, which is searched for from
    // index 2 so the piece's own caret and code are skipped; the code is lowercased, so ^A and ^a
    // both give a, and a lone trailing ^ is dropped.
    while (value.size() >= 2) {
      const size_t end = value.find('^', 2);
      out += "<subfield code=\"";
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(value[1])));
      out += "\">";
      XmlEscaped(value.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2), out);
      out += "</subfield>";
      value.remove_prefix(end == std::string_view::npos ? value.size() : end);
    }
    out += "</datafield>\n";
  }
  out += "</record>\n";
}

// Writes records.txt in the text form, records.xml as a MARCXML collection and the two format
// files into folder, creating it if needed; returns 0 only when both record streams are still good
// at the end.
int WriteFiles(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream text(folder / "records.txt", std::ios::binary);
  std::ofstream xml(folder / "records.xml", std::ios::binary);
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n";
  std::string buffer;
  for (const AnswerList& rec : Records()) {
    buffer.clear();
    WriteTextForm(rec, buffer);
    text << buffer;
    buffer.clear();
    WriteMarcXml(rec, buffer);
    xml << buffer;
  }
  xml << "</collection>\n";
  std::ofstream(folder / "brief.pft", std::ios::binary) << kBriefFormat;
  std::ofstream(folder / "full.pft", std::ios::binary) << kFullFormat;
  return text && xml ? 0 : 1;
}

}  // namespace
}  // namespace talum::bench

int main(int argc, char** argv) {
  // --write DIR must be the only arguments; it writes the files and runs no benchmark.
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return talum::bench::WriteFiles(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
