/*
 * Writes export records as CSV. AppendCsvHeader gives the column names, and AppendCsvRecord writes
 * one line per record with a cell per element in the order of record.values, quoting each through
 * AppendCell when needed.
 */
#include "output/csv_writer.h"

#include <string_view>

namespace talum {
namespace {

void AppendCell(std::string_view text, std::string& out) {
  // Blanks at either end force quotes so that spreadsheets keep them; an empty cell stays
  // unquoted.
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    // Quotes are doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void AppendCsvHeader(std::string& out) {
  out += "mfn";
  for (const std::string_view name : kExportElementNames) {
    out += ',';
    out += name;
  }
  out += "\r\n";
}

void AppendCsvRecord(const MappedRecord& record, std::string& out) {
  out += std::to_string(record.mfn);
  std::string joined;
  for (const std::vector<std::string>& values : record.values) {
    joined.clear();
    for (const std::string& value : values) {
      // A separator goes only after text already joined, so leading empty values add nothing.
      if (!joined.empty()) joined += "; ";
      joined += value;
    }
    out += ',';
    AppendCell(joined, out);
  }
  out += "\r\n";
}

}  // namespace talum
