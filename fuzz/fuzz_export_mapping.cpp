// Drives the mapping table reader of the reference exports with arbitrary tables,
// as a server might serve them, and the writers with what comes out: every format
// text read becomes a value of its element, every line a field of a record. The
// BibTeX entry must keep its braces balanced, the RIS record its tag lines, the
// CSV line its CR LF at the end, and the MARCXML record valid UTF-8
// without a control character XML refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "output/bibtex_writer.h"
#include "output/csv_writer.h"
#include "output/export_mapping.h"
#include "output/marcxml_writer.h"
#include "output/ris_writer.h"
#include "records/record.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckBalancedBraces(std::string_view text) {
  int depth = 0;
  for (const char c : text) {
    if (c == '{') ++depth;
    if (c == '}') --depth;
    Check(depth >= 0);
  }
  Check(depth == 0);
}

void CheckRisLines(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    Check(end != std::string_view::npos);
    const std::string_view line = text.substr(start, end - start);
    Check(line.empty() || (line.size() >= 6 && line.substr(2, 4) == "  - "));
    Check(line.find_first_of("\r\n") == std::string_view::npos);
    start = end + 2;
  }
}

void CheckXmlText(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    Check(c >= 0x20 || c == '\t' || c == '\n' || c == '\r');
    if (c < 0x80) continue;
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    Check(c >= 0xC2 && c <= 0xF4 && i + length <= text.size());
    for (size_t k = 1; k < length; ++k) Check((static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80);
    i += length - 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const ExportMapping mapping = ParseExportMapping(input);
  Check(mapping.entries.size() + mapping.unknown_lines.size() <= kMaxMappingLines);
  Check(!mapping.truncated || mapping.entries.size() + mapping.unknown_lines.size() == kMaxMappingLines);

  MappedRecord record;
  record.mfn = static_cast<int32_t>(size);
  AnswerList fields;
  RecNew(fields);
  int32_t tag = 0;
  for (const ExportMappingEntry& entry : mapping.entries) {
    Check(entry.format.find('\n') == std::string::npos);
    record.values[static_cast<size_t>(entry.element)].push_back(entry.format);
    fields.push_back({entry.format, tag});
    // Control fields, data fields, long and negative tags alike.
    tag = static_cast<int32_t>((static_cast<uint32_t>(tag + 100) * 7u + 3u) % 20000u) - 100;
  }
  for (const std::string& line : mapping.unknown_lines) fields.push_back({line, tag++});

  std::string bibtex;
  AppendBibTexRecord(record, bibtex);
  CheckBalancedBraces(bibtex);
  for (const char c : BibTexKey(record)) Check(c == '-' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'));

  std::string ris;
  AppendRisRecord(record, ris);
  CheckRisLines(ris);

  std::string csv;
  AppendCsvRecord(record, csv);
  Check(csv.ends_with("\r\n"));

  std::string xml;
  AppendMarcXmlRecord(fields, input.substr(0, 8), xml);
  CheckXmlText(xml);
  return 0;
}
