/*
 * Fills a page's parameter record from a request, under tags the profile gives unless the request
 * overrides them, and composes the format of a server command. ParameterRecord holds references to
 * the request and the names, so both must outlive it.
 */
#include "web/navigator_parameter_record.h"

#include "records/escapes.h"
#include "records/record.h"

namespace talum {

ParameterRecord::ParameterRecord(const NavigatorRequest& request, const NavigatorNames& names)
    : request_(request), names_(names) {
  RecNew(record_);
}

// Example: MODTAG_DBNAME=900 in the request moves the database field from 1000 to 900.
int ParameterRecord::Tag(ModTag t) const { return request_.Integer(names_.TagParameter(t), names_.Tag(t)); }

void ParameterRecord::Add(ModTag t, std::string_view value) {
  // An empty value adds no field, so Has stays false for it.
  if (!value.empty()) RecInsertField(record_, Tag(t), 0, value);
}

void ParameterRecord::AddListElement(std::string_view element) { Add(ModTag::kList, "^A" + std::string(element)); }

bool ParameterRecord::Has(ModTag t) const { return RecTagCount(record_, Tag(t)) > 0; }

void ParameterRecord::AddFreeParameters() {
  const int base = Tag(ModTag::kFreePar);
  // Example: with base 1100, FREEPAR3='x' goes into field 1103.
  for (int n = 0; n < names_.free_parameters && n < 1000; ++n) {
    const std::string* value = request_.Find(names_.Name(NavParam::kFreePar) + std::to_string(n));
    if (value && !value->empty()) RecInsertField(record_, base + n, 0, *value);
  }
}

std::string ResultFormat(const NavigatorRequest& request, const NavigatorNames& names, std::string_view format_name) {
  std::string name;
  for (char c : format_name)
    if (static_cast<unsigned char>(c) >= 32 && c != '\'') name += c;
  std::string lines;
  for (int n = 0; n < names.free_parameters && n < 1000; ++n) {
    const std::string* value = request.Find(names.Name(NavParam::kFreePar) + std::to_string(n));
    if (!value || value->empty()) continue;
    if (!lines.empty()) lines += "\r\n";
    // One line per parameter: a line break of a value would start another.
    std::string line = *value;
    for (char& c : line)
      if (c == '\r' || c == '\n') c = ' ';
    // Example: FREEPAR0='a' and FREEPAR2='b' give '1100#a', CRLF, '1102#b'.
    lines += std::to_string(1100 + n) + "#" + line;
  }
  if (lines.empty()) return "@" + name;
  return "&uf('+7'),&uf('+99" + UrlEncode(lines) + "')," + '\x1C' + name + '\x1D';
}

}  // namespace talum
